// The map backup file (.wmap): a map with its layers and features and its image's description (never
// the image data), and reading one back into a world as a new map over an image the world holds.
#pragma once

#include <string>
#include <string_view>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::maps {

inline constexpr const char* kBackupVersion = "map-p0.1";
// A backup holds no image, so even 20 000 features stay well below this.
inline constexpr std::size_t kMaxBackupBytes = 16u * 1024u * 1024u;

// {text, fileName "{safe name}-map-backup.wmap"}: version, exportedAt, map, layers by order, features
// newest first, assets without their data. MAP_NOT_FOUND when the map is not the world's.
Json exportMapBackup(store::Store& store, const std::string& worldId, const std::string& mapId);

// Stores the backup as a new map of the world (new ids, the same geometry, styles and texts) in one
// transaction and returns {map, layers, features}. The image must already be in the world (same
// asset). INVALID_ARGUMENT "地图备份文件无效。" for a text past its size or depth bound, not JSON, of
// another version, or holding a record that breaks the map rules; MAP_ASSET_MISSING when the world
// does not hold its image. Bound entries missing from the world are dropped from the features.
Json importMapBackup(store::Store& store, const std::string& worldId, std::string_view text);

}  // namespace lk::maps
