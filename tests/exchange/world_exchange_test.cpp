// Export and import of whole worlds on a real SQLite file: the round trip, the file, refusals that
// store nothing, and the copy of the sample world.
#include <gtest/gtest.h>

#include <map>

#include "core/exchange/world_exchange.h"
#include "core/exchange/world_package.h"
#include "core/store/database.h"
#include "core/time/temporal_index.h"
#include "core/worlds/sample_copy.h"
#include "core/worlds/sample_world.h"
#include "core/worlds/world_library.h"
#include "exchange_fixture.h"
#include "support/error_code.h"

namespace lk::testing {
namespace {

using exchange::exportWorld;
using exchange::importWorldAsNew;
using exchange::importWorldText;

// Replaces every string that is an old id by its new id, everywhere in the value.
Json rewriteIds(const Json& value, const std::map<std::string, std::string>& ids) {
  // A string equal to any old id is swapped for the new one, wherever it appears, whether as an id
  // or as a reference in another record.
  if (value.is_string()) {
    const auto it = ids.find(value.get<std::string>());
    return it == ids.end() ? value : Json(it->second);
  }
  // is_structured covers both objects and arrays. Only values are rewritten and keys stay, so
  // field keys in fieldValues are not touched.
  if (value.is_structured()) {
    Json out = value;
    for (auto& [k, v] : out.items()) v = rewriteIds(v, ids);
    return out;
  }
  return value;
}

// Old id -> new id from two packages whose tables hold the same records in the same order.
std::map<std::string, std::string> pairIds(const Json& before, const Json& after) {
  // Ids are paired by position, so this only holds while both packages list the records in the
  // same order.
  std::map<std::string, std::string> ids{{before["world"]["id"], after["world"]["id"]}};
  for (const char* table : exchange::kPackageTables) {
    EXPECT_EQ(before[table].size(), after[table].size()) << table;
    // The loop is bounded by the smaller size, so a size mismatch, already reported above, cannot
    // index past the end of either list.
    for (std::size_t i = 0; i < std::min(before[table].size(), after[table].size()); ++i) {
      ids[before[table][i]["id"]] = after[table][i]["id"];
      // Field ids sit inside each module's fields array, so they are paired separately from the
      // record ids.
      if (std::string(table) == "modules") {
        for (std::size_t f = 0; f < before[table][i]["fields"].size(); ++f) {
          ids[before[table][i]["fields"][f]["id"]] = after[table][i]["fields"][f]["id"];
        }
      }
    }
  }
  return ids;
}

TEST_F(ExchangeTest, ExportImportExportGivesTheSameWorldUnderNewIds) {
  const std::string w = makeFullWorld("北境/王国");
  const Json first = exportWorld(store, w);
  const std::string copy = importWorldAsNew(store, first);
  const Json second = exportWorld(store, copy);

  for (const char* table : exchange::kPackageTables) {
    SCOPED_TRACE(table);
    // Every table must have records, or the equality check below would prove nothing for that
    // table.
    EXPECT_FALSE(first[table].empty());
  }
  const auto ids = pairIds(first, second);
  // Every id, the world's and each field's included, must be new in the copy.
  for (const auto& [old, now] : ids) EXPECT_NE(old, now);
  Json want = rewriteIds(first, ids);
  // Apart from the ids, the only difference an import makes is the "（导入）" suffix on the world
  // name.
  want["world"]["name"] = "北境/王国（导入）";
  EXPECT_EQ(second, want);
}

TEST_F(ExchangeTest, ThePackageKeepsItsKeyOrderAndRecordsAsStored) {
  const std::string w = makeFullWorld("北境/王国");
  const std::string text = exchange::exportWorldText(store, w);
  const Json package = Json::parse(text);
  std::vector<std::string> keys;
  for (auto& [k, v] : package.items()) keys.push_back(k);
  std::vector<std::string> want{"version", "exportedAt", "world"};
  for (const char* t : exchange::kPackageTables) want.push_back(t);
  EXPECT_EQ(keys, want);
  EXPECT_EQ(package["version"], "1.11.0");
  EXPECT_EQ(package["exportedAt"], kFixedNow);
  // Two-space JSON exactly as JSON.stringify(package, null, 2) prints it.
  EXPECT_EQ(text, text::jsonStringify(package, 2));
  // Records are exported exactly as the store holds them, with nothing added or dropped.
  EXPECT_EQ(package["entries"][1], *db().table("entries").get(package["entries"][1]["id"].get<std::string>()));
  EXPECT_EQ(package["temporalIndexes"].size(), time::TemporalIndexRepository(store).listByWorld(w).size());

  const auto backup = exchange::exportBackup(store, w);
  // The slash in the world name becomes a hyphen in the backup file name, and the text is the same
  // as the plain export.
  EXPECT_EQ(backup.fileName, "北境-王国-backup.world");
  EXPECT_EQ(backup.mimeType, "application/json;charset=utf-8");
  EXPECT_EQ(backup.text, exchange::exportWorldText(store, w));
  // codeOf runs the call and yields the error code it throws.
  EXPECT_EQ(codeOf([&] { exportWorld(store, "world_missing"); }), "WORLD_NOT_FOUND");
}

TEST_F(ExchangeTest, TwoImportsOfOnePackageShareNoId) {
  const std::string w = makeFullWorld("北境");
  const Json package = exportWorld(store, w);
  const Json a = exportWorld(store, importWorldAsNew(store, package));
  const Json b = exportWorld(store, importWorldAsNew(store, package));
  EXPECT_EQ(a["world"]["name"], "北境（导入）");
  EXPECT_EQ(b["world"]["name"], "北境（导入）");
  // seen counts each id across the original and both imports. A count above 1 means two worlds
  // share an id.
  std::map<std::string, int> seen;
  for (const Json* p : {&package, &a, &b}) {
    seen[(*p)["world"]["id"]]++;
    for (const char* t : exchange::kPackageTables) {
      for (const auto& r : (*p)[t]) seen[r["id"]]++;
    }
  }
  for (const auto& [id, n] : seen) EXPECT_EQ(n, 1) << id;
}

TEST_F(ExchangeTest, APackageWithoutIndexRowsGetsAFreshIndex) {
  const std::string w = makeFullWorld("北境");
  Json package = exportWorld(store, w);
  const std::size_t rows = package["temporalIndexes"].size();
  // The check needs index rows, so that dropping them below is a real difference.
  ASSERT_GT(rows, 0u);
  package.erase("temporalIndexes");
  const std::string copy = importWorldAsNew(store, package);
  EXPECT_EQ(time::TemporalIndexRepository(store).listByWorld(copy).size(), rows);
}

TEST_F(ExchangeTest, MalformedPackagesAreRefusedAndStoreNothing) {
  const std::string w = makeFullWorld("北境");
  const Json good = exportWorld(store, w);
  // with and without change a copy of the good package and serialize it, so each case breaks
  // exactly one thing.
  const auto with = [&](const char* key, Json value) {
    Json p = good;
    p[key] = std::move(value);
    return p.dump();
  };
  const auto without = [&](const char* key) {
    Json p = good;
    p.erase(key);
    return p.dump();
  };
  Json noFields = good;
  noFields["modules"][0].erase("fields");
  Json oddField = good;
  oddField["modules"][0]["fields"].push_back(7);
  Json numberId = good;
  numberId["entries"][0]["id"] = 12;
  Json twice = good;
  twice["entries"].push_back(good["entries"][0]);
  // Every required key is present, so only the 80 levels of nesting under x can cause the refusal.
  std::string deep = "{\"world\":{},\"modules\":[],\"entries\":[],\"relations\":[],\"x\":";
  for (int i = 0; i < 80; ++i) deep += "[";
  for (int i = 0; i < 80; ++i) deep += "]";
  deep += "}";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty file", ""},
      {"not JSON", "北境"},
      {"truncated", good.dump().substr(0, 200)},
      {"an array", "[]"},
      {"no world", without("world")},
      {"world not an object", with("world", "北境")},
      {"no modules", without("modules")},
      {"entries missing", without("entries")},
      {"relations not a list", with("relations", Json::object())},
      {"optional table not a list", with("eras", "x")},
      {"element not an object", with("entries", Json::array({nullptr}))},
      {"module without fields", noFields.dump()},
      {"field not an object", oddField.dump()},
      {"id not a string", numberId.dump()},
      {"two records with one id", twice.dump()},
      {"nested too deeply", deep},
      {"too large", std::string(exchange::kMaxPackageBytes + 1, ' ')},
  };
  // The whole store is compared before and after all the refusals, so no refused import may write
  // even part of a world.
  const Json before = snapshot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(codeOf([&] { importWorldText(store, c.text); }), "INVALID_WORLD_BUNDLE");
  }
  EXPECT_EQ(snapshot(), before);
  // Keys the package does not know and any version are accepted.
  Json extra = good;
  // The version is not checked, and an unknown top-level key is ignored.
  extra["version"] = "0.1";
  extra["comments"] = "x";
  EXPECT_FALSE(importWorldText(store, extra.dump()).empty());
}

TEST_F(ExchangeTest, AWriteFailingHalfWayLeavesNothingOfTheNewWorld) {
  const std::string w = makeFullWorld("北境");
  const Json package = exportWorld(store, w);
  const Json before = snapshot();
  // The relation gets the id of an existing one: the world, modules and entries were already written.
  *forcedRelationId = package["relations"][0]["id"];
  EXPECT_EQ(codeOf([&] { importWorldAsNew(store, package); }), "ID_EXISTS");
  EXPECT_EQ(snapshot(), before);
}

// The records are built on a second thread while the first parts are written: a failure of the
// building after parts were handed on must leave nothing of the new world either.
TEST_F(ExchangeTest, ABuildFailingAfterTheFirstPartsLeavesNothingOfTheNewWorld) {
  const std::string w = makeFullWorld("北境");
  const Json module = db().table("modules").where("worldId", w).front();
  // The 600 extra entries give the import enough entries that, as the comment above says, their
  // parts reach the writer before any relation is built.
  for (int i = 0; i < 600; ++i) {
    db().table("entries").add({{"id", "entry_bulk_" + std::to_string(i)}, {"worldId", w}, {"moduleId", module["id"]},
                               {"title", "条目 " + std::to_string(i)}, {"tags", {"北境"}}});
  }
  const Json package = exportWorld(store, w);
  const Json before = snapshot();
  // Relations are built after every entry: the entries' parts reach the writer first.
  *failingPrefix = "rel";
  EXPECT_THROW(importWorldAsNew(store, package), std::runtime_error);
  // The prefix is cleared so that the next import runs normally.
  failingPrefix->clear();
  EXPECT_EQ(snapshot(), before);
  // The store takes the next import as usual.
  EXPECT_FALSE(importWorldAsNew(store, package).empty());
}

TEST_F(ExchangeTest, TheSampleCopyIsAUserWorldNamedAsACopy) {
  const std::string sample = worlds::getOrCreateSample(store).id;
  const std::string copy = worlds::copyToUserWorld(store, sample);
  const Json world = *db().table("worlds").get(copy);
  EXPECT_EQ(world["name"], "苍穹纪元（我的副本）");
  EXPECT_EQ(world["tags"], Json({"浮空城邦", "群像", "悬疑"}));
  EXPECT_EQ(world["sourceType"], "user");
  EXPECT_FALSE(world.contains("sourceId"));
  EXPECT_FALSE(worlds::isSampleWorld(world));
  EXPECT_EQ(db().table("entries").count({{"worldId", copy}}), 9);
  EXPECT_EQ(db().table("relations").count({{"worldId", copy}}), 6);
  // The copy of the copy is no sample either, and the sample itself stays one.
  const Json again = *db().table("worlds").get(worlds::copyToUserWorld(store, copy));
  EXPECT_EQ(again["name"], "苍穹纪元（我的副本）（我的副本）");
  EXPECT_TRUE(worlds::isSampleWorld(*db().table("worlds").get(sample)));
  // The name is trimmed, each "（示例）" is removed and "（我的副本）" is appended. A copy of a copy gets
  // the suffix twice, as shown above.
  EXPECT_EQ(worlds::sampleCopyName(" 北境（示例）王国（示例） "), "北境王国（我的副本）");
}

}  // namespace
}  // namespace lk::testing
