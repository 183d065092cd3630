// The map image route: one stored base image decoded back to its bytes.
#include "server/map_image_route.h"

#include "core/maps/map_image.h"
#include "core/maps/map_repository.h"

namespace lk::server {

std::optional<MapImageFile> readMapImage(AppContext& app, std::mutex& coreMutex, const std::string& worldId,
                                         const std::string& assetId) {
  std::optional<std::pair<std::string, std::string>> stored;
  {
    std::lock_guard lock(coreMutex);
    stored = maps::MapRepository(app.store).getAssetDataUrl(worldId, assetId);
  }
  if (!stored) return std::nullopt;
  const auto& [mime, dataUrl] = *stored;
  const auto comma = dataUrl.find(',');
  // Only the three image types go out, so a stored record can never make us serve markup.
  if (comma == std::string::npos || !maps::acceptedImageType(mime)) return std::nullopt;
  auto bytes = maps::base64Decode(std::string_view(dataUrl).substr(comma + 1));
  if (!bytes) return std::nullopt;
  return MapImageFile{mime, std::move(*bytes)};
}

}  // namespace lk::server
