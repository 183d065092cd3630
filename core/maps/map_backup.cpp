// The map backup file: export and import.
#include "core/maps/map_backup.h"

#include "core/common/core_error.h"
#include "core/common/input_bounds.h"
#include "core/maps/map_repository.h"
#include "core/store/repository_support.h"
#include "core/text/file_name.h"
#include "core/text/js_string.h"
#include "core/text/json_depth.h"

#include <map>

namespace lk::maps {
namespace {

constexpr const char* kTag = "MapBackup";
// kInvalid is the single message for every malformed backup, so the caller cannot tell which rule
// failed.
constexpr const char* kInvalid = "地图备份文件无效。";
using store::detail::stringOf;

CoreError invalidBackup() { return CoreError(codes::invalidArgument, kInvalid); }

// The clicked points back out of a stored geometry.
Json pointsOf(const std::string& featureType, const Json& geometry) {
  if (!geometry.is_object() || !geometry.contains("coordinates")) throw invalidBackup();
  const Json& c = geometry["coordinates"];
  if (featureType == "point") return Json::array({c});
  if (featureType == "polygon") {
    if (!c.is_array() || c.empty()) throw invalidBackup();
    return c[0];
  }
  return c;
}

std::string textField(const Json& record, const char* field) {
  const auto it = record.find(field);
  // An absent or null member reads as "", and a non-string one makes the backup invalid.
  if (it == record.end() || it->is_null()) return {};
  if (!it->is_string()) throw invalidBackup();
  return it->get<std::string>();
}

}  // namespace

Json exportMapBackup(store::Store& store, const std::string& worldId, const std::string& mapId) {
  MapRepository maps(store);
  auto map = maps.getMap(worldId, mapId);
  if (!map) throw CoreError(kMapNotFound, "没有找到这张地图，它可能已被删除，或不属于当前世界。");
  Json assets = Json::array();
  if (map->contains("baseLayer")) {
    // When the base layer's asset cannot be found, the backup is written with an empty assets list
    // rather than failing.
    if (auto asset = maps.getAsset(worldId, stringOf((*map)["baseLayer"], "assetId"))) {
      // The image data is erased, so the backup describes the asset but never carries its bytes.
      asset->erase("dataUrl");
      assets.push_back(*asset);
    }
  }
  Json backup{{"version", kBackupVersion}, {"exportedAt", store.clock().now()}, {"map", *map}};
  backup["layers"] = Json::array();
  for (auto& l : maps.listLayers(worldId, mapId)) backup["layers"].push_back(std::move(l));
  backup["features"] = Json::array();
  for (auto& f : maps.listFeatures(worldId, mapId)) backup["features"].push_back(std::move(f));
  backup["assets"] = assets;
  return Json{{"text", text::jsonStringify(backup, 2)},
              {"fileName", text::sanitizeFileName(stringOf(*map, "name"), "map") + "-map-backup.wmap"}};
}

Json importMapBackup(store::Store& store, const std::string& worldId, std::string_view text) {
  // Size and nesting depth are checked before parsing, so a text over kMaxBackupBytes or deeper
  // than 16 levels never reaches the parser.
  if (text.size() > kMaxBackupBytes || !text::jsonDepthWithin(text, 16)) throw invalidBackup();
  // The parse runs without exceptions, so text that is not JSON gives a value that is not an
  // object, and the next check rejects it.
  Json backup = Json::parse(text, nullptr, false);
  if (!backup.is_object() || backup.value("version", Json()) != kBackupVersion) throw invalidBackup();
  const Json map = backup.value("map", Json());
  const Json layers = backup.value("layers", Json());
  const Json features = backup.value("features", Json());
  // A backup needs at least one layer, while an empty features list is accepted.
  if (!map.is_object() || !layers.is_array() || !features.is_array() || layers.empty()) throw invalidBackup();
  if (layers.size() > kMaxLayersPerMap || features.size() > kMaxFeaturesPerMap) throw invalidBackup();
  const Json base = map.value("baseLayer", Json());
  if (!base.is_object()) throw invalidBackup();
  // The asset id is read before the transaction, so a non-string id fails as an invalid backup
  // before any write begins.
  const std::string assetId = textField(base, "assetId");
  store::Database& db = store::detail::writable(store, "import map");
  return store::detail::logged(kTag, "Failed to import map backup:", [&] {
    return db.transaction([&] {
      if (!db.table("worlds").exists(worldId)) throw CoreError(codes::worldNotFound);
      // An empty asset id counts as a missing asset, and so does an asset of another world in the
      // next check.
      auto asset = assetId.empty() ? std::nullopt : db.table("mapAssets").get(assetId);
      if (!asset || stringOf(*asset, "worldId") != worldId) {
        throw CoreError("MAP_ASSET_MISSING", "这个世界没有备份所用的底图，请先上传同一张底图。");
      }
      // Width and height come from the world's stored asset, not from the backup, and they scale
      // every feature's geometry below.
      const Json width = (*asset)["width"], height = (*asset)["height"];
      const std::string now = db.now();
      std::string name = text::jsTrim(textField(map, "name"));
      // A blank or missing name falls back to the default map name before the length check.
      if (name.empty()) name = "世界地图";
      requireTextWithin(name, kMaxLabelLength, "A map name");
      Json newMap{{"id", db.newId("world_map")}, {"worldId", worldId}, {"name", name}};
      const std::string description = text::jsTrim(textField(map, "description"));
      requireTextWithin(description, kMaxDescriptionLength, "A description");
      if (!description.empty()) newMap["description"] = description;
      newMap["mapType"] = "image-map";
      newMap["coordinateSystem"] = Json{{"type", "cartesian-2d"}, {"origin", "top-left"}, {"unit", "px"}, {"width", width}, {"height", height}};
      newMap["baseLayer"] = Json{{"type", "image"}, {"assetId", assetId}, {"width", width}, {"height", height}, {"name", (*asset)["name"]}};
      newMap["schemaVersion"] = 1;
      newMap["createdAt"] = now;
      newMap["updatedAt"] = now;
      db.table("worldMaps").add(newMap);
      Json out{{"map", newMap}, {"layers", Json::array()}, {"features", Json::array()}};
      // layerIds maps each backup layer id to its new id. If the backup repeats an id, the later
      // layer wins, and features with that id land on it.
      std::map<std::string, std::string> layerIds;
      // Orders are renumbered from 1 in array order, whatever the backup's own orders were.
      std::int64_t order = 0;
      for (const auto& l : layers) {
        if (!l.is_object()) throw invalidBackup();
        std::string layerName = text::jsTrim(textField(l, "name"));
        if (layerName.empty()) throw invalidBackup();
        requireTextWithin(layerName, kMaxLabelLength, "A layer name");
        Json layer{{"id", db.newId("map_layer")}, {"worldId", worldId}, {"mapId", newMap["id"]}, {"name", layerName},
                   {"type", "custom"}, {"visible", l.value("visible", Json(true)).is_boolean() ? l.value("visible", true) : true},
                   {"locked", l.value("locked", Json(false)).is_boolean() ? l.value("locked", false) : false},
                   {"order", ++order}, {"createdAt", now}, {"updatedAt", now}};
        layerIds[textField(l, "id")] = layer["id"].get<std::string>();
        db.table("mapLayers").add(layer);
        out["layers"].push_back(layer);
      }
      for (const auto& f : features) {
        if (!f.is_object()) throw invalidBackup();
        const auto layer = layerIds.find(textField(f, "layerId"));
        // A feature whose layerId names no layer of the backup fails the whole import.
        if (layer == layerIds.end()) throw invalidBackup();
        const std::string type = textField(f, "featureType");
        const std::string fname = text::jsTrim(textField(f, "name"));
        if (fname.empty()) throw invalidBackup();
        requireTextWithin(fname, kMaxLabelLength, "A feature name");
        std::string semantic = text::jsTrim(textField(f, "semanticType"));
        requireTextWithin(semantic, kMaxLabelLength, "A semantic type");
        // The semantic type is length-checked before it defaults to "custom", so only a given
        // value can fail the bound.
        if (semantic.empty()) semantic = "custom";
        Json feature{{"id", db.newId("map_feature")}, {"worldId", worldId}, {"mapId", newMap["id"]}, {"layerId", layer->second},
                     {"featureType", type}, {"semanticType", semantic}, {"name", fname}};
        const std::string note = text::jsTrim(textField(f, "description"));
        requireTextWithin(note, kMaxDescriptionLength, "A description");
        if (!note.empty()) feature["description"] = note;
        // The geometry is rebuilt from the clicked points against the asset's size, not copied
        // from the backup.
        feature["geometry"] = geometryFromPoints(type, pointsOf(type, f.value("geometry", Json())), width.get<double>(), height.get<double>());
        const std::string bound = textField(f, "bindEntryId");
        if (!bound.empty()) {
          auto entry = db.table("entries").get(bound);
          // A bound entry is kept only when it exists in this world; otherwise the link is dropped
          // without an error.
          if (entry && stringOf(*entry, "worldId") == worldId) feature["bindEntryId"] = bound;
        }
        // The style is not read from the backup; it is rebuilt from the feature's type and
        // semantic type.
        feature["style"] = defaultFeatureStyle(type, semantic);
        feature["createdAt"] = now;
        feature["updatedAt"] = now;
        db.table("mapFeatures").add(feature);
        out["features"].push_back(feature);
      }
      return out;
    });
  });
}

}  // namespace lk::maps
