// The world statistics operation.
#include "core/worlds/world_statistics.h"

#include <unordered_set>

#include "core/common/core_error.h"
#include "core/common/log.h"
#include "core/store/entry_text_measure.h"
#include "core/store/module_repository.h"
#include "core/store/repository_support.h"
#include "core/time/absolute_day.h"
#include "core/worlds/module_visibility.h"
#include "core/worlds/statistics_report.h"

namespace lk::worlds {
namespace {

using store::detail::stringOf;

std::vector<StatisticsEntry> readEntries(store::Database& db, const std::string& worldId,
                                         const std::unordered_set<std::string>& visibleModules) {
  std::vector<StatisticsEntry> out;
  std::vector<std::size_t> unmeasured;
  {
    // Only string columns count as titles and time stamps, as the documents' own readers take them.
    auto s = db.connection().prepare(
        "SELECT e.id, e.moduleId, CASE WHEN typeof(e.title) = 'text' THEN e.title END, "
        "CASE WHEN typeof(e.updatedAt) = 'text' THEN e.updatedAt END, m.textLength, m.described, "
        "m.id IS NOT NULL AND m.updatedAt IS e.updatedAt AND m.worldId IS e.worldId "
        "FROM entries AS e LEFT JOIN entries__textMeasure AS m ON m.id = e.id "
        "WHERE e.worldId = ?1 AND typeof(e.moduleId) = 'text'");
    s.bind(1, worldId);
    while (s.step()) {
      std::string moduleId(s.text(1));
      if (!visibleModules.count(moduleId)) continue;
      StatisticsEntry e{std::string(s.text(0)), std::move(moduleId), std::string(s.text(2)), std::string(s.text(3))};
      if (s.integer(6) != 0) {
        e.textLength = s.integer(4);
        e.described = s.integer(5) != 0;
      } else {
        unmeasured.push_back(out.size());
      }
      out.push_back(std::move(e));
    }
  }
  // Entries written around the program (the sqlite3 shell) since the file was opened.
  auto entries = db.table("entries");
  for (const std::size_t i : unmeasured) {
    if (const auto doc = entries.get(out[i].id)) {
      const auto m = store::measureEntryText(*doc);
      out[i].textLength = m.textLength;
      out[i].described = m.described;
    }
  }
  return out;
}

std::vector<StatisticsRelation> readRelations(store::Database& db, const std::string& worldId) {
  std::vector<StatisticsRelation> out;
  auto s = db.connection().prepare(
      "SELECT fromEntryId, toEntryId, CASE WHEN typeof(relationType) = 'text' THEN relationType END "
      "FROM relations WHERE worldId = ?1 AND typeof(fromEntryId) = 'text' AND typeof(toEntryId) = 'text'");
  s.bind(1, worldId);
  while (s.step()) out.push_back({std::string(s.text(0)), std::string(s.text(1)), std::string(s.text(2))});
  return out;
}

// The day columns of the index hold numbers made from any text (a blank reads as 0 there), so the days
// are read from the documents with the one day reader of the core.
std::optional<std::int64_t> dayOf(const store::sql::Statement& s, int typeColumn) {
  const std::string_view type = s.text(typeColumn);
  if (type == "text") return time::parseAbsoluteDayText(s.text(typeColumn + 1));
  if (type == "integer") return time::parseAbsoluteDay(Json(s.integer(typeColumn + 1)));
  if (type == "real") return time::parseAbsoluteDay(Json(s.real(typeColumn + 1)));
  return std::nullopt;
}

std::vector<StatisticsIndexRow> readIndexRows(store::Database& db, const std::string& worldId) {
  std::vector<StatisticsIndexRow> out;
  auto s = db.connection().prepare(
      "SELECT entryId, json_type(doc, '$.absoluteDayStart'), json_extract(doc, '$.absoluteDayStart'), "
      "json_type(doc, '$.absoluteDayEnd'), json_extract(doc, '$.absoluteDayEnd') "
      "FROM temporalIndexes WHERE worldId = ?1 AND typeof(entryId) = 'text'");
  s.bind(1, worldId);
  while (s.step()) {
    std::optional<std::int64_t> day = dayOf(s, 1);
    if (!day) day = dayOf(s, 3);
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
