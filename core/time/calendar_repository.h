// A world's calendars in the store: systems, their regimes, holidays, the default calendar made on
// first use, and the count of index rows that hold a regime in place.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::time {

// Rule errors of the calendar writes; the message is the Chinese text the page shows.
namespace calendarErrors {
inline constexpr const char* regimeInvalid = "CALENDAR_REGIME_INVALID";
inline constexpr const char* systemNotFound = "CALENDAR_SYSTEM_NOT_FOUND";
inline constexpr const char* regimeNotFound = "CALENDAR_REGIME_NOT_FOUND";
}  // namespace calendarErrors

// More holidays than any calendar holds; past it a holiday set is refused as a whole.
inline constexpr std::size_t kMaxHolidays = 2000;

struct CurrentCalendar {
  Json system;
  Json regime;
  bool created = false;  // the default calendar was made by this call
};

class CalendarRepository {
 public:
  explicit CalendarRepository(store::Store& store) : store_(store) {}

  // The world's systems: the default one first, then newest `updatedAt` first, ties by id.
  std::vector<Json> listSystemsByWorld(const std::string& worldId);
  std::optional<Json> getSystem(const std::string& id);
  // Regimes by numeric `effectiveFromDay` ascending (missing counts as 0), ties by id.
  std::vector<Json> listRegimesByWorld(const std::string& worldId);
  std::vector<Json> listRegimesBySystem(const std::string& systemId);
  std::optional<Json> getRegime(const std::string& id);
  // Holidays by `monthOrder`, `day`, then `name` in Chinese collation, ties by id.
  std::vector<Json> listHolidaysByWorld(const std::string& worldId);
  // The same, restricted to those with `showInTimeline` true.
  std::vector<Json> listTimelineHolidays(const std::string& worldId);
  // Index rows whose `calendarRegimeId` is the regime; 0 without a database.
  std::int64_t countTemporalReferences(const std::string& regimeId);

  // Replaces the world's whole holiday set in one transaction. Each holiday must be an object with an
  // id, carry the world's id (or none: it is given the world's), name a system of the world and, when
  // it names one, a regime of the world; at most kMaxHolidays. Errors: WORLD_NOT_FOUND,
  // CALENDAR_SYSTEM_NOT_FOUND, CALENDAR_REGIME_NOT_FOUND, INVALID_ARGUMENT, and "IndexedDB is not
  // available. Cannot save calendar holidays." without a database. Returns the stored list, ordered.
  std::vector<Json> saveHolidays(const std::string& worldId, const Json& holidays);
  // Stores the system unchanged. WORLD_NOT_FOUND when its world is missing; INVALID_ARGUMENT when
  // its id is taken by another world's system.
  Json upsertSystem(const Json& system);
  // Checks the regime (CALENDAR_REGIME_INVALID with the messages joined by line breaks), then stores
  // it. WORLD_NOT_FOUND, CALENDAR_SYSTEM_NOT_FOUND when its system is not one of its world's,
  // INVALID_ARGUMENT when its id is another world's regime.
  Json upsertRegime(const Json& regime);

  // The world's current system and regime: the default system (else the first), its first active
  // regime by start (else its last). When there is none, a default system and regime are created.
  // Find and create run in one immediate transaction, so parallel first calls make one calendar.
  // WORLD_NOT_FOUND when the world is missing and a calendar would be created.
  CurrentCalendar ensureDefaultCalendar(const std::string& worldId);

 private:
  store::Store& store_;
};

// The same reads inside a caller's transaction.
namespace calendarStore {
std::vector<Json> systemsOfWorld(store::Database& db, const std::string& worldId);
std::vector<Json> regimesOfWorld(store::Database& db, const std::string& worldId);
std::vector<Json> regimesOfSystem(store::Database& db, const std::string& systemId);
std::int64_t referencesOf(store::Database& db, const std::string& regimeId);
// The stored system, which must belong to the world: CALENDAR_SYSTEM_NOT_FOUND otherwise.
Json requireSystem(store::Database& db, const std::string& systemId, const std::string& worldId);
// The stored regime, which must belong to the world: CALENDAR_REGIME_NOT_FOUND otherwise.
Json requireRegime(store::Database& db, const std::string& regimeId, const std::string& worldId);
// Refuses (INVALID_ARGUMENT) a record whose id is stored in that table under another world.
void refuseForeignId(store::Database& db, const char* table, const Json& record, const std::string& worldId);
// Throws CALENDAR_REGIME_INVALID unless the regime record passes checkRegime; the messages are
// joined by the separator.
void requireValidRegime(const Json& regime, const std::string& separator);
// The system and regime of the current calendar, created when missing; inside the caller's transaction.
CurrentCalendar currentCalendar(store::Database& db, const std::string& worldId);
}  // namespace calendarStore

}  // namespace lk::time
