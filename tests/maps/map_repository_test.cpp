// World maps over a real SQLite store: uploads, feature and layer writes with their parent checks and
// rollback, the .wmap round trip and its refusals, and the SVG export's escaping.
#include <gtest/gtest.h>

#include "core/maps/map_backup.h"
#include "core/maps/map_image.h"
#include "core/maps/map_repository.h"
#include "core/maps/map_svg_export.h"
#include "core/text/json.h"
#include "core/store/database.h"
#include "core/store/store.h"
#include "support/error_code.h"

namespace lk::testing {
namespace {

// Builds fake PNG bytes of the given length: the eight-byte PNG signature, then a repeating a–z
// filler. Equal sizes give identical pictures and different sizes give different ones, which the
// image-sharing and counting checks rely on.
std::string png(std::size_t size = 64) {
  std::string bytes("\x89PNG\r\n\x1a\n", 8);
  while (bytes.size() < size) bytes.push_back(static_cast<char>('a' + bytes.size() % 26));
  return bytes;
}

class MapRepositoryTest : public ::testing::Test {
 protected:
  // Each of the two worlds gets one entry and one uploaded map. World w2's map, layer and entry
  // exist so that writes through w can aim at another world's records and be refused.
  void SetUp() override {
    for (const char* w : {"w", "w2"}) db().table("worlds").put(Json{{"id", w}, {"name", w}});
    db().table("entries").put(Json{{"id", "entry_a"}, {"worldId", "w"}, {"moduleId", "m"}, {"title", "a"}});
    db().table("entries").put(Json{{"id", "entry_far"}, {"worldId", "w2"}, {"moduleId", "m2"}, {"title", "far"}});
    const Json made = maps.createFromUpload(upload("w", "大陆.png"));
    mapId = made["map"]["id"];
    layerId = made["layer"]["id"];
    const Json other = maps.createFromUpload(upload("w2", "far.png"));
    farMapId = other["map"]["id"];
    farLayerId = other["layer"]["id"];
  }

  // The width is 400: the map's coordinate system reads it back, and zeroing it makes the size
  // unreadable. Every default upload uses the same bytes, so repeated default uploads in one world
  // name the same picture.
  static maps::MapUpload upload(const std::string& worldId, const std::string& fileName, std::string bytes = png()) {
    return {worldId, fileName, "image/png", std::move(bytes), 400, 300, "", ""};
  }

  // Defaults to world w, the SetUp map and its first layer. The name is padded with spaces so that
  // a successful create proves it is trimmed.
  maps::NewFeature feature(const std::string& type, Json points, const std::string& layer = {}) {
    return {"w", mapId, layer.empty() ? layerId : layer, type, "city", "  王都  ", "", "", std::move(points), Json()};
  }

  // Every map table as stored, to prove a refused write changed nothing.
  std::string snapshot() {
    // All four tables go into one document, so a single string comparison covers every stored row.
    Json all = Json::object();
    for (const char* t : {"worldMaps", "mapLayers", "mapFeatures", "mapAssets"}) all[t] = Json(rows(t));
    return text::jsonStringify(all);
  }

  store::Database& db() { return *store.database(); }
  std::vector<Json> rows(const char* table) { return db().table(table).all(); }

  // Declared before maps, so the store exists when the repository is constructed from it. Each
  // test starts with a fresh in-memory database.
  store::Store store{store::Database::openMemory()};
  maps::MapRepository maps{store};
  std::string mapId, layerId, farMapId, farLayerId;
};

TEST_F(MapRepositoryTest, UploadStoresMapLayerAndImageOnceOrRefuses) {
  const Json map = maps.getMap("w", mapId).value();
  // With no explicit name, the map takes the upload's file name unchanged.
  EXPECT_EQ(map["name"], "大陆.png");
  maps::MapUpload blankFile = upload("w", "  ");
  blankFile.bytes = png(80);
  // A blank file name falls back to the default map name. The bytes are 80 long, so this upload is
  // a new picture rather than a reuse.
  EXPECT_EQ(maps.createFromUpload(blankFile)["map"]["name"], "世界地图");
  maps::MapUpload named = upload("w", "x.png", png(90));
  named.name = "  北境  ";
  // An explicit name wins over the file name and is trimmed.
  EXPECT_EQ(maps.createFromUpload(named)["map"]["name"], "北境");
  EXPECT_EQ(map["coordinateSystem"]["width"], 400);
  EXPECT_EQ(maps.listLayers("w", mapId).at(0)["name"], "默认标注层");
  // The whole stored record is searched, so no member at any depth carries the image data.
  EXPECT_FALSE(map.dump().find("base64") != std::string::npos) << "a map record never carries image data";
  // The same picture again in the same world shares the stored image.
  const Json again = maps.createFromUpload(upload("w", "copy.png"));
  EXPECT_EQ(again["map"]["baseLayer"]["assetId"], map["baseLayer"]["assetId"]);
  // Worked count: the 64-byte SetUp picture plus the 80- and 90-byte ones make three assets. The
  // copy reuses the 64-byte one and adds none.
  EXPECT_EQ(db().table("mapAssets").count({{"worldId", "w"}}), 3);

  struct Case {
    std::string name;
    maps::MapUpload input;
    std::string message;
  };
  // GIF bytes with a matching GIF type are refused because of the type itself.
  maps::MapUpload gif = upload("w", "a.gif", "GIF89a....");
  gif.mimeType = "image/gif";
  // The type is declared as PNG but the bytes lack the signature, so the content is checked and
  // not only the declared type.
  maps::MapUpload lying = upload("w", "a.png", "GIF89a....");
  maps::MapUpload big = upload("w", "big.png", png(maps::kMaxImageBytes + 1));
  maps::MapUpload noWorld = upload("missing", "a.png");
  maps::MapUpload noSize = upload("w", "a.png");
  noSize.width = 0;
  const std::vector<Case> cases = {
      {"type not accepted", gif, maps::kTypeRefused},
      {"bytes are not the declared type", lying, maps::kTypeRefused},
      {"one byte past 15 MiB", big, maps::kTooLarge},
      {"missing world", noWorld, "未找到当前世界，无法创建地图。请返回世界首页后再进入地图页。"},
      {"no size", noSize, "The image size is not readable."},
  };
  // Taken once. Every refusal must leave the tables exactly as they were, so a refused upload
  // stores no asset, map or layer.
  const std::string before = snapshot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      maps.createFromUpload(c.input);
      ADD_FAILURE() << "accepted";
    } catch (const CoreError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(snapshot(), before);
  }
  // Exactly 15 MiB is accepted.
  EXPECT_NO_THROW(maps.createFromUpload(upload("w", "edge.png", png(maps::kMaxImageBytes))));
}

TEST_F(MapRepositoryTest, FeatureWritesCheckTheirParentsAndLeaveDataOnRefusal) {
  // Worked example: coordinates are rounded to whole pixels, so 10.4 becomes 10 and 20.6 becomes
  // 21, stored as a Point geometry.
  const Json made = maps.createFeature(feature("point", Json::array({Json::array({10.4, 20.6})})));
  EXPECT_EQ(made["name"], "王都");
  EXPECT_EQ(made["geometry"], Json::parse(R"({"type":"Point","coordinates":[10,21]})"));
  // A city point created without a style gets this colour.
  EXPECT_EQ(made["style"]["color"], "#7d6f5c");

  struct Case {
    std::string name;
    maps::NewFeature input;
    std::string code;
  };
  // Each case changes one thing from an otherwise valid feature, so its refusal is due to that
  // change alone.
  maps::NewFeature farMap = feature("point", Json::array({Json::array({1, 1})}));
  farMap.mapId = farMapId;
  maps::NewFeature farLayer = feature("point", Json::array({Json::array({1, 1})}), farLayerId);
  maps::NewFeature missingLayer = feature("point", Json::array({Json::array({1, 1})}), "map_layer_missing");
  maps::NewFeature missingEntry = feature("point", Json::array({Json::array({1, 1})}));
  missingEntry.bindEntryId = "entry_missing";
  maps::NewFeature farEntry = feature("point", Json::array({Json::array({1, 1})}));
  farEntry.bindEntryId = "entry_far";
  maps::NewFeature blank = feature("point", Json::array({Json::array({1, 1})}));
  // A single full-width space counts as blank, so trimming covers more than ASCII spaces.
  blank.name = "　";
  // x 401 lies past the 400-wide image. A line needs at least two points and a polygon at least
  // three. A point must have exactly two coordinates.
  const std::vector<Case> cases = {
      {"map of another world", farMap, maps::kMapNotFound},
      {"layer of another map", farLayer, maps::kLayerNotFound},
      {"missing layer", missingLayer, maps::kLayerNotFound},
      {"missing entry", missingEntry, codes::entryNotFound},
      {"entry of another world", farEntry, codes::entryNotFound},
      {"blank name", blank, codes::invalidArgument},
      {"point outside the image", feature("point", Json::array({Json::array({401, 1})})), codes::invalidArgument},
      {"line of one point", feature("line", Json::array({Json::array({1, 1})})), codes::invalidArgument},
      {"polygon of two points", feature("polygon", Json::array({Json::array({1, 1}), Json::array({2, 2})})), codes::invalidArgument},
      {"unknown feature type", feature("circle", Json::array({Json::array({1, 1})})), codes::invalidArgument},
      {"point is not a pair", feature("point", Json::array({Json::array({1, 1, 1})})), codes::invalidArgument},
  };
  const std::string before = snapshot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The tables are compared after every case, not once at the end, so each refusal must change
    // nothing on its own.
    EXPECT_EQ(codeOf([&] { maps.createFeature(c.input); }), c.code);
    EXPECT_EQ(snapshot(), before);
  }

  // A river line is blue; editing a road into a river keeps its brown stroke and its geometry.
  maps::NewFeature river = feature("line", Json::array({Json::array({1, 1}), Json::array({5, 5})}));
  river.semanticType = "river";
  EXPECT_EQ(maps.createFeature(river)["style"]["color"], "#4d8fca");
  // Copied from the river so the road has the same line geometry; only its semantic type differs.
  maps::NewFeature road = river;
  road.semanticType = "road";
  const Json roadMade = maps.createFeature(road);
  // The second argument carries the view state, which the edit saves to the map together with the
  // feature change.
  const Json edited = maps.editFeature("w", mapId, roadMade["id"], Json{{"semanticType", "river"}, {"bindEntryId", "entry_a"}},
                                       Json{{"zoom", 2}, {"panX", 3}, {"panY", 4}});
  // The stroke chosen at creation is kept: changing the semantic type does not restyle the
  // feature.
  EXPECT_EQ(edited["style"]["color"], "#8a765d");
  EXPECT_EQ(edited["geometry"], roadMade["geometry"]);
  EXPECT_EQ(edited["bindEntryId"], "entry_a");
  EXPECT_EQ(maps.getMap("w", mapId).value()["viewport"]["zoom"], 2);
  const std::string afterEdit = snapshot();
  EXPECT_EQ(codeOf([&] { maps.editFeature("w", mapId, roadMade["id"], Json{{"bindEntryId", "entry_far"}}, Json()); }),
            codes::entryNotFound);
  // farMapId belongs to w2, so asked through w it is not found even though the feature id is real.
  EXPECT_EQ(codeOf([&] { maps.editFeature("w", farMapId, roadMade["id"], Json{{"name", "x"}}, Json()); }), maps::kMapNotFound);
  EXPECT_EQ(codeOf([&] { maps.deleteFeature("w2", mapId, roadMade["id"], Json()); }), maps::kMapNotFound);
  // Zoom 7 is outside the accepted range and is refused.
  EXPECT_EQ(codeOf([&] { maps.updateViewport("w", mapId, Json{{"zoom", 7}, {"panX", 0}, {"panY", 0}}); }), codes::invalidArgument);
  EXPECT_EQ(snapshot(), afterEdit);
}

TEST_F(MapRepositoryTest, LayerWritesKeepOrderAndTheLastLayerAndCascade) {
  const Json second = maps.addLayer("w", mapId, "标注层", Json());
  const Json third = maps.addLayer("w", mapId, "河流", Json());
  // New layers are numbered after the existing ones: the default layer is 1 and the two added
  // layers are 2 and 3.
  EXPECT_EQ(third["order"], 3);
  maps.createFeature(feature("point", Json::array({Json::array({1, 1})}), second["id"]));
  // Worked example: moving the third layer to order 1 pushes the others down. The default layer
  // goes from 1 to 2 and the second from 2 to 3, as the listing below expects.
  maps.updateLayer("w", mapId, third["id"], Json{{"order", 1}, {"visible", false}, {"locked", true}}, Json());
  std::vector<std::string> names;
  for (const auto& l : maps.listLayers("w", mapId)) names.push_back(l["name"].get<std::string>() + ":" + l["order"].dump());
  EXPECT_EQ(names, (std::vector<std::string>{"河流:1", "默认标注层:2", "标注层:3"}));

  const std::string before = snapshot();
  EXPECT_EQ(codeOf([&] { maps.updateLayer("w", mapId, farLayerId, Json{{"visible", false}}, Json()); }), maps::kLayerNotFound);
  // A non-boolean visible flag is refused rather than coerced.
  EXPECT_EQ(codeOf([&] { maps.updateLayer("w", mapId, second["id"], Json{{"visible", "no"}}, Json()); }), codes::invalidArgument);
  EXPECT_EQ(codeOf([&] { maps.addLayer("w2", mapId, "x", Json()); }), maps::kMapNotFound);
  EXPECT_EQ(codeOf([&] { maps.deleteLayer("w", farMapId, farLayerId, Json()); }), maps::kMapNotFound);
  // In its own world the far map's single layer is its last one, so deleting it is refused with
  // LAST_LAYER.
  EXPECT_EQ(codeOf([&] { maps.deleteLayer("w2", farMapId, farLayerId, Json()); }), "LAST_LAYER");
  EXPECT_EQ(snapshot(), before);

  // Deleting a layer also deletes the feature placed on it.
  maps.deleteLayer("w", mapId, second["id"], Json());
  EXPECT_EQ(db().table("mapFeatures").count({{"layerId", second["id"]}}), 0);
  // Deleting the map removes its layers. Because it is w's only map here, w is left with no stored
  // image.
  maps.deleteMap("w", mapId);
  EXPECT_EQ(db().table("mapLayers").count({{"mapId", mapId}}), 0);
  EXPECT_EQ(db().table("mapAssets").count({{"worldId", "w"}}), 0);
  // A deleted map is never brought back by a late view save.
  EXPECT_EQ(codeOf([&] { maps.updateViewport("w", mapId, Json{{"zoom", 1}, {"panX", 0}, {"panY", 0}}); }), maps::kMapNotFound);
  // getMap gives no value for the deleted map.
  EXPECT_FALSE(maps.getMap("w", mapId));
}

TEST_F(MapRepositoryTest, RememberMarksOneMapWithoutReorderingTheList) {
  // A second map makes the list order and the active flag meaningful.
  const Json second = maps.createFromUpload(upload("w", "second.png"))["map"];
  const auto before = maps.listMaps("w");
  maps.rememberActive("w", mapId);
  const auto after = maps.listMaps("w");
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i]["id"], before[i]["id"]);
    // Remembering a map leaves updatedAt as it was, and the list keeps its order.
    EXPECT_EQ(after[i]["updatedAt"], before[i]["updatedAt"]);
    // Only the remembered map is flagged active.
    EXPECT_EQ(after[i]["isActive"], after[i]["id"] == mapId);
  }
  // A map of another world cannot be remembered through w.
  EXPECT_EQ(codeOf([&] { maps.rememberActive("w", farMapId); }), maps::kMapNotFound);
}

TEST_F(MapRepositoryTest, BackupRoundTripsAndRefusesHostileFiles) {
  // An extra layer and two features, one bound to an entry with a description, give the backup
  // content beyond the default layer.
  maps.addLayer("w", mapId, "河流", Json());
  maps::NewFeature bound = feature("polygon", Json::array({Json::array({1, 1}), Json::array({50, 1}), Json::array({50, 50})}));
  bound.bindEntryId = "entry_a";
  bound.description = "北境";
  maps.createFeature(bound);
  maps.createFeature(feature("point", Json::array({Json::array({7, 8})})));
  const Json backup = maps::exportMapBackup(store, "w", mapId);
  // The file name is the map's name followed by -map-backup.wmap.
  EXPECT_EQ(backup["fileName"], "大陆.png-map-backup.wmap");
  const std::string text = backup["text"];
  // The backup refers to the image by asset id instead of embedding it, so an import needs that
  // image already in the target world.
  EXPECT_EQ(text.find("data:image"), std::string::npos);
  const Json parsed = Json::parse(text);
  EXPECT_EQ(parsed["version"], "map-p0.1");

  const Json imported = maps::importMapBackup(store, "w", text);
  const std::string newId = imported["map"]["id"];
  // Importing makes a new map with fresh ids rather than overwriting the source.
  EXPECT_NE(newId, mapId);
  // Ids, parent ids and timestamps differ between the copies; dropping them leaves only the
  // content to compare.
  auto strip = [](std::vector<Json> records) {
    Json out = Json::array();
    for (auto& r : records) {
      for (const char* k : {"id", "mapId", "layerId", "createdAt", "updatedAt"}) r.erase(k);
      out.push_back(r);
    }
    return out;
  };
  EXPECT_EQ(strip(maps.listLayers("w", newId)), strip(maps.listLayers("w", mapId)));
  Json oldFeatures = strip(maps.listFeatures("w", mapId)), newFeatures = strip(maps.listFeatures("w", newId));
  // Sorted so the comparison does not depend on the order in which features are listed.
  std::sort(oldFeatures.begin(), oldFeatures.end());
  std::sort(newFeatures.begin(), newFeatures.end());
  EXPECT_EQ(newFeatures, oldFeatures);

  // Each hostile case is the valid backup with one change applied to a copy.
  auto mutated = [&](const std::function<void(Json&)>& change) {
    Json copy = parsed;
    change(copy);
    return copy.dump();
  };
  std::string deep = R"({"version":"map-p0.1","map":)";
  // Forty unclosed brackets nest deeper than the import accepts; the text is refused as an invalid
  // argument.
  for (int i = 0; i < 40; ++i) deep += "[";
  struct Case {
    std::string name;
    std::string text;
    std::string code;
  };
  Json manyLayers = Json::array();
  // One layer more than kMaxLayersPerMap, each a copy of the first exported layer.
  for (std::size_t i = 0; i <= maps::kMaxLayersPerMap; ++i) manyLayers.push_back(parsed["layers"][0]);
  const std::vector<Case> cases = {
      {"not JSON", "{oops", codes::invalidArgument},
      {"too deep", deep, codes::invalidArgument},
      {"too large", std::string(maps::kMaxBackupBytes + 1, ' '), codes::invalidArgument},
      {"other version", mutated([](Json& b) { b["version"] = "map-p9"; }), codes::invalidArgument},
      {"too many layers", mutated([&](Json& b) { b["layers"] = manyLayers; }), codes::invalidArgument},
      {"no layers", mutated([](Json& b) { b["layers"] = Json::array(); }), codes::invalidArgument},
      {"feature on an unknown layer", mutated([](Json& b) { b["features"][0]["layerId"] = "nope"; }), codes::invalidArgument},
      {"point outside the image", mutated([](Json& b) { b["features"][0]["geometry"]["coordinates"] = Json::array({9999, 1}); }),
       codes::invalidArgument},
      {"name not a text", mutated([](Json& b) { b["features"][1]["name"] = Json::object(); }), codes::invalidArgument},
      {"image not in the world", mutated([](Json& b) { b["map"]["baseLayer"]["assetId"] = "map_asset_other"; }), "MAP_ASSET_MISSING"},
  };
  // Every refused import must leave the tables as they were, so no partial map, layer or feature
  // remains.
  const std::string before = snapshot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(codeOf([&] { maps::importMapBackup(store, "w", c.text); }), c.code);
    EXPECT_EQ(snapshot(), before);
  }
  // Into another world the image is missing there, so nothing is stored.
  EXPECT_EQ(codeOf([&] { maps::importMapBackup(store, "w2", text); }), "MAP_ASSET_MISSING");
  EXPECT_EQ(snapshot(), before);
}

TEST_F(MapRepositoryTest, SvgExportEscapesEveryTextAndDrawsOnlyVisibleLayers) {
  maps::NewFeature hostile = feature("point", Json::array({Json::array({5, 6})}));
  // Holds every character that needs escaping in SVG text: less-than, greater-than, ampersand and
  // both quotes.
  hostile.name = "<script>&\"'</script>";
  maps.createFeature(hostile);
  const Json hidden = maps.addLayer("w", mapId, "隐藏", Json());
  maps::NewFeature unseen = feature("point", Json::array({Json::array({9, 9})}), hidden["id"]);
  unseen.name = "看不见";
  maps.createFeature(unseen);
  // The layer is hidden after its feature is written, so the feature stays stored but must be left
  // out of the drawing.
  maps.updateLayer("w", mapId, hidden["id"], Json{{"visible", false}}, Json());

  // The last argument is the image address placed in the SVG; its embedded double quote tests
  // attribute escaping.
  const Json out = maps::buildExportSvg(store, "w", mapId, true, "blob:http://127.0.0.1/x\"y");
  const std::string svg = out["svg"];
  // Worked example: < becomes &lt;, & becomes &amp;, the double quote becomes &quot; and the
  // single quote becomes &#39;.
  EXPECT_NE(svg.find("&lt;script&gt;&amp;&quot;&#39;&lt;/script&gt;"), std::string::npos);
  EXPECT_EQ(svg.find("<script>"), std::string::npos);
  EXPECT_NE(svg.find("href=\"blob:http://127.0.0.1/x&quot;y\""), std::string::npos);
  EXPECT_EQ(svg.find("看不见"), std::string::npos);
  // With the fourth argument true the export carries this text; with false it does not, as checked
  // below.
  EXPECT_NE(svg.find("砚屿 · 世界观创作工具"), std::string::npos);
  // The file name is the map's name followed by -map-image.png.
  EXPECT_EQ(out["fileName"], "大陆.png-map-image.png");
  EXPECT_EQ(maps::buildExportSvg(store, "w", mapId, false, "")["svg"].get<std::string>().find("世界观创作工具"), std::string::npos);
  // An address that is neither a blob nor an image data address is not put into the picture.
  EXPECT_EQ(maps::buildExportSvg(store, "w", mapId, false, "javascript:alert(1)")["svg"].get<std::string>().find("javascript"),
            std::string::npos);
  // Another world cannot export w's map.
  EXPECT_EQ(codeOf([&] { maps::buildExportSvg(store, "w2", mapId, true, ""); }), maps::kMapNotFound);
}

TEST_F(MapRepositoryTest, AStoredPictureIsServedOnlyToItsWorldAndOnlyAsAnImage) {
  const std::string assetId = maps.getMap("w", mapId).value()["baseLayer"]["assetId"];
  const std::string farAssetId = maps.getMap("w2", farMapId).value()["baseLayer"]["assetId"];
  const maps::StoredImage own = maps.getAssetImage("w", assetId).value();
  EXPECT_EQ(own.mimeType, "image/png");
  // The stored picture comes back byte for byte with its type.
  EXPECT_EQ(own.bytes, png());
  // The same picture in two worlds is two assets; each world reads only its own.
  EXPECT_NE(assetId, farAssetId);
  // Each world still reads its own copy, with the same bytes.
  EXPECT_EQ(maps.getAssetImage("w2", farAssetId).value().bytes, png());

  // Records rewritten in place, as another writer or an older build could have left them.
  const auto rewrite = [&](const std::string& id, const std::string& doc) {
    // Writes the doc column directly in SQL, past the repository's own checks, so reading must
    // validate the stored record itself.
    auto s = db().connection().prepare("UPDATE mapAssets SET doc = ?1 WHERE id = ?2");
    s.bind(1, doc).bind(2, id).run();
  };
  const std::string b64 = maps::base64Encode(png());
  // Builds the record text by plain concatenation. Members not given, such as id and type in the
  // reordered case, are simply absent.
  const auto record = [&](const std::string& worldId, const std::string& mime, const std::string& dataUrl) {
    return "{\"id\":\"a\",\"worldId\":\"" + worldId + "\",\"type\":\"image\",\"mimeType\":\"" + mime + "\",\"dataUrl\":\"" + dataUrl + "\"}";
  };
  struct Case {
    std::string name;
    std::string doc;
    bool served;
  };
  // A record is served only when it names an image type, holds a base64 data address whose bytes
  // decode, and names world w. Escaped slashes and member order do not matter.
  const std::vector<Case> cases = {
      {"plain record", record("w", "image/png", "data:image/png;base64," + b64), true},
      {"escaped slashes are read the slow way", record("w", "image\\/png", "data:image\\/png;base64," + b64), true},
      {"members in another order", "{\"dataUrl\":\"data:image/png;base64," + b64 + "\",\"mimeType\":\"image/png\",\"worldId\":\"w\"}", true},
      {"markup type", record("w", "text/html", "data:text/html;base64," + b64), false},
      {"not base64", record("w", "image/png", "data:image/png,%3Csvg%3E"), false},
      {"broken base64", record("w", "image/png", "data:image/png;base64,ab$c"), false},
      {"no data address", "{\"worldId\":\"w\",\"mimeType\":\"image/png\"}", false},
      {"moved to another world", record("w2", "image/png", "data:image/png;base64," + b64), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rewrite(assetId, c.doc);
    const auto got = maps.getAssetImage("w", assetId);
    ASSERT_EQ(got.has_value(), c.served);
    if (got) {
      EXPECT_EQ(got->bytes, png());
    }
  }
  // Restores the valid record, so the refusals below come only from the world and id asked for.
  rewrite(assetId, cases[0].doc);
  struct Ask {
    std::string name;
    std::string worldId;
    std::string assetId;
  };
  for (const auto& a : std::vector<Ask>{{"another world's asset", "w", farAssetId},
                                        {"own asset asked through another world", "w2", assetId},
                                        {"unknown asset", "w", "map_asset_nope"},
                                        {"empty id", "w", ""}}) {
    SCOPED_TRACE(a.name);
    // Each of these gives an empty result rather than an error.
    EXPECT_FALSE(maps.getAssetImage(a.worldId, a.assetId));
  }
}

TEST(MapImage, Base64RoundTripsAndRefusesOtherText) {
  struct Case {
    std::string name;
    std::string bytes;
  };
  std::string everyByte;
  // Worked example: 7 and 256 share no factor, so i*7 % 256 covers all 256 byte values in its
  // first 256 steps. 1000 bytes is 333 full triples and one spare byte, so the encoding ends with
  // padding.
  for (int i = 0; i < 1000; ++i) everyByte.push_back(static_cast<char>(i * 7 % 256));
  const std::vector<Case> cases = {{"empty", ""},   {"one", "a"},        {"two", "ab"}, {"three", "abc"},
                                   {"binary", std::string("\0\xff\x10", 3)}, {"every byte, many quads", everyByte}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(maps::base64Decode(maps::base64Encode(c.bytes)).value(), c.bytes);
  }
  EXPECT_FALSE(maps::base64Decode("ab$c"));
  // A padding sign inside a group is refused.
  EXPECT_FALSE(maps::base64Decode("ab=c"));
  // The bad character sits in the second group, so groups after the first are checked too.
  EXPECT_FALSE(maps::base64Decode("YWJj$GVm"));
  // Line breaks between groups are skipped, and Zw== decodes to a single byte, giving seven bytes
  // in all.
  EXPECT_EQ(maps::base64Decode("YWJj\r\nZGVm\nZw==").value(), "abcdefg");
  // The digest comes back as lowercase hex.
  EXPECT_EQ(maps::sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// The binding dialog's search and the bound entries' titles: only the world's own entries, matched by
// title in any letter case, by title, capped with the count of every match.
TEST_F(MapRepositoryTest, EntryChoicesSearchTheWorldsEntriesAndTitlesNameOnlyItsOwn) {
  // Sixty titles, Harbor 100 to Harbor 159, which is more than the 50 shown, so the total and the
  // number of items can differ.
  for (int i = 0; i < 60; ++i) {
    db().table("entries").put(Json{{"id", "many_" + std::to_string(i)}, {"worldId", "w"}, {"moduleId", "m"},
                                   {"title", "Harbor " + std::to_string(100 + i)}});
  }
  db().table("entries").put(Json{{"id", "port"}, {"worldId", "w"}, {"moduleId", "m"}, {"title", "风暴港"}});
  struct Case {
    std::string name, query;
    std::int64_t total;
    std::vector<std::string> first;
  };
  // Worked count: world w holds 62 entries, namely these 60, port and entry_a; entry_far is in w2.
  // The trimmed query hArBoR 10 matches Harbor 100 to 109, ten titles. Title a sorting before
  // Harbor shows letter case is ignored, since byte order would put the capital H first.
  const std::vector<Case> cases = {
      // The Chinese collation puts Han titles before Latin ones.
      {"empty query: every entry, by title, 50 shown", "", 62, {"port", "a", "Harbor 100", "Harbor 101"}},
      {"any letter case, trimmed", "  hArBoR 10 ", 10, {"many_0", "many_1"}},
      {"Chinese title", "暴港", 1, {"port"}},
      {"another world's entry is never offered", "far", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Json answer = maps.entryChoices("w", c.query);
    EXPECT_EQ(answer["total"], c.total);
    // At most 50 items are returned, while total counts every match.
    EXPECT_EQ(answer["items"].size(), std::min<std::size_t>(static_cast<std::size_t>(c.total), 50));
    for (std::size_t i = 0; i < c.first.size(); ++i) {
      const Json& item = answer["items"][i];
      // The expected list mixes ids and titles, so either one may match.
      EXPECT_TRUE(item["id"] == c.first[i] || item["title"] == c.first[i]) << item.dump();
    }
  }
  // A 201-character query is refused.
  EXPECT_EQ(codeOf([&] { maps.entryChoices("w", std::string(201, 'x')); }), "INVALID_ARGUMENT");

  // Asks for one own entry, another world's entry, an unknown id and entry_a. Only the two in
  // world w come back, each as an id and a title only.
  const auto titles = maps.entryTitles("w", {"port", "entry_far", "missing", "entry_a"});
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[0], (Json{{"id", "port"}, {"title", "风暴港"}}));
  EXPECT_EQ(titles[1], (Json{{"id", "entry_a"}, {"title", "a"}}));
}

}  // namespace
}  // namespace lk::testing
