// The calendar repository over the store.
#include "core/time/calendar_repository.h"

#include <algorithm>

#include "core/common/core_error.h"
#include "core/common/input_bounds.h"
#include "core/store/references.h"
#include "core/store/repository_support.h"
#include "core/text/collation.h"
#include "core/time/absolute_day.h"
#include "core/time/default_calendar.h"
#include "core/time/regime_checks.h"

namespace lk::time {
namespace {

constexpr const char* kTag = "CalendarRepository";
// Far beyond any calendar; a longer list is refused before it is checked month by month.
constexpr std::size_t kMaxMonths = 1000;
// Bounds the weekday list the same way as the month list, before any per-entry check.
constexpr std::size_t kMaxWeekdays = 1000;

using store::detail::stringOf;

// Runs a query with one bound parameter (?1) and collects the first column of every row.
std::vector<std::string> texts(store::Database& db, const std::string& sqlText, const std::string& arg) {
  auto s = db.connection().prepare(sqlText);
  s.bind(1, arg);
  std::vector<std::string> out;
  while (s.step()) out.emplace_back(s.text(0));
  return out;
}

// A whole number of a holiday (month order, day); anything else sorts as 0.
double numberOf(const Json& record, const char* field) {
  // A missing or non-numeric month order or day reads as 0, so such holidays sort before all
  // numbered ones.
  const auto it = record.find(field);
  return it != record.end() && it->is_number() ? it->get<double>() : 0.0;
}

// Orders holidays by month order, then day, then name by compareZh, then id, so equal dates still
// get a fixed order.
void sortHolidays(std::vector<Json>& holidays) {
  std::stable_sort(holidays.begin(), holidays.end(), [](const Json& a, const Json& b) {
    if (numberOf(a, "monthOrder") != numberOf(b, "monthOrder")) return numberOf(a, "monthOrder") < numberOf(b, "monthOrder");
    if (numberOf(a, "day") != numberOf(b, "day")) return numberOf(a, "day") < numberOf(b, "day");
    const int byName = text::compareZh(stringOf(a, "name"), stringOf(b, "name"));
    if (byName != 0) return byName < 0;
    return stringOf(a, "id") < stringOf(b, "id");
  });
}

// The SQL ORDER BY id only gives a starting order. The stable sort that follows decides the final
// order.
std::vector<Json> holidaysOf(store::Database& db, const std::string& worldId) {
  auto out = store::detail::parseAll(texts(db, "SELECT doc FROM calendarHolidays WHERE worldId = ?1 ORDER BY id", worldId));
  sortHolidays(out);
  return out;
}

// Without a database, fn is not called and the fallback is returned. The read goes through readOr
// with the same fallback.
template <typename T, typename F>
T read(store::Store& store, const std::string& what, T fallback, F&& fn) {
  return store::detail::readOr<T>(kTag, what, fallback, [&] {
    store::Database* db = store.database();
    return db == nullptr ? fallback : fn(*db);
  });
}

// An object without a non-empty id is refused before any write.
void requireId(const Json& record, const char* what) {
  if (!record.is_object()) throw CoreError(codes::invalidArgument, std::string("A ") + what + " must be an object.");
  if (stringOf(record, "id").empty()) throw CoreError(codes::invalidArgument, std::string("A ") + what + " needs an id.");
}

// Checks length limits on the name, description and month names, and the count limits on months
// and weekdays. Non-object months are skipped here and left to checkRegimeRecord.
void boundRegime(const Json& regime) {
  requireTextWithin(stringOf(regime, "name"), kMaxLabelLength, "name");
  requireTextWithin(stringOf(regime, "description"), kMaxDescriptionLength, "description");
  const auto months = regime.find("months");
  if (months != regime.end() && months->is_array()) {
    requireCountWithin(months->size(), kMaxMonths, "months");
    for (const auto& m : *months) {
      if (m.is_object()) requireTextWithin(stringOf(m, "name"), kMaxLabelLength, "month name");
    }
  }
  const auto weekdays = regime.find("weekdays");
  if (weekdays != regime.end() && weekdays->is_array()) requireCountWithin(weekdays->size(), kMaxWeekdays, "weekdays");
}

}  // namespace

namespace calendarStore {

// Lists the world's systems with the default system first, then by newest updatedAt, then by id.
std::vector<Json> systemsOfWorld(store::Database& db, const std::string& worldId) {
  return store::detail::parseAll(texts(
      db, "SELECT doc FROM calendarSystems WHERE worldId = ?1 ORDER BY (isDefault IS 1) DESC, updatedAt DESC, id", worldId));
}

// The shadow column holds the start as a number, so "-360" comes before "20".
std::vector<Json> regimesOfWorld(store::Database& db, const std::string& worldId) {
  return store::detail::parseAll(
      texts(db, "SELECT doc FROM calendarRegimes WHERE worldId = ?1 ORDER BY coalesce(effectiveFromDay, 0), id", worldId));
}

// Uses the same order as the world listing, so within a system the last regime is the one with the
// latest start.
std::vector<Json> regimesOfSystem(store::Database& db, const std::string& systemId) {
  return store::detail::parseAll(texts(
      db, "SELECT doc FROM calendarRegimes WHERE calendarSystemId = ?1 ORDER BY coalesce(effectiveFromDay, 0), id",
      systemId));
}

// Counts the temporal index rows whose calendarRegimeId names this regime.
std::int64_t referencesOf(store::Database& db, const std::string& regimeId) {
  // The regime's world narrows the scan to that world's rows; an unknown regime is looked for everywhere.
  const auto regime = db.table("calendarRegimes").get(regimeId);
  const std::string worldId = regime ? stringOf(*regime, "worldId") : std::string();
  auto s = db.connection().prepare(
      worldId.empty() ? "SELECT count(*) FROM temporalIndexes WHERE json_extract(doc, '$.calendarRegimeId') = ?1"
                      : "SELECT count(*) FROM temporalIndexes WHERE worldId = ?2 AND "
                        "json_extract(doc, '$.calendarRegimeId') = ?1");
  s.bind(1, regimeId);
  if (!worldId.empty()) s.bind(2, worldId);
  return s.step() ? s.integer(0) : 0;
}

// An empty id skips the lookup. A system of another world fails with the same error as a missing
// one, so ids of other worlds are not revealed.
Json requireSystem(store::Database& db, const std::string& systemId, const std::string& worldId) {
  auto system = systemId.empty() ? std::nullopt : db.table("calendarSystems").get(systemId);
  if (!system || stringOf(*system, "worldId") != worldId) {
    throw CoreError(calendarErrors::systemNotFound, "没有找到这个世界的历法体系。");
  }
  return *system;
}

// This message is the reform page's text, and callers such as saveHolidays throw it unchanged.
Json requireRegime(store::Database& db, const std::string& regimeId, const std::string& worldId) {
  auto regime = regimeId.empty() ? std::nullopt : db.table("calendarRegimes").get(regimeId);
  if (!regime || stringOf(*regime, "worldId") != worldId) {
    throw CoreError(calendarErrors::regimeNotFound, "没有找到当前制度，无法创建改制。");
  }
  return *regime;
}

// Only an id already stored under a different world is refused. A new id passes, and so does an id
// stored in the same world.
void refuseForeignId(store::Database& db, const char* table, const Json& record, const std::string& worldId) {
  const auto stored = db.table(table).get(stringOf(record, "id"));
  if (stored && stringOf(*stored, "worldId") != worldId) {
    throw CoreError(codes::invalidArgument, "The id " + stringOf(record, "id") + " belongs to another world.");
  }
}

// Bounds violations throw their own errors before any regime check runs. Check messages are joined
// with separator, so {"a","b"} with "\n" gives "a\nb".
void requireValidRegime(const Json& regime, const std::string& separator) {
  boundRegime(regime);
  const CheckResult check = checkRegimeRecord(regime);
  if (check.valid) return;
  std::string joined;
  for (const auto& m : check.messages) joined += (joined.empty() ? "" : separator) + m;
  throw CoreError(calendarErrors::regimeInvalid, joined);
}

// Picks the first listed system and, among its regimes, the first active one or else the last. If
// there is no system, or the first system has no regimes, a new default system and regime are
// added next to what exists. Callers run this inside a transaction so the two adds land together.
CurrentCalendar currentCalendar(store::Database& db, const std::string& worldId) {
  const auto systems = systemsOfWorld(db, worldId);
  if (!systems.empty()) {
    // The listing puts the default system first, so the first one is the choice either way.
    const Json& system = systems.front();
    const auto regimes = regimesOfSystem(db, stringOf(system, "id"));
    if (!regimes.empty()) {
      const auto active =
          std::find_if(regimes.begin(), regimes.end(), [](const Json& r) { return stringOf(r, "status") == "active"; });
      return {system, active != regimes.end() ? *active : regimes.back(), false};
    }
  }
  // The world must exist before anything is created, so an unknown world gets no calendar.
  store::detail::requireWorld(db, worldId);
  const std::string now = db.now();
  Json system = makeDefaultSystem(worldId, now, db.clock());
  DefaultRegimeShape shape;
  shape.worldId = worldId;
  shape.calendarSystemId = stringOf(system, "id");
  shape.now = now;
  Json regime = makeDefaultRegime(shape, db.clock());
  db.table("calendarSystems").add(system);
  db.table("calendarRegimes").add(regime);
  return {std::move(system), std::move(regime), true};
}

}  // namespace calendarStore

std::vector<Json> CalendarRepository::listSystemsByWorld(const std::string& worldId) {
  return read<std::vector<Json>>(store_, "Failed to list calendar systems for world " + worldId + ":", {},
                                 [&](store::Database& db) { return calendarStore::systemsOfWorld(db, worldId); });
}

std::optional<Json> CalendarRepository::getSystem(const std::string& id) {
  return read<std::optional<Json>>(store_, "Failed to get calendar system " + id + ":", std::nullopt,
                                   [&](store::Database& db) { return db.table("calendarSystems").get(id); });
}

std::vector<Json> CalendarRepository::listRegimesByWorld(const std::string& worldId) {
  return read<std::vector<Json>>(store_, "Failed to list calendar regimes for world " + worldId + ":", {},
                                 [&](store::Database& db) { return calendarStore::regimesOfWorld(db, worldId); });
}

std::vector<Json> CalendarRepository::listRegimesBySystem(const std::string& systemId) {
  return read<std::vector<Json>>(store_, "Failed to list calendar regimes for system " + systemId + ":", {},
                                 [&](store::Database& db) { return calendarStore::regimesOfSystem(db, systemId); });
}

std::optional<Json> CalendarRepository::getRegime(const std::string& id) {
  return read<std::optional<Json>>(store_, "Failed to get calendar regime " + id + ":", std::nullopt,
                                   [&](store::Database& db) { return db.table("calendarRegimes").get(id); });
}

std::vector<Json> CalendarRepository::listHolidaysByWorld(const std::string& worldId) {
  return read<std::vector<Json>>(store_, "Failed to list calendar holidays for world " + worldId + ":", {},
                                 [&](store::Database& db) { return holidaysOf(db, worldId); });
}

// A holiday is kept only when showInTimeline is the JSON value true. A missing flag, or any other
// value, hides it from the timeline.
std::vector<Json> CalendarRepository::listTimelineHolidays(const std::string& worldId) {
  auto all = listHolidaysByWorld(worldId);
  std::erase_if(all, [](const Json& h) { return h.value("showInTimeline", Json()) != true; });
  return all;
}

std::int64_t CalendarRepository::countTemporalReferences(const std::string& regimeId) {
  return read<std::int64_t>(store_, "Failed to count temporal references of regime " + regimeId + ":", 0,
                            [&](store::Database& db) { return calendarStore::referencesOf(db, regimeId); });
}

// The list shape and size are checked before the database is touched. The world's old set is
// removed first and each new holiday is then added, all in one transaction, so one bad holiday
// leaves the old set in place.
std::vector<Json> CalendarRepository::saveHolidays(const std::string& worldId, const Json& holidays) {
  if (!holidays.is_array()) throw CoreError(codes::invalidArgument, "The holidays must be a list.");
  requireCountWithin(holidays.size(), kMaxHolidays, "holidays");
  store::Database& db = store::detail::writable(store_, "save calendar holidays");
  return store::detail::logged(kTag, "Failed to save calendar holidays:", [&] {
    return db.transaction([&] {
      store::detail::requireWorld(db, worldId);
      auto table = db.table("calendarHolidays");
      table.removeWhere({{"worldId", worldId}});
      for (Json h : holidays) {
        requireId(h, "holiday");
        // A holiday without worldId takes the target world's id. The loop works on copies, so the
        // caller's list is not changed.
        if (!h.contains("worldId")) h["worldId"] = worldId;
        if (stringOf(h, "worldId") != worldId) throw CoreError(codes::invalidArgument, "A holiday belongs to another world.");
        requireTextWithin(stringOf(h, "name"), kMaxLabelLength, "name");
        requireTextWithin(stringOf(h, "description"), kMaxDescriptionLength, "description");
        // Every holiday needs a system of this world. A regime is checked only when one is named.
        calendarStore::requireSystem(db, stringOf(h, "calendarSystemId"), worldId);
        if (!stringOf(h, "calendarRegimeId").empty()) {
          calendarStore::requireRegime(db, stringOf(h, "calendarRegimeId"), worldId);
        }
        // An id already taken by another world's holiday fails here and rolls the whole set back.
        table.add(h);
      }
      // Returns the stored set in holiday order, not in the order it was sent.
      return holidaysOf(db, worldId);
    });
  });
}

// The id and text limits are checked outside the transaction. The system's world is read from the
// record itself, and put replaces any stored system with the same id.
Json CalendarRepository::upsertSystem(const Json& system) {
  requireId(system, "calendar system");
  requireTextWithin(stringOf(system, "name"), kMaxLabelLength, "name");
  requireTextWithin(stringOf(system, "description"), kMaxDescriptionLength, "description");
  store::Database& db = store::detail::writable(store_, "save calendar system");
  return store::detail::logged(kTag, "Failed to save calendar system:", [&] {
    return db.transaction([&] {
      const std::string worldId = stringOf(system, "worldId");
      store::detail::requireWorld(db, worldId);
      calendarStore::refuseForeignId(db, "calendarSystems", system, worldId);
      db.table("calendarSystems").put(system);
      return system;
    });
  });
}

// The regime is validated before the database is opened. Inside the transaction its world must
// exist and its named system must be that world's.
Json CalendarRepository::upsertRegime(const Json& regime) {
  requireId(regime, "calendar regime");
  calendarStore::requireValidRegime(regime, "\n");
  store::Database& db = store::detail::writable(store_, "save calendar regime");
  return store::detail::logged(kTag, "Failed to save calendar regime:", [&] {
    return db.transaction([&] {
      const std::string worldId = stringOf(regime, "worldId");
      store::detail::requireWorld(db, worldId);
      calendarStore::requireSystem(db, stringOf(regime, "calendarSystemId"), worldId);
      calendarStore::refuseForeignId(db, "calendarRegimes", regime, worldId);
      db.table("calendarRegimes").put(regime);
      return regime;
    });
  });
}

// Needs a writable database even when the calendar already exists, because currentCalendar may
// create the default one within this transaction.
CurrentCalendar CalendarRepository::ensureDefaultCalendar(const std::string& worldId) {
  store::Database& db = store::detail::writable(store_, "save calendar system");
  return store::detail::logged(kTag, "Failed to ensure the default calendar of world " + worldId + ":",
                               [&] { return db.transaction([&] { return calendarStore::currentCalendar(db, worldId); }); });
}

}  // namespace lk::time
