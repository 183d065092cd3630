// The map image route: GET /rpc/map-images/<worldId>/<assetId> answers a map's base image as its own
// file, behind the same token check as every API path, so list answers never carry image data.
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "server/app_context.h"

namespace lk::server {

struct MapImageFile {
  std::string mimeType;
  std::string bytes;
};

// The decoded image of the world's asset, read under the core mutex; nothing when it is not stored.
std::optional<MapImageFile> readMapImage(AppContext& app, std::mutex& coreMutex, const std::string& worldId,
                                         const std::string& assetId);

}  // namespace lk::server
