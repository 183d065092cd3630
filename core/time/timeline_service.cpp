// The timeline page's stored side: one read of the world's material, then the pure view.
#include "core/time/timeline_service.h"

#include <sqlite3.h>

#include <mutex>

#include "core/store/references.h"
#include "core/store/repository_support.h"
#include "core/time/calendar_repository.h"
#include "core/time/era_repository.h"
#include "core/time/temporal_index.h"
#include "core/worlds/module_visibility.h"

namespace lk::time {
namespace {

// The last source read, with what identifies the database state it was read from: the connection and
// its count of changed rows, which grows with every write through it (the store's only writer).
struct CachedSource {
  // The handle is only compared for identity and is never dereferenced.
  const void* connection = nullptr;
  std::string worldId;
  // Starts at −1, which no real change count equals.
  sqlite3_int64 changes = -1;
  std::shared_ptr<const TimelineSource> source;
};
// Guards the one cache that every service instance shares.
std::mutex cacheMutex;
CachedSource cache;

}  // namespace

// Checks the world exists and ensures a default calendar before the transaction, since the current
// system and regime feed the source. All reads then happen in one transaction, so the material
// comes from one consistent state.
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
    // Without a system id there are no regimes to read.
    auto regimes = systemId.empty() ? std::vector<Json>{} : calendarStore::regimesOfSystem(db, systemId);
    auto rows = TemporalIndexRepository(store_).listByWorld(worldId);
    return makeTimelineSource(worldId, std::move(rows), entries, modules, calendars.listTimelineHolidays(worldId),
                              EraRepository(store_).listByWorld(worldId), regimes, current.regime,
                              current.system.is_object() && !systemId.empty());
  });
}

// A cache hit needs the same connection, world and change count; a rebuild always reloads. The
// change count is taken after the load, so writes made by the load itself do not cause a miss on
// the next call.
std::shared_ptr<const TimelineSource> TimelineService::source(const std::string& worldId, bool rebuild) {
  store::Database& db = store::detail::writable(store_, "read timeline");
  sqlite3* handle = db.connection().handle();
  if (!rebuild) {
    std::lock_guard lock(cacheMutex);
    if (cache.source && cache.connection == handle && cache.worldId == worldId &&
        cache.changes == sqlite3_total_changes64(handle))
      return cache.source;
  }
  // The load runs outside the lock, so concurrent callers may each load, and the last one stored
  // wins.
  auto fresh = std::make_shared<const TimelineSource>(loadSource(worldId, rebuild));
  std::lock_guard lock(cacheMutex);
  cache = {handle, worldId, sqlite3_total_changes64(handle), fresh};
  return fresh;
}

Json TimelineService::view(const std::string& worldId, const Json& stateJson, const Json& action, bool rebuild) {
  TimelineState state = readTimelineState(stateJson);
  const auto src = source(worldId, rebuild);
  Json notice;
  // The action may change the state before the view is built and returns a notice. Without an
  // action the notice stays null.
  if (!action.is_null()) notice = applyTimelineAction(*src, state, action);
  return {{"view", buildTimelineView(*src, state)}, {"notice", notice}};
}

Json TimelineService::chronicle(const std::string& worldId, const Json& state, const std::string& localDate) {
  // Never rebuilds, and uses the cached source when it is still current.
  return buildChronicleDocument(*source(worldId, false), readTimelineState(state), localDate);
}

}  // namespace lk::time
