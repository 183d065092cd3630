// The map image route: one stored base image decoded back to its bytes.
#include "server/map_image_route.h"

#include "core/maps/map_repository.h"

namespace lk::server {

std::optional<MapImageFile> readMapImage(AppContext& app, std::mutex& coreMutex, const std::string& worldId,
                                         const std::string& assetId) {
  // Decoded under the lock straight from SQLite's text: cheaper than copying 20 MB out to decode later.
  std::optional<maps::StoredImage> stored;
  {
    std::lock_guard lock(coreMutex);
    stored = maps::MapRepository(app.store).getAssetImage(worldId, assetId);
  }
  if (!stored) return std::nullopt;
  return MapImageFile{std::move(stored->mimeType), std::move(stored->bytes)};
}

}  // namespace lk::server
