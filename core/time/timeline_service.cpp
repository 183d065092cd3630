// The timeline page's stored side: one read of the world's material, then the pure view.
#include "core/time/timeline_service.h"

#include "core/store/references.h"
#include "core/store/repository_support.h"
#include "core/time/calendar_repository.h"
#include "core/time/era_repository.h"
#include "core/time/temporal_index.h"
#include "core/worlds/module_visibility.h"

namespace lk::time {

TimelineSource TimelineService::loadSource(const std::string& worldId, bool rebuild) {
  store::Database& db = store::detail::writable(store_, "read timeline");
  {
    const bool exists = db.table("worlds").exists(worldId);
    if (!exists) throw CoreError(codes::worldNotFound, "World not found.");
  }
  CalendarRepository calendars(store_);
  const CurrentCalendar current = calendars.ensureDefaultCalendar(worldId);
  if (rebuild) TemporalIndexRepository(store_).rebuildForWorld(worldId);
  return db.transaction([&] {
    const Json world = *db.table("worlds").get(worldId);
    const auto modules = worlds::filterVisibleModules(world, db.table("modules").where("worldId", worldId));
    const auto entries = db.table("entries").where("worldId", worldId);
    const std::string systemId = store::detail::stringOf(current.system, "id");
    auto regimes = systemId.empty() ? std::vector<Json>{} : calendarStore::regimesOfSystem(db, systemId);
    auto rows = TemporalIndexRepository(store_).listByWorld(worldId);
    return makeTimelineSource(worldId, std::move(rows), entries, modules, calendars.listTimelineHolidays(worldId),
                              EraRepository(store_).listByWorld(worldId), regimes, current.regime,
                              current.system.is_object() && !systemId.empty());
  });
}

Json TimelineService::view(const std::string& worldId, const Json& stateJson, const Json& action, bool rebuild) {
  const TimelineSource source = loadSource(worldId, rebuild);
  TimelineState state = readTimelineState(stateJson);
  Json notice;
  if (!action.is_null()) notice = applyTimelineAction(source, state, action);
  return {{"view", buildTimelineView(source, state)}, {"notice", notice}};
}

Json TimelineService::chronicle(const std::string& worldId, const Json& state, const std::string& localDate) {
  return buildChronicleDocument(loadSource(worldId, false), readTimelineState(state), localDate);
}

}  // namespace lk::time
