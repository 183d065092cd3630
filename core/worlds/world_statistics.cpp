// The world statistics operation.
#include "core/worlds/world_statistics.h"

#include <unordered_map>
#include <unordered_set>

#include "core/common/core_error.h"
#include "core/common/log.h"
#include "core/store/entry_text_measure.h"
#include "core/store/module_repository.h"
#include "core/store/repository_support.h"
#include "core/text/json.h"
#include "core/time/absolute_day.h"
#include "core/worlds/module_visibility.h"
#include "core/worlds/statistics_report.h"

namespace lk::worlds {
namespace {

using store::detail::stringOf;

struct Measured {
  StatisticsEntry entry;
  bool hasStamp = false;
};

// Read through the covering [worldId+updatedAt] index: the entries of the world and their time stamps,
// without touching the documents.
std::unordered_map<std::string, std::optional<std::string>> entryStamps(store::Database& db, const std::string& worldId) {
  std::unordered_map<std::string, std::optional<std::string>> out;
  auto s = db.connection().prepare(
      "SELECT id, updatedAt, typeof(updatedAt) = 'text' FROM entries WHERE worldId = ?1");
  s.bind(1, worldId);
  while (s.step()) {
    out.emplace(std::string(s.text(0)), s.integer(2) != 0 ? std::optional<std::string>(s.text(1)) : std::nullopt);
  }
  return out;
}

std::vector<StatisticsEntry> readEntries(store::Database& db, const std::string& worldId,
                                         const std::unordered_set<std::string>& visibleModules) {
  auto stamps = entryStamps(db, worldId);
  std::vector<StatisticsEntry> out;
  out.reserve(stamps.size());
  {
    auto s = db.connection().prepare(
        "SELECT id, moduleId, title, updatedAt, textLength, described, updatedAt IS NOT NULL "
        "FROM entries__measure NOT INDEXED WHERE worldId = ?1");
    s.bind(1, worldId);
    while (s.step()) {
      const auto stamp = stamps.find(std::string(s.text(0)));
      if (stamp == stamps.end()) continue;
      // A measure is current while the entry keeps the time stamp it was taken at.
      const bool current = stamp->second ? s.integer(6) != 0 && s.text(3) == *stamp->second : s.integer(6) == 0;
      if (!current) continue;
      std::string moduleId(s.text(1));
      if (visibleModules.count(moduleId)) {
        StatisticsEntry e{stamp->first, std::move(moduleId), std::string(s.text(2)), stamp->second.value_or("")};
        e.textLength = s.integer(4);
        e.described = s.integer(5) != 0;
        out.push_back(std::move(e));
      }
      stamps.erase(stamp);
    }
  }
  // Entries without a current measure: written around the program (the sqlite3 shell) since the file
  // was opened.
  auto entries = db.table("entries");
  for (const auto& [id, stamp] : stamps) {
    const auto doc = entries.get(id);
    if (!doc || !doc->is_object()) continue;
    const std::string moduleId = stringOf(*doc, "moduleId");
    if (!visibleModules.count(moduleId)) continue;
    const auto m = store::measureEntryText(*doc);
    StatisticsEntry e{id, moduleId, stringOf(*doc, "title"), stamp.value_or("")};
    e.textLength = m.textLength;
    e.described = m.described;
    out.push_back(std::move(e));
  }
  return out;
}

// The report reads every relation and index row of the world: one pass over the table costs less than a
// table seek per row through the worldId index.
std::vector<StatisticsRelation> readRelations(store::Database& db, const std::string& worldId) {
  std::vector<StatisticsRelation> out;
  auto s = db.connection().prepare(
      "SELECT fromEntryId, toEntryId, CASE WHEN typeof(relationType) = 'text' THEN relationType END "
      "FROM relations NOT INDEXED WHERE worldId = ?1 AND typeof(fromEntryId) = 'text' AND typeof(toEntryId) = 'text'");
  s.bind(1, worldId);
  while (s.step()) out.push_back({std::string(s.text(0)), std::string(s.text(1)), std::string(s.text(2))});
  return out;
}

// The day columns of the index hold numbers made from any text (a blank reads as 0 there), so the days
// are read from the documents with the one day reader of the core; both in one extraction, which parses
// each document once.
std::vector<StatisticsIndexRow> readIndexRows(store::Database& db, const std::string& worldId) {
  std::vector<StatisticsIndexRow> out;
  auto s = db.connection().prepare(
      "SELECT entryId, json_extract(doc, '$.absoluteDayStart', '$.absoluteDayEnd') "
      "FROM temporalIndexes NOT INDEXED WHERE worldId = ?1 AND typeof(entryId) = 'text'");
  s.bind(1, worldId);
  while (s.step()) {
    std::optional<std::int64_t> day;
    if (const auto days = text::parseJson(s.text(1)); days && days->is_array() && days->size() == 2) {
      day = time::parseAbsoluteDay((*days)[0]);
      if (!day) day = time::parseAbsoluteDay((*days)[1]);
    }
    out.push_back({std::string(s.text(0)), day});
  }
  return out;
}

}  // namespace

Json worldStatistics(store::Store& store, const std::string& worldId) {
  store::Database* db = store.database();
  std::optional<Json> world = db ? db->table("worlds").get(worldId) : std::nullopt;
  if (!world) throw CoreError("WORLD_NOT_FOUND", "World " + worldId + " not found.");
  try {
    std::vector<StatisticsModule> modules;
    std::unordered_set<std::string> visible;
    for (const auto& m : filterVisibleModules(*world, store::ModuleRepository(store).listByWorld(worldId))) {
      const std::string id = stringOf(m, "id");
      if (id.empty() || !visible.insert(id).second) continue;
      modules.push_back({id, stringOf(m, "name"), toneOf(m)});
    }
    return buildStatisticsReport(modules, readEntries(*db, worldId, visible), readRelations(*db, worldId),
                                 readIndexRows(*db, worldId));
  } catch (const CoreError&) {
    throw;
  } catch (const std::exception& e) {
    log::warn("WorldStatistics", "Failed to build the statistics of world " + worldId + ": " + e.what());
    throw CoreError("WORKSPACE_LOAD_FAILED", e.what());
  }
}

}  // namespace lk::worlds
