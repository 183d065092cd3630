// World maps: maps, layers, features and base images in the store.
#include "core/maps/map_repository.h"

#include <algorithm>
#include <cmath>

#include "core/common/input_bounds.h"
#include "core/maps/asset_record_scan.h"
#include "core/maps/map_image.h"
#include "core/store/references.h"
#include "core/store/repository_support.h"
#include "core/text/collation.h"
#include "core/text/js_string.h"

namespace lk::maps {
namespace {

constexpr const char* kTag = "MapRepository";
// Table names for the four record kinds. Every record carries worldId, and layers and features
// also carry mapId; the require helpers and the where/removeWhere queries match on these.
constexpr const char* kMaps = "worldMaps";
constexpr const char* kLayers = "mapLayers";
constexpr const char* kFeatures = "mapFeatures";
constexpr const char* kAssets = "mapAssets";
// The binding dialog offers a short list; its search narrows it.
constexpr std::size_t kEntryChoices = 50;
// The 17 values knownSemanticType accepts. semanticOf does not consult this list, so a feature's
// stored semanticType can be any trimmed text within the label length.
constexpr const char* kSemanticTypes[] = {"city",     "capital", "town",    "ruin",            "port",
                                          "country",  "province", "territory", "river",        "road",
                                          "sea_route", "migration_route", "battle_route", "danger_zone", "biome",
                                          "event_site", "custom"};

using store::detail::stringOf;

// Shorthand for an error under codes::invalidArgument with the given message.
CoreError invalid(const std::string& message) { return CoreError(codes::invalidArgument, message); }

// Every lookup by id goes through this comparison, so an id that belongs to another world is
// handled exactly like a missing one.
bool sameWorld(const Json& record, const std::string& worldId) { return stringOf(record, "worldId") == worldId; }

Json requireMap(store::Database& db, const std::string& worldId, const std::string& mapId) {
  // An empty id skips the lookup. A missing map and one of another world raise the same
  // kMapNotFound, so the caller cannot tell them apart. The returned copy may be changed and put
  // back by the caller.
  auto map = mapId.empty() ? std::nullopt : db.table(kMaps).get(mapId);
  if (!map || !sameWorld(*map, worldId)) throw CoreError(kMapNotFound, "没有找到这张地图，它可能已被删除，或不属于当前世界。");
  return *map;
}

Json requireLayer(store::Database& db, const std::string& mapId, const std::string& layerId) {
  auto layer = layerId.empty() ? std::nullopt : db.table(kLayers).get(layerId);
  // Only the mapId is compared here. Every caller runs requireMap first, so the layer is tied to
  // the world through its map.
  if (!layer || stringOf(*layer, "mapId") != mapId) throw CoreError(kLayerNotFound, "图层不存在或不属于这张地图。");
  return *layer;
}

Json requireFeature(store::Database& db, const std::string& mapId, const std::string& featureId) {
  auto feature = featureId.empty() ? std::nullopt : db.table(kFeatures).get(featureId);
  // As with layers, the world is checked through the map: editFeature and deleteFeature call
  // requireMap before this.
  if (!feature || stringOf(*feature, "mapId") != mapId) throw CoreError(kFeatureNotFound, "地图元素不存在或不属于这张地图。");
  return *feature;
}

// Refuses non-numbers, NaN and infinities; integers pass and are read as doubles.
bool finite(const Json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// A clean copy of a view: zoom within 0.12…6, pan and centre finite numbers.
Json cleanViewport(const Json& v) {
  // zoom, panX and panY must all be finite numbers; any other member except center is dropped from
  // the copy.
  if (!v.is_object() || !finite(v.value("zoom", Json())) || !finite(v.value("panX", Json())) ||
      !finite(v.value("panY", Json()))) {
    throw invalid("A map view holds a zoom and a pan.");
  }
  const double zoom = v["zoom"].get<double>();
  // Both bounds are inclusive: 0.12 and 6 pass, while 0.11 or 6.01 throw.
  if (zoom < 0.12 || zoom > 6) throw invalid("A map zoom lies between 0.12 and 6.");
  // The original Json values are copied rather than the double, so an integer zoom stays an
  // integer.
  Json out{{"zoom", v["zoom"]}, {"panX", v["panX"]}, {"panY", v["panY"]}};
  const Json center = v.value("center", Json());
  // A center whose x or y is not a finite number is silently left out rather than refused. For
  // example, {zoom: 2, panX: -10, panY: 5, center: {x: "a"}} yields {zoom: 2, panX: -10, panY: 5}.
  if (center.is_object() && finite(center.value("x", Json())) && finite(center.value("y", Json()))) {
    out["center"] = Json{{"x", center["x"]}, {"y", center["y"]}};
  }
  return out;
}

// updatedAt now and the view the page sent: every change of a layer or feature renews its map.
void touch(store::Database& db, Json map, const Json& viewport) {
  // A null view keeps the stored one. Any other value is validated, and a bad one throws inside
  // the caller's transaction. The map is taken by value, so the caller's copy is not updated.
  if (!viewport.is_null()) map["viewport"] = cleanViewport(viewport);
  // Renewing updatedAt on every layer or feature write makes listMaps' newest-first order follow
  // the latest edit of anything on the map.
  map["updatedAt"] = db.now();
  db.table(kMaps).put(map);
}

std::string requireName(const std::string& name, const char* what) {
  // The length is checked on the trimmed text, so surrounding whitespace does not count against
  // kMaxLabelLength.
  std::string trimmed = text::jsTrim(name);
  if (trimmed.empty()) throw invalid(std::string(what) + " must not be blank.");
  requireTextWithin(trimmed, kMaxLabelLength, what);
  return trimmed;
}

void setDescription(Json& record, const std::string& description) {
  const std::string trimmed = text::jsTrim(description);
  requireTextWithin(trimmed, kMaxDescriptionLength, "A description");
  // A blank description removes the field instead of storing "", so a record has either a
  // non-blank description or none.
  if (trimmed.empty()) {
    record.erase("description");
  } else {
    record["description"] = trimmed;
  }
}


// [[x, y], …] of whole pixels inside the image, at least `min` of them.
Json cleanPoints(const Json& points, std::size_t min, double width, double height) {
  if (!points.is_array()) throw invalid("A feature's points are a list of [x, y].");
  // The upper count is checked before the per-feature minimum, and both are checked before any
  // point is examined.
  requireCountWithin(points.size(), kMaxPointsPerFeature, "A feature's points");
  if (points.size() < min) throw invalid("A feature needs at least " + std::to_string(min) + " points.");
  Json out = Json::array();
  for (const auto& p : points) {
    if (!p.is_array() || p.size() != 2 || !finite(p[0]) || !finite(p[1])) throw invalid("A point is [x, y].");
    // std::round sends halves away from zero, so 2.5 becomes 3.
    const double x = std::round(p[0].get<double>()), y = std::round(p[1].get<double>());
    // Bounds are checked after rounding and are inclusive. With width 800, x = 800.4 rounds to 800
    // and passes, while 800.5 rounds to 801 and fails. x = -0.4 rounds to -0.0, which is not below
    // 0, and is stored as 0.
    if (x < 0 || y < 0 || x > width || y > height) throw invalid("A point lies outside the map image.");
    // Stored as 64-bit integer pairs, so the record holds whole pixels only.
    out.push_back(Json::array({static_cast<std::int64_t>(x), static_cast<std::int64_t>(y)}));
  }
  return out;
}

}  // namespace

Json geometryFromPoints(const std::string& type, const Json& points, double width, double height) {
  // A point needs at least one pair. All pairs are validated, but only the first becomes the
  // coordinates.
  if (type == "point") return Json{{"type", "Point"}, {"coordinates", cleanPoints(points, 1, width, height)[0]}};
  // A line needs two or more pairs.
  if (type == "line") return Json{{"type", "LineString"}, {"coordinates", cleanPoints(points, 2, width, height)}};
  if (type == "polygon") {
    // A polygon needs three or more pairs, wrapped in one more array as its single ring. The first
    // point is not repeated at the end.
    return Json{{"type", "Polygon"}, {"coordinates", Json::array({cleanPoints(points, 3, width, height)})}};
  }
  // Any other type is refused, including an empty string or a differently cased name such as
  // "Point".
  throw invalid("A feature is a point, a line or a polygon.");
}

namespace {

std::string semanticOf(const std::string& value) {
  const std::string t = text::jsTrim(value);
  requireTextWithin(t, kMaxLabelLength, "A semantic type");
  // A blank value becomes "custom".
  return t.empty() ? "custom" : t;
}

void bindEntry(store::Database& db, Json& feature, const Json& entryId, const std::string& worldId) {
  // Both null and the empty string unbind by erasing the field.
  if (entryId.is_null() || (entryId.is_string() && entryId.get<std::string>().empty())) {
    feature.erase("bindEntryId");
    return;
  }
  // A number, object or other non-string is refused instead of being stored.
  if (!entryId.is_string()) throw invalid("A bound entry is named by its id.");
  // The entry must exist in this world before the id is kept. The value is stored as given,
  // without trimming.
  store::detail::requireEntry(db, entryId.get<std::string>(), worldId);
  feature["bindEntryId"] = entryId;
}

}  // namespace

bool knownSemanticType(const std::string& value) {
  // Exact, case-sensitive match by a linear scan.
  return std::any_of(std::begin(kSemanticTypes), std::end(kSemanticTypes), [&](const char* t) { return value == t; });
}

Json defaultFeatureStyle(const std::string& featureType, const std::string& semanticType) {
  // Polygons always get the same style. Among lines, river gets its own colour. Points, and any
  // other type, fall through to the last style, so semanticType only matters for lines.
  if (featureType == "polygon") {
    return Json{{"color", "#6c6a5f"}, {"fillColor", "#d8b98f"}, {"opacity", 0.38}, {"strokeWidth", 2}, {"labelVisible", true}};
  }
  if (featureType == "line") {
    return Json{{"color", semanticType == "river" ? "#4d8fca" : "#8a765d"}, {"opacity", 0.9}, {"strokeWidth", 3},
                {"labelVisible", true}};
  }
  return Json{{"color", "#7d6f5c"}, {"fillColor", "#f3c979"}, {"opacity", 1}, {"strokeWidth", 2}, {"labelVisible", true}};
}

std::vector<Json> MapRepository::listMaps(const std::string& worldId) {
  // The empty list is readOr's fallback, also returned when there is no database or an empty world
  // id.
  return store::detail::readOr<std::vector<Json>>(kTag, "Failed to list maps of world " + worldId + ":", {}, [&] {
    store::Database* db = store_.database();
    if (db == nullptr || worldId.empty()) return std::vector<Json>{};
    auto maps = db->table(kMaps).where("worldId", worldId);
    // updatedAt texts are compared as strings, largest first.
    store::detail::sortStable(maps, [](const Json& a, const Json& b) { return stringOf(a, "updatedAt") > stringOf(b, "updatedAt"); });
    return maps;
  });
}

std::optional<Json> MapRepository::getMap(const std::string& worldId, const std::string& mapId) {
  return store::detail::readOr<std::optional<Json>>(kTag, "Failed to get map " + mapId + ":", std::nullopt,
                                                    [&]() -> std::optional<Json> {
                                                      store::Database* db = store_.database();
                                                      // No database, an empty id, a missing map and a map
                                                      // of another world all give nullopt.
                                                      if (db == nullptr || mapId.empty()) return std::nullopt;
                                                      auto map = db->table(kMaps).get(mapId);
                                                      if (!map || !sameWorld(*map, worldId)) return std::nullopt;
                                                      return map;
                                                    });
}

std::optional<Json> MapRepository::getAsset(const std::string& worldId, const std::string& assetId) {
  return store::detail::readOr<std::optional<Json>>(kTag, "Failed to get map asset " + assetId + ":", std::nullopt,
                                                    [&]() -> std::optional<Json> {
                                                      store::Database* db = store_.database();
                                                      // The returned record includes the full base64 data
                                                      // address; getAssetImage avoids building it.
                                                      if (db == nullptr || assetId.empty()) return std::nullopt;
                                                      auto asset = db->table(kAssets).get(assetId);
                                                      if (!asset || !sameWorld(*asset, worldId)) return std::nullopt;
                                                      return asset;
                                                    });
}

std::optional<StoredImage> MapRepository::getAssetImage(const std::string& worldId, const std::string& assetId) {
  return store::detail::readOr<std::optional<StoredImage>>(kTag, "Failed to get map asset " + assetId + ":", std::nullopt,
                                                           [&]() -> std::optional<StoredImage> {
    store::Database* db = store_.database();
    if (db == nullptr || assetId.empty()) return std::nullopt;
    // The world comes from the stored column; the type and data address are scanned out of the text
    // SQLite hands over, since its JSON reader parses the whole 20 MB document once per field asked.
    auto s = db->connection().prepare(std::string("SELECT \"worldId\", doc FROM \"") + kAssets + "\" WHERE id = ?1");
    s.bind(1, assetId);
    // The world is checked against the worldId column rather than the document, before anything is
    // scanned. A missing row, a null column or another world gives nullopt.
    if (!s.step() || s.isNull(0) || s.isNull(1) || s.text(0) != worldId) return std::nullopt;
    std::optional<std::string_view> mime = plainStringMember(s.text(1), "mimeType");
    std::optional<std::string_view> dataUrl = plainStringMember(s.text(1), "dataUrl");
    // A record written with escapes in these texts is read the slow way; the views then point into
    // the fallback statement's row, which lives to the end of this function.
    std::optional<store::sql::Statement> escaped;
    // If the scan cannot take either member, both are re-read through json_extract. mime and
    // dataUrl then always come from the same source.
    if (!mime || !dataUrl) {
      escaped.emplace(db->connection().prepare(std::string("SELECT json_extract(doc, '$.mimeType'), json_extract(doc, '$.dataUrl') FROM \"") +
                                               kAssets + "\" WHERE id = ?1"));
      escaped->bind(1, assetId);
      // The row may be gone, or a member may be absent or JSON null; either way nothing is
      // returned.
      if (!escaped->step() || escaped->isNull(0) || escaped->isNull(1)) return std::nullopt;
      mime = escaped->text(0);
      dataUrl = escaped->text(1);
    }
    // Only the three image types go out, so a stored record can never make us serve markup.
    if (!acceptedImageType(*mime)) return std::nullopt;
    // The address has the form "data:<type>;base64,<payload>". The text before the first comma
    // must contain ";base64", and everything after it is decoded. The type in that header is not
    // compared with mimeType.
    const std::size_t comma = dataUrl->find(',');
    if (comma == std::string_view::npos || dataUrl->substr(0, comma).find(";base64") == std::string_view::npos) return std::nullopt;
    // Payload that is not base64 gives nullopt rather than partial bytes.
    auto bytes = base64Decode(dataUrl->substr(comma + 1));
    if (!bytes) return std::nullopt;
    // The views are copied into owned strings here, before the statements they point into are
    // destroyed.
    return StoredImage{std::string(*mime), std::move(*bytes)};
  });
}

Json MapRepository::createFromUpload(const MapUpload& u) {
  // The declared type must be one of the three, and the sniffed type must equal it exactly.
  // Unrecognised bytes compare unequal as nullopt, so a PNG declared as image/jpeg is refused too.
  if (!acceptedImageType(u.mimeType) || sniffImageType(u.bytes) != u.mimeType) throw invalid(kTypeRefused);
  if (u.bytes.size() > kMaxImageBytes) throw invalid(kTooLarge);
  // Both dimensions must lie in 1…100000. All of these checks run before the database is touched.
  if (u.width <= 0 || u.height <= 0 || u.width > 100000 || u.height > 100000) throw invalid("The image size is not readable.");
  // The file name is bounded because it is stored in the asset and baseLayer, and may become the
  // map name.
  requireTextWithin(u.fileName, kMaxLabelLength, "A file name");
  std::string name = text::jsTrim(u.name);
  // A blank name takes the whole file name, extension included, so two uploads of a.png and a.jpg
  // stay told apart.
  if (name.empty()) name = text::jsTrim(u.fileName);
  // The fixed default name is used only when both the name and the file name are blank.
  if (name.empty()) name = "世界地图";
  requireTextWithin(name, kMaxLabelLength, "A map name");
  // With no database, this fails before any transaction is opened.
  store::Database& db = store::detail::writable(store_, "save map");
  return store::detail::logged(kTag, "Failed to create map:", [&] {
    return db.transaction([&] {
      // The world's existence is checked inside the transaction, so the check and the writes see
      // the same state.
      if (!db.table("worlds").exists(u.worldId)) {
        throw CoreError(codes::worldNotFound, "未找到当前世界，无法创建地图。请返回世界首页后再进入地图页。");
      }
      // The count the world would have after this map is what gets checked against
      // kMaxMapsPerWorld.
      requireCountWithin(static_cast<std::size_t>(db.table(kMaps).count({{"worldId", u.worldId}})) + 1, kMaxMapsPerWorld,
                         "A world's maps");
      const std::string now = db.now();
      // The same picture uploaded twice in a world is stored once; its id is its content.
      const std::string hash = sha256Hex(u.bytes);
      // The id comes from the world id and the content hash, so identical bytes uploaded in two
      // worlds give two assets. That lets deleteMap count a picture's users within one world only.
      const std::string assetId = "map_asset_" + sha256Hex(u.worldId + "\n" + hash).substr(0, 32);
      auto assets = db.table(kAssets);
      // On a repeated upload the existing record is reused unchanged, keeping the first upload's
      // name and mimeType.
      if (!assets.exists(assetId)) {
        assets.add(Json{{"id", assetId},          {"worldId", u.worldId},   {"type", "image"},
                        {"name", u.fileName},     {"mimeType", u.mimeType}, {"dataUrl", "data:" + u.mimeType + ";base64," + base64Encode(u.bytes)},
                        {"width", u.width},       {"height", u.height},     {"size", u.bytes.size()},
                        {"contentHash", hash},    {"createdAt", now}});
      }
      Json map{{"id", db.newId("world_map")},
               {"worldId", u.worldId},
               {"name", name}};
      setDescription(map, u.description);
      map["mapType"] = "image-map";
      // These width and height are what createFeature bounds every clicked point against.
      map["coordinateSystem"] = Json{{"type", "cartesian-2d"}, {"origin", "top-left"}, {"unit", "px"}, {"width", u.width}, {"height", u.height}};
      // baseLayer.assetId links the map to its picture; deleteMap looks for other users through
      // it.
      map["baseLayer"] = Json{{"type", "image"}, {"assetId", assetId}, {"width", u.width}, {"height", u.height}, {"name", u.fileName}};
      map["schemaVersion"] = 1;
      map["createdAt"] = now;
      map["updatedAt"] = now;
      db.table(kMaps).add(map);
      // The first layer takes order 1; addLayer and updateLayer keep orders running 1…n.
      Json layer{{"id", db.newId("map_layer")}, {"worldId", u.worldId}, {"mapId", map["id"]}, {"name", kDefaultLayerName},
                 {"type", "custom"}, {"visible", true}, {"locked", false}, {"order", 1}, {"createdAt", now}, {"updatedAt", now}};
      db.table(kLayers).add(layer);
      return Json{{"map", map}, {"layer", layer}};
    });
  });
}

Json MapRepository::updateInfo(const std::string& worldId, const std::string& mapId, const std::string& name,
                               const std::string& description) {
  const std::string trimmed = text::jsTrim(name);
  // A blank name is refused outright, before the database is touched.
  if (trimmed.empty()) throw invalid("地图名称不能为空。");
  requireTextWithin(trimmed, kMaxLabelLength, "A map name");
  store::Database& db = store::detail::writable(store_, "save map");
  return store::detail::logged(kTag, "Failed to update map " + mapId + ":", [&] {
    return db.transaction([&] {
      // The map's existence and world are checked inside the transaction, and the whole record is
      // written back.
      Json map = requireMap(db, worldId, mapId);
      map["name"] = trimmed;
      setDescription(map, description);
      map["updatedAt"] = db.now();
      db.table(kMaps).put(map);
      return map;
    });
  });
}

Json MapRepository::updateViewport(const std::string& worldId, const std::string& mapId, const Json& viewport) {
  // The view is validated before the database is touched, so a bad view fails even without one.
  const Json clean = cleanViewport(viewport);
  store::Database& db = store::detail::writable(store_, "save map viewport");
  return store::detail::logged(kTag, "Failed to save viewport of map " + mapId + ":", [&] {
    return db.transaction([&] {
      Json map = requireMap(db, worldId, mapId);
      touch(db, map, clean);
      // touch worked on a copy, so the stored record is read back to return what was written.
      return *db.table(kMaps).get(mapId);
    });
  });
}

void MapRepository::rememberActive(const std::string& worldId, const std::string& mapId) {
  store::Database& db = store::detail::writable(store_, "remember active map");
  store::detail::logged(kTag, "Failed to remember map " + mapId + ":", [&] {
    // All maps of the world are visited: the chosen one gets isActive true, every other gets
    // false, and updatedAt is left alone so listMaps' order is unaffected.
    db.transaction([&] {
      requireMap(db, worldId, mapId);
      auto table = db.table(kMaps);
      for (auto& map : table.where("worldId", worldId)) {
        const bool active = stringOf(map, "id") == mapId;
        // Only records whose flag would change are written. A map without the field is still
        // written once, to give it an explicit false.
        if (map.value("isActive", false) == active && map.contains("isActive")) continue;
        map["isActive"] = active;
        table.put(map);
      }
    });
  });
}

void MapRepository::deleteMap(const std::string& worldId, const std::string& mapId) {
  store::Database& db = store::detail::writable(store_, "delete map");
  store::detail::logged(kTag, "Failed to delete map " + mapId + ":", [&] {
    db.transaction([&] {
      // Features go first, then layers, then the map record itself.
      const Json map = requireMap(db, worldId, mapId);
      db.table(kFeatures).removeWhere({{"mapId", mapId}});
      db.table(kLayers).removeWhere({{"mapId", mapId}});
      db.table(kMaps).remove(mapId);
      const std::string assetId = map.contains("baseLayer") ? stringOf(map["baseLayer"], "assetId") : "";
      if (assetId.empty()) return;
      // The deleted map is already removed, so it does not count as a user of its own image. The
      // first other map using the asset keeps it.
      for (const auto& other : db.table(kMaps).where("worldId", worldId)) {
        if (other.contains("baseLayer") && stringOf(other["baseLayer"], "assetId") == assetId) return;
      }
      db.table(kAssets).remove(assetId);
    });
  });
}

std::vector<Json> MapRepository::listLayers(const std::string& worldId, const std::string& mapId) {
  return store::detail::readOr<std::vector<Json>>(kTag, "Failed to list layers of map " + mapId + ":", {}, [&] {
    store::Database* db = store_.database();
    // getMap checks that the map exists in this world; otherwise the list is empty.
    if (db == nullptr || !getMap(worldId, mapId)) return std::vector<Json>{};
    auto layers = db->table(kLayers).where("mapId", mapId);
    store::detail::sortStable(layers, [](const Json& a, const Json& b) {
      // Ascending order; a layer without order sorts as 0, ahead of the others.
      return a.value("order", 0.0) < b.value("order", 0.0);
    });
    return layers;
  });
}

Json MapRepository::addLayer(const std::string& worldId, const std::string& mapId, const std::string& name,
                             const Json& viewport) {
  const std::string trimmed = requireName(name, "A layer name");
  store::Database& db = store::detail::writable(store_, "save map layer");
  return store::detail::logged(kTag, "Failed to add layer to map " + mapId + ":", [&] {
    return db.transaction([&] {
      Json map = requireMap(db, worldId, mapId);
      // The new layer goes last: with 3 layers the count is 3 and the new order is 4.
      const auto count = static_cast<std::size_t>(db.table(kLayers).count({{"mapId", mapId}}));
      requireCountWithin(count + 1, kMaxLayersPerMap, "A map's layers");
      const std::string now = db.now();
      Json layer{{"id", db.newId("map_layer")}, {"worldId", worldId}, {"mapId", mapId}, {"name", trimmed}, {"type", "custom"},
                 {"visible", true}, {"locked", false}, {"order", count + 1}, {"createdAt", now}, {"updatedAt", now}};
      db.table(kLayers).add(layer);
      // Renews the map's updatedAt and, when given, its view.
      touch(db, map, viewport);
      return layer;
    });
  });
}

Json MapRepository::updateLayer(const std::string& worldId, const std::string& mapId, const std::string& layerId,
                                const Json& patch, const Json& viewport) {
  // Keys other than name, visible, locked and order are ignored. A bad value throws partway
  // through, inside the transaction.
  if (!patch.is_object()) throw invalid("A layer patch is an object.");
  store::Database& db = store::detail::writable(store_, "save map layer");
  return store::detail::logged(kTag, "Failed to update layer " + layerId + ":", [&] {
    return db.transaction([&] {
      Json map = requireMap(db, worldId, mapId);
      Json layer = requireLayer(db, mapId, layerId);
      if (patch.contains("name")) {
        if (!patch["name"].is_string()) throw invalid("A layer name is a text.");
        layer["name"] = requireName(patch["name"].get<std::string>(), "A layer name");
      }
      // visible and locked are each optional, but when present they must be booleans.
      for (const char* flag : {"visible", "locked"}) {
        if (!patch.contains(flag)) continue;
        if (!patch[flag].is_boolean()) throw invalid(std::string("A layer's ") + flag + " is yes or no.");
        layer[flag] = patch[flag];
      }
      if (patch.contains("order")) {
        // Only JSON integers pass, so 2.0 is refused.
        if (!patch["order"].is_number_integer()) throw invalid("A layer order is a whole number.");
        // Moving a layer to a place shifts the others so the orders stay 1…n.
        auto layers = db.table(kLayers).where("mapId", mapId);
        store::detail::sortStable(layers, [](const Json& a, const Json& b) { return a.value("order", 0.0) < b.value("order", 0.0); });
        layers.erase(std::remove_if(layers.begin(), layers.end(), [&](const Json& l) { return stringOf(l, "id") == layerId; }),
                     layers.end());
        // Out-of-range places are clamped, so 0 or a negative value means first and 99 means last.
        // For example, with A1 B2 C3 D4 and D asked for 2: the list without D is A B C, wanted is
        // 2, and D is inserted at index 1, giving A D B C.
        const auto wanted = std::clamp<std::int64_t>(patch["order"].get<std::int64_t>(), 1, static_cast<std::int64_t>(layers.size()) + 1);
        layers.insert(layers.begin() + (wanted - 1), layer);
        const std::string now = db.now();
        for (std::size_t i = 0; i < layers.size(); ++i) {
          Json& l = layers[i];
          if (stringOf(l, "id") == layerId) {
            // The moved layer's order is set on the patched copy, which is written once after the
            // loop together with its other changes.
            layer["order"] = i + 1;
            continue;
          }
          // Layers already at their new place are not rewritten and keep their updatedAt. In the
          // example, A is skipped, while B (2→3) and C (3→4) are written.
          if (l.value("order", 0.0) == static_cast<double>(i + 1)) continue;
          l["order"] = i + 1;
          l["updatedAt"] = now;
          db.table(kLayers).put(l);
        }
      }
      layer["updatedAt"] = db.now();
      db.table(kLayers).put(layer);
      touch(db, map, viewport);
      return layer;
    });
  });
}

void MapRepository::deleteLayer(const std::string& worldId, const std::string& mapId, const std::string& layerId,
                                const Json& viewport) {
  store::Database& db = store::detail::writable(store_, "delete map layer");
  store::detail::logged(kTag, "Failed to delete layer " + layerId + ":", [&] {
    db.transaction([&] {
      Json map = requireMap(db, worldId, mapId);
      requireLayer(db, mapId, layerId);
      // The only layer of a map is never deleted.
      if (db.table(kLayers).count({{"mapId", mapId}}) <= 1) throw CoreError("LAST_LAYER", kLastLayer);
      // The layer's features are removed before the layer itself.
      db.table(kFeatures).removeWhere({{"layerId", layerId}});
      db.table(kLayers).remove(layerId);
      touch(db, map, viewport);
    });
  });
}

std::vector<Json> MapRepository::listFeatures(const std::string& worldId, const std::string& mapId) {
  return store::detail::readOr<std::vector<Json>>(kTag, "Failed to list features of map " + mapId + ":", {}, [&] {
    store::Database* db = store_.database();
    if (db == nullptr || !getMap(worldId, mapId)) return std::vector<Json>{};
    auto features = db->table(kFeatures).where("mapId", mapId);
    // Newest first, comparing the updatedAt texts as strings.
    store::detail::sortStable(features, [](const Json& a, const Json& b) { return stringOf(a, "updatedAt") > stringOf(b, "updatedAt"); });
    return features;
  });
}

Json MapRepository::entryChoices(const std::string& worldId, const std::string& query) {
  // The raw query is bounded before trimming, and before any database access.
  requireTextWithin(query, kMaxLabelLength, "A search");
  const std::string needle = text::toLower(text::jsTrim(query));
  return store::detail::readOr<Json>(kTag, "Failed to list entries of world " + worldId + ":", Json{{"total", 0}, {"items", Json::array()}}, [&] {
    struct Choice {
      std::string id, title, key;
    };
    std::vector<Choice> found;
    store::Database* db = store_.database();
    if (db != nullptr && !worldId.empty()) {
      // Only the two members the list shows are read, not every entry's whole document.
      auto s = db->connection().prepare(
          "SELECT json_extract(doc, '$.id'), json_extract(doc, '$.title') FROM entries WHERE worldId = ?1");
      s.bind(1, worldId);
      while (s.step()) {
        // Rows without an id are skipped. A missing title counts as empty, so it matches only an
        // empty query.
        if (s.isNull(0)) continue;
        std::string title = s.isNull(1) ? std::string() : std::string(s.text(1));
        if (!needle.empty() && text::toLower(title).find(needle) == std::string::npos) continue;
        found.push_back({std::string(s.text(0)), std::move(title), {}});
      }
    }
    // The sort key is computed once per match instead of inside the comparator.
    for (auto& c : found) c.key = text::zhSortKey(c.title);
    // Equal keys fall back to the id, so the order is the same on every call.
    const auto byTitle = [](const Choice& a, const Choice& b) { return a.key != b.key ? a.key < b.key : a.id < b.id; };
    const std::size_t shown = std::min(found.size(), kEntryChoices);
    // Only the first 50 are sorted. With 120 matches, total is 120 and items holds 50.
    std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(shown), found.end(), byTitle);
    Json items = Json::array();
    for (std::size_t i = 0; i < shown; ++i) items.push_back(Json{{"id", found[i].id}, {"title", found[i].title}});
    return Json{{"total", static_cast<std::int64_t>(found.size())}, {"items", std::move(items)}};
  });
}

std::vector<Json> MapRepository::entryTitles(const std::string& worldId, const std::vector<std::string>& ids) {
  // Asked for the entries a map's features are bound to: one per feature at most.
  requireCountWithin(ids.size(), kMaxFeaturesPerMap, "The entry ids");
  return store::detail::readOr<std::vector<Json>>(kTag, "Failed to read entry titles of world " + worldId + ":", {}, [&] {
    std::vector<Json> out;
    store::Database* db = store_.database();
    if (db == nullptr || worldId.empty()) return out;
    auto entries = db->table("entries");
    for (const auto& id : ids) {
      const auto e = entries.get(id);
      // Ids that are missing or of another world are dropped silently. Repeated ids give repeated
      // items, in the order asked.
      if (e && stringOf(*e, "worldId") == worldId) out.push_back(Json{{"id", id}, {"title", stringOf(*e, "title")}});
    }
    return out;
  });
}

Json MapRepository::createFeature(const NewFeature& in) {
  const std::string name = requireName(in.name, "A feature name");
  // The name and semantic type are validated before the database is touched.
  const std::string semantic = semanticOf(in.semanticType);
  store::Database& db = store::detail::writable(store_, "save map feature");
  return store::detail::logged(kTag, "Failed to create feature on map " + in.mapId + ":", [&] {
    return db.transaction([&] {
      Json map = requireMap(db, in.worldId, in.mapId);
      // Called for its ownership check.
      const Json layer = requireLayer(db, in.mapId, in.layerId);
      requireCountWithin(static_cast<std::size_t>(db.table(kFeatures).count({{"mapId", in.mapId}})) + 1, kMaxFeaturesPerMap,
                         "A map's features");
      const Json& cs = map.value("coordinateSystem", Json::object());
      // A map without a coordinate system gives 0 × 0, where only the point (0, 0) fits.
      const double w = cs.value("width", 0.0), h = cs.value("height", 0.0);
      const std::string now = db.now();
      Json f{{"id", db.newId("map_feature")}, {"worldId", in.worldId},       {"mapId", in.mapId},
             {"layerId", in.layerId},         {"featureType", in.featureType}, {"semanticType", semantic},
             {"name", name}};
      setDescription(f, in.description);
      // featureType is checked here, so only point, line and polygon reach the style below.
      f["geometry"] = geometryFromPoints(in.featureType, in.points, w, h);
      // An empty bindEntryId means no binding.
      bindEntry(db, f, in.bindEntryId.empty() ? Json() : Json(in.bindEntryId), in.worldId);
      f["style"] = defaultFeatureStyle(in.featureType, semantic);
      f["createdAt"] = now;
      f["updatedAt"] = now;
      db.table(kFeatures).add(f);
      touch(db, map, in.viewport);
      return f;
    });
  });
}

Json MapRepository::editFeature(const std::string& worldId, const std::string& mapId, const std::string& featureId,
                                const Json& patch, const Json& viewport) {
  if (!patch.is_object()) throw invalid("A feature patch is an object.");
  // The text fields' types are checked before the database is touched. bindEntryId is checked
  // later by bindEntry, which also accepts null.
  for (const char* f : {"semanticType", "name", "description"}) {
    if (patch.contains(f) && !patch[f].is_string()) throw invalid(std::string("The feature field ") + f + " is a text.");
  }
  store::Database& db = store::detail::writable(store_, "save map feature");
  return store::detail::logged(kTag, "Failed to edit feature " + featureId + ":", [&] {
    return db.transaction([&] {
      Json map = requireMap(db, worldId, mapId);
      Json f = requireFeature(db, mapId, featureId);
      // A blank name is refused; geometry, style, layer and featureType are not patchable.
      if (patch.contains("name")) f["name"] = requireName(patch["name"].get<std::string>(), "A feature name");
      if (patch.contains("semanticType")) f["semanticType"] = semanticOf(patch["semanticType"].get<std::string>());
      if (patch.contains("description")) setDescription(f, patch["description"].get<std::string>());
      if (patch.contains("bindEntryId")) bindEntry(db, f, patch["bindEntryId"], worldId);
      f["updatedAt"] = db.now();
      db.table(kFeatures).put(f);
      touch(db, map, viewport);
      return f;
    });
  });
}

void MapRepository::deleteFeature(const std::string& worldId, const std::string& mapId, const std::string& featureId,
                                  const Json& viewport) {
  store::Database& db = store::detail::writable(store_, "delete map feature");
  store::detail::logged(kTag, "Failed to delete feature " + featureId + ":", [&] {
    db.transaction([&] {
      Json map = requireMap(db, worldId, mapId);
      // The feature must belong to this map before it is removed, and the map's updatedAt is
      // renewed afterwards.
      requireFeature(db, mapId, featureId);
      db.table(kFeatures).remove(featureId);
      touch(db, map, viewport);
    });
  });
}

}  // namespace lk::maps
