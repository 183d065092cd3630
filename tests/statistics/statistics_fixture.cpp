// Fixture worlds for the statistics tests.
#include "statistics/statistics_fixture.h"

namespace lk::testing {

// Writes the world row straight into the worlds table, without a repository. Only the law switch
// is set under featureSettings.
FixtureWorld::FixtureWorld(store::Database& db, std::string worldId, bool lawOn) : db_(db), worldId_(std::move(worldId)) {
  db_.table("worlds").put(Json{{"id", worldId_},
                               {"name", "统计"},
                               {"featureSettings", {{"law", lawOn}}},
                               {"createdAt", "2026-03-01T00:00:00.000Z"},
                               {"updatedAt", "2026-03-01T00:00:00.000Z"}});
}

void FixtureWorld::module(const std::string& id, const std::string& name, const std::string& tone, bool system) {
  Json m = {{"id", id}, {"worldId", worldId_}, {"name", name}, {"isSystem", system}, {"fields", Json::array()},
            {"createdAt", "2026-03-01T00:00:00.000Z"}, {"updatedAt", "2026-03-01T00:00:00.000Z"}};
  // colorTone is written only when a tone is given, so modules made without one have no such key.
  if (!tone.empty()) m["colorTone"] = tone;
  db_.table("modules").put(m);
}

void FixtureWorld::entry(const std::string& id, const std::string& moduleId, const std::string& title, Json extra) {
  // Every entry starts with empty summary, notes, tags and fieldValues and fixed timestamps. extra
  // then overwrites any of these, updatedAt included.
  Json e = {{"id", id}, {"worldId", worldId_}, {"moduleId", moduleId}, {"title", title}, {"summary", ""},
            {"notes", ""}, {"tags", Json::array()}, {"fieldValues", Json::object()},
            {"createdAt", "2026-03-01T00:00:00.000Z"}, {"updatedAt", "2026-03-01T00:00:00.000Z"}};
  for (auto it = extra.begin(); it != extra.end(); ++it) e[it.key()] = it.value();
  db_.table("entries").put(e);
}

void FixtureWorld::relation(const std::string& from, const std::string& to, const std::string& type) {
  // Ids come from next_, which row shares, so relation and index-row ids stay distinct within one
  // fixture world. Neither end is checked, so dangling relations are written as given.
  db_.table("relations").put(Json{{"id", worldId_ + "_rel_" + std::to_string(++next_)},
                                  {"worldId", worldId_},
                                  {"fromEntryId", from},
                                  {"toEntryId", to},
                                  {"relationType", type}});
}

void FixtureWorld::row(const std::string& entryId, Json start, Json end) {
  // moduleId, fieldKey and calendarSystemId are fixed, and the entry id is not checked against the
  // entries table.
  Json r = {{"id", worldId_ + "_ti_" + std::to_string(++next_)}, {"worldId", worldId_}, {"entryId", entryId},
            {"moduleId", "m"}, {"fieldKey", "when"}, {"calendarSystemId", "cal"}};
  // A null start or end leaves that key out entirely, so an absent value differs from a stored
  // one.
  if (!start.is_null()) r["absoluteDayStart"] = start;
  if (!end.is_null()) r["absoluteDayEnd"] = end;
  db_.table("temporalIndexes").put(r);
}

void expectFields(const Json& got, const Json& want) {
  for (auto it = want.begin(); it != want.end(); ++it) {
    // Each key of want is read as a JSON pointer, such as /summary/entryCount.
    const Json::json_pointer pointer(it.key());
    // An ASSERT here returns only from expectFields. A missing pointer skips the remaining keys
    // but not the rest of the calling test.
    ASSERT_TRUE(got.contains(pointer)) << it.key() << " missing in " << got.dump();
    EXPECT_EQ(got.at(pointer), it.value()) << it.key();
  }
}

}  // namespace lk::testing
