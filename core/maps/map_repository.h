// World maps: map records, their layers and features, and the base image stored once per world.
// Every write is one transaction that first checks, inside it, that the map belongs to the world and
// the layer to the map (and a bound entry to the world); a refused write leaves everything as it was.
//
// Errors: WORLD_NOT_FOUND "未找到当前世界，无法创建地图。…" for an upload to a missing world;
// MAP_NOT_FOUND, LAYER_NOT_FOUND, FEATURE_NOT_FOUND, ENTRY_NOT_FOUND for a write naming something
// missing or of another world/map; INVALID_ARGUMENT for the image rules, blank names, points outside
// the image, texts and counts past their bounds; LAST_LAYER "至少需要保留一个图层。". Without a
// database writes fail with DB_UNAVAILABLE "IndexedDB is not available. Cannot save map." and the like.
// The repository publishes no events; callers announce "map" changes after the write.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::maps {

inline constexpr const char* kMapNotFound = "MAP_NOT_FOUND";
inline constexpr const char* kLayerNotFound = "LAYER_NOT_FOUND";
inline constexpr const char* kFeatureNotFound = "FEATURE_NOT_FOUND";
inline constexpr const char* kLastLayer = "至少需要保留一个图层。";
inline constexpr const char* kDefaultLayerName = "默认标注层";
inline constexpr std::size_t kMaxLayersPerMap = 100;
inline constexpr std::size_t kMaxFeaturesPerMap = 20000;
inline constexpr std::size_t kMaxPointsPerFeature = 5000;
inline constexpr std::size_t kMaxMapsPerWorld = 500;

struct MapUpload {
  std::string worldId;
  std::string fileName;
  std::string mimeType;
  std::string bytes;
  // The natural size the browser decoded (it applies the picture's orientation).
  int width = 0;
  int height = 0;
  std::string name;
  std::string description;
};

struct NewFeature {
  std::string worldId;
  std::string mapId;
  std::string layerId;
  std::string featureType;
  std::string semanticType;
  std::string name;
  std::string description;
  std::string bindEntryId;
  // [[x, y], …] in image pixels.
  Json points;
  // The view to remember with the change; null keeps the stored one.
  Json viewport;
};

// A base image as its own file: the type the record names and the decoded bytes.
struct StoredImage {
  std::string mimeType;
  std::string bytes;
};

class MapRepository {
 public:
  explicit MapRepository(store::Store& store) : store_(store) {}

  // The world's maps, newest updatedAt first; the records never carry image data.
  std::vector<Json> listMaps(const std::string& worldId);
  std::optional<Json> getMap(const std::string& worldId, const std::string& mapId);
  // The asset record with its data address, when it belongs to the world.
  std::optional<Json> getAsset(const std::string& worldId, const std::string& assetId);
  // The stored picture of the world's asset decoded to its file, read without building the record (a
  // 15 MB picture is a 20 MB document) and decoded straight from SQLite's copy of the text. Nothing when
  // it is missing, of another world, not one of the three image types or not a base64 data address.
  std::optional<StoredImage> getAssetImage(const std::string& worldId, const std::string& assetId);

  // Checks type, size, world; a blank name becomes the whole file name, then "世界地图". Stores the image (once per content), the map and its first layer in one
  // transaction. Returns {map, layer}.
  Json createFromUpload(const MapUpload& upload);
  // Name (blank: the whole file name, then "世界地图") and description of an existing map.
  Json updateInfo(const std::string& worldId, const std::string& mapId, const std::string& name,
                  const std::string& description);
  // Stores the view of an existing map and renews updatedAt; a missing map is not brought back.
  Json updateViewport(const std::string& worldId, const std::string& mapId, const Json& viewport);
  // Marks the map as the one to reopen (isActive on it only), without touching updatedAt.
  void rememberActive(const std::string& worldId, const std::string& mapId);
  // Removes the map, its layers and features, and its image when no other map of the world uses it.
  void deleteMap(const std::string& worldId, const std::string& mapId);

  std::vector<Json> listLayers(const std::string& worldId, const std::string& mapId);
  Json addLayer(const std::string& worldId, const std::string& mapId, const std::string& name, const Json& viewport);
  // patch: name, visible, locked, order (others ignored).
  Json updateLayer(const std::string& worldId, const std::string& mapId, const std::string& layerId, const Json& patch,
                   const Json& viewport);
  // Deletes the layer and its features; never the last layer.
  void deleteLayer(const std::string& worldId, const std::string& mapId, const std::string& layerId, const Json& viewport);

  // The entries a feature can be bound to: {total, items: [{id, title}]} of the world's entries whose
  // lower-cased title holds the trimmed, lower-cased query (all for an empty one), by title, at most 50
  // items; `total` counts every match. Errors: INVALID_ARGUMENT for a query past a label's length.
  Json entryChoices(const std::string& worldId, const std::string& query);
  // [{id, title}] of those of the ids that are entries of the world, in the order asked; at most as many
  // ids as a map has features.
  std::vector<Json> entryTitles(const std::string& worldId, const std::vector<std::string>& ids);

  // Newest first.
  std::vector<Json> listFeatures(const std::string& worldId, const std::string& mapId);
  Json createFeature(const NewFeature& input);
  // patch: semanticType, name, description, bindEntryId (null or "" unbinds); geometry and style stay.
  Json editFeature(const std::string& worldId, const std::string& mapId, const std::string& featureId,
                   const Json& patch, const Json& viewport);
  void deleteFeature(const std::string& worldId, const std::string& mapId, const std::string& featureId,
                     const Json& viewport);

 private:
  store::Store& store_;
};

// The default style of a new feature of that type.
Json defaultFeatureStyle(const std::string& featureType, const std::string& semanticType);
// The geometry of a feature of that type from its clicked points, whole pixels inside width×height.
// INVALID_ARGUMENT for too few or too many points or one outside the image.
Json geometryFromPoints(const std::string& type, const Json& points, double width, double height);
// The 17 semantic type values.
bool knownSemanticType(const std::string& value);

}  // namespace lk::maps
