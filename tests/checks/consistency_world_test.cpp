// The checker's read of a world gives every record's members as parsing its document gives them, in
// id order, whichever way a row is read: relations with plain texts come from the table's columns,
// the others (numbers, lists, maps, texts that look like lists, escapes, odd bytes) from the document.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "checks/consistency_fixture.h"
#include "core/checks/consistency_world.h"
#include "core/text/json.h"

namespace lk::testing {
namespace {

// The value with the kind of every number spelled out, since Json's == takes 1, 1u and 1.0 as equal.
std::string typed(const Json& v) {
  if (v.is_object()) {
    std::string out = "{";
    for (const auto& [key, member] : v.items()) out += key + "=" + typed(member) + ";";
    return out + "}";
  }
  if (v.is_array()) {
    std::string out = "[";
    for (const auto& element : v) out += typed(element) + ";";
    return out + "]";
  }
  if (v.is_string()) return "s<" + v.get<std::string>() + ">";
  return std::to_string(static_cast<int>(v.type())) + ":" + v.dump();
}

// The members of each relation of the world as the library parses SQLite's reading of the document.
std::vector<std::string> fromDocuments(store::Database& db, const std::string& worldId) {
  const char* members[] = {"id", "fromEntryId", "toEntryId", "relationType"};
  std::vector<std::string> out;
  auto s = db.connection().prepare(
      "SELECT json_extract(doc, '$.id', '$.fromEntryId', '$.toEntryId', '$.relationType') FROM relations "
      "WHERE worldId = ?1 ORDER BY id");
  s.bind(1, worldId);
  while (s.step()) {
    auto values = text::parseJson(s.text(0));
    if (!values) continue;
    Json record = Json::object();
    for (std::size_t i = 0; i < 4; ++i) {
      if (!(*values)[i].is_null()) record[members[i]] = (*values)[i];
    }
    out.push_back(typed(record));
  }
  return out;
}

struct RawRelation {
  const char* name;
  std::string id;
  std::string doc;  // the stored document text, as it is
};

TEST(ConsistencyWorld, RelationsReadAsTheirDocumentsParse) {
  CheckWorld w;
  w.base();
  const std::string nul("e1\0x", 4);
  // Records written the usual way (the store prints them).
  const std::vector<Json> written = {
      {{"id", "r01"}, {"fromEntryId", "e1"}, {"toEntryId", "e2"}, {"relationType", "盟友"}},
      {{"id", "r02"}, {"fromEntryId", 5}, {"toEntryId", true}, {"relationType", -2.5}},
      {{"id", "r03"}, {"fromEntryId", "e1"}, {"toEntryId", "e2"}, {"relationType", {"盟友"}}},
      {{"id", "r04"}, {"fromEntryId", "e1"}, {"toEntryId", "e2"}, {"relationType", {{"k", 1}}}},
      {{"id", "r05"}, {"fromEntryId", "e1"}, {"toEntryId", "e2"}, {"relationType", "[盟友]"}},
      {{"id", "r06"}, {"fromEntryId", "{e1"}, {"toEntryId", "e2"}, {"relationType", "敌对"}},
      {{"id", "r07"}, {"fromEntryId", nul}, {"toEntryId", "e2"}, {"relationType", "敌对"}},
      {{"id", "r08"}, {"fromEntryId", "e1"}, {"toEntryId", "e2"}, {"relationType", "a\"b\nc\\d"}},
      {{"id", "r09"}, {"fromEntryId", "e1"}, {"toEntryId", nullptr}, {"relationType", ""}},
      {{"id", "r10"}, {"fromEntryId", "e2"}},
      {{"id", "r11"}, {"fromEntryId", "e1"}, {"toEntryId", "e2"}, {"relationType", "同门"}, {"note", "x\u0000y"}},
  };
  for (const auto& r : written) w.put("relations", r);
  // Documents laid down as text: escapes the store never prints, repeated members, odd bytes.
  const std::vector<RawRelation> raw = {
      {"escaped letters", "r12", R"({"id":"r12","worldId":"w","fromEntryId":"\u0065\u0031","toEntryId":"e\u0032","relationType":"\u76df\u53cb"})"},
      {"escaped pair", "r13", R"({"id":"r13","worldId":"w","fromEntryId":"e1","toEntryId":"e2","relationType":"\ud83d\ude00"})"},
      {"lone surrogate", "r14", R"({"id":"r14","worldId":"w","fromEntryId":"e1","toEntryId":"e2","relationType":"\ud800"})"},
      {"escaped nul in a member", "r15", R"({"id":"r15","worldId":"w","fromEntryId":"e1\u0000z","toEntryId":"e2","relationType":"盟友"})"},
      {"repeated member", "r16", R"({"id":"r16","worldId":"w","fromEntryId":"e1","fromEntryId":"e2","toEntryId":"e2","relationType":"盟友"})"},
      {"invalid UTF-8", "r17", "{\"id\":\"r17\",\"worldId\":\"w\",\"fromEntryId\":\"e1\",\"toEntryId\":\"e2\",\"relationType\":\"\xC3\x28\"}"},
      {"another world", "r18", R"({"id":"r18","worldId":"other","fromEntryId":"e1","toEntryId":"e2","relationType":"盟友"})"},
  };
  for (const auto& r : raw) {
    SCOPED_TRACE(r.name);
    w.db().connection().prepare("INSERT INTO relations (id, doc) VALUES (?1, ?2)").bind(1, r.id).bind(2, r.doc).run();
  }

  const auto world = checks::readCheckedWorld(w.db(), "w");
  std::vector<std::string> got;
  for (const auto& r : world.relations) got.push_back(typed(r));
  EXPECT_EQ(got, fromDocuments(w.db(), "w"));
  // The reading keeps what the documents hold: the NUL inside a member, the list, the number kinds.
  ASSERT_GE(world.relations.size(), 9u);
  EXPECT_EQ(world.relations[6]["fromEntryId"], nul);
  EXPECT_TRUE(world.relations[2]["relationType"].is_array());
  EXPECT_TRUE(world.relations[1]["fromEntryId"].is_number_unsigned());
  EXPECT_FALSE(world.relations[8].contains("toEntryId"));
}

// A large world and a small one in the same database: each reads in SQLite's id order (bytes compared
// as unsigned), with only its own rows, relations read from columns and from documents mixed.
TEST(ConsistencyWorld, LargeAndSmallWorldsReadInIdOrder) {
  CheckWorld w;
  w.base();
  w.put("worlds", {{"id", "v"}, {"name", "小世界"}, {"worldId", "v"}});
  std::vector<std::string> ids;
  for (int i = 0; i < 2600; ++i) ids.push_back("e" + std::to_string(i * 7919 % 2600));
  for (const char* odd : {"B", "a", "Z", "é", "a\x7f", "e", "中", "😀", "\xef\xbc\xa1"}) ids.push_back(odd);
  std::mt19937 rng(7);
  std::shuffle(ids.begin(), ids.end(), rng);
  w.db().transaction([&] {
    int n = 0;
    for (const auto& id : ids) {
      w.put("entries", {{"id", "x_" + id}, {"moduleId", "mod_a"}, {"title", id}, {"summary", "有"}});
      Json relation = {{"id", "r_" + id}, {"fromEntryId", "x_" + id}, {"toEntryId", "e1"}, {"relationType", "盟友"}};
      if (++n % 97 == 0) relation["relationType"] = n;  // read from the document
      w.put("relations", relation);
    }
    for (int i = 0; i < 12; ++i) {
      const std::string id = "v" + std::to_string(i * 5 % 12);
      w.put("entries", {{"id", id}, {"worldId", "v"}, {"moduleId", "mod_a"}, {"title", id}});
      w.put("relations", {{"id", "rv" + std::to_string(i)}, {"worldId", "v"}, {"fromEntryId", id}, {"toEntryId", id}});
    }
  });
  for (const char* worldId : {"w", "v"}) {
    SCOPED_TRACE(worldId);
    const auto world = checks::readCheckedWorld(w.db(), worldId);
    std::vector<std::string> got, want;
    for (const auto& e : world.entries) got.push_back(e["id"]);
    auto s = w.db().connection().prepare("SELECT id FROM entries WHERE worldId = ?1 ORDER BY id");
    s.bind(1, worldId);
    while (s.step()) want.push_back(std::string(s.text(0)));
    EXPECT_EQ(got, want);
    std::vector<std::string> relations;
    for (const auto& r : world.relations) relations.push_back(typed(r));
    EXPECT_EQ(relations, fromDocuments(w.db(), worldId));
  }
  EXPECT_EQ(checks::readCheckedWorld(w.db(), "w").entries.size(), ids.size() + 2);
}

}  // namespace
}  // namespace lk::testing
