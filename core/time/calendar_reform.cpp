// Calendar reform in one transaction.
#include "core/time/calendar_reform.h"

#include "core/common/core_error.h"
#include "core/common/input_bounds.h"
#include "core/store/references.h"
#include "core/store/repository_support.h"
#include "core/text/js_string.h"
#include "core/time/absolute_day.h"
#include "core/time/calendar_regime.h"
#include "core/time/calendar_repository.h"
#include "core/time/date_conversion.h"

namespace lk::time {
namespace {

constexpr const char* kTag = "CalendarReform";
constexpr const char* kPendingPrefix = "calendar_regime_pending";

using store::detail::stringOf;

// Each field gets a fresh id from the clock. Only reformDate is a timeline field with the
// primary_time role, and that is the key the reform entry's date and index row use.
Json reformFields(const store::Clock& clock) {
  return Json::array({
      {{"id", clock.newId("field")}, {"key", "reformDate"}, {"label", "改制日期"}, {"type", "worldDate"},
       {"required", false}, {"order", 1}, {"timeline", true}, {"calendarRole", "primary_time"}},
      {{"id", clock.newId("field")}, {"key", "authority"}, {"label", "执行机构"}, {"type", "text"}, {"required", false},
       {"order", 2}},
      {{"id", clock.newId("field")}, {"key", "changeNote"}, {"label", "改制说明"}, {"type", "textarea"},
       {"required", false}, {"order", 3}},
  });
}

double largestSortOrder(store::Database& db, const char* table, const std::string& worldId) {
  auto s = db.connection().prepare(std::string("SELECT max(json_extract(doc, '$.sortOrder')) FROM ") + table +
                                   " WHERE worldId = ?1 AND json_type(doc, '$.sortOrder') IN ('integer', 'real')");
  s.bind(1, worldId);
  return s.step() && !s.isNull(0) ? s.real(0) : 0.0;
}

// The world's reform module, or a new one; the flag says whether it was made here.
std::pair<Json, bool> reformModule(store::Database& db, const std::string& worldId, const std::string& now) {
  // When several modules share the reform name, the one with the lowest sortOrder wins (a missing
  // sortOrder counts as 0), with ties broken by id.
  auto s = db.connection().prepare(
      "SELECT doc FROM modules WHERE worldId = ?1 AND name = ?2 ORDER BY coalesce(json_extract(doc, '$.sortOrder'), 0), id "
      "LIMIT 1");
  s.bind(1, worldId).bind(2, kReformModuleName);
  if (s.step()) return {Json::parse(s.text(0)), false};
  // A new module goes 1000 past the largest sortOrder. For example, a largest value of 3000 places
  // it at 4000.
  Json module = {{"id", db.newId("module")},
                 {"worldId", worldId},
                 {"name", kReformModuleName},
                 {"description", "系统生成的历法制度变化记录。"},
                 {"colorTone", "event"},
                 {"isSystem", false},
                 {"sortOrder", store::detail::positionJson(largestSortOrder(db, "modules", worldId) + 1000)},
                 {"capabilities", {{"timeline", true}, {"calendarBindable", true}}},
                 {"fields", reformFields(db.clock())},
                 {"createdAt", now},
                 {"updatedAt", now}};
  // A failed add is rethrown as CALENDAR_REFORM_MODULE_FAILED, with the original message appended
  // after a space.
  try {
    db.table("modules").add(module);
  } catch (const std::exception& e) {
    throw CoreError("CALENDAR_REFORM_MODULE_FAILED", std::string("无法创建历法改制模块。") + " " + e.what());
  }
  return {std::move(module), true};
}

// Blank titles and summaries count as not given, so the generated default text is used instead.
std::optional<std::string> given(const std::optional<std::string>& text) {
  if (!text || text::isBlank(*text)) return std::nullopt;
  return text;
}

}  // namespace

// The next-regime, title-length and summary-length checks run before any transaction is opened.
ReformResult createReformIn(store::Database& db, const ReformRequest& request) {
  if (!request.nextRegime.is_object()) throw CoreError(codes::invalidArgument, "The next regime must be an object.");
  if (request.reformTitle) requireTextWithin(*request.reformTitle, kMaxLabelLength, "reformTitle");
  if (request.reformSummary) requireTextWithin(*request.reformSummary, kMaxDescriptionLength, "reformSummary");
  const auto start = request.nextRegime.find("effectiveFromDay");
  // A missing, null or "" start stays at day 0. Only a present value goes through
  // parseAbsoluteDay, and a failure there is refused below.
  std::optional<std::int64_t> parsed = 0;
  if (start != request.nextRegime.end() && !start->is_null() && !(start->is_string() && start->get_ref<const std::string&>().empty())) {
    parsed = parseAbsoluteDay(*start);
  }
  if (!parsed) throw CoreError(codes::invalidArgument, "The next regime's effectiveFromDay is not a whole day.");
  const std::int64_t day = *parsed;
  // The source ends at day − 1, so refusing day ≤ −kMaxSafeDay keeps that end at or above
  // −kMaxSafeDay.
  if (day <= -kMaxSafeDay) throw CoreError(codes::invalidArgument, "The next regime starts too early.");

  return db.transaction([&] {
    store::detail::requireWorld(db, request.worldId);
    ReformResult out;
    out.system = calendarStore::requireSystem(db, request.calendarSystemId, request.worldId);
    const Json source = calendarStore::requireRegime(db, request.sourceRegimeId, request.worldId);
    // A regime of the world that belongs to another system is refused with the same not-found
    // error as a missing one.
    if (stringOf(source, "calendarSystemId") != request.calendarSystemId) {
      throw CoreError(calendarErrors::regimeNotFound, "没有找到当前制度，无法创建改制。");
    }
    const std::string now = db.now();

    // For example, with D = 1000 the retired copy ends at day 999. Its start is not compared with
    // this end.
    out.retiredRegime = source;
    out.retiredRegime["status"] = "retired";
    out.retiredRegime["effectiveToDay"] = absoluteDayText(day - 1);
    out.retiredRegime["updatedAt"] = now;

    Json next = request.nextRegime;
    const std::string nextId = stringOf(next, "id");
    // Keeping the source's id would store the new regime over the one just retired.
    if (nextId.empty() || nextId.rfind(kPendingPrefix, 0) == 0 || nextId == request.sourceRegimeId) {
      next["id"] = db.newId("calendar_regime");
    }
    // Whatever the draft says, the next regime is made active, open-ended, without a reform link
    // yet, and bound to the requested system and world.
    next["status"] = "active";
    next.erase("effectiveToDay");
    next.erase("reformEventId");
    next["calendarSystemId"] = request.calendarSystemId;
    next["worldId"] = request.worldId;
    next["updatedAt"] = now;
    // A draft that already carries createdAt keeps it. Only a missing or empty one is stamped with
    // now.
    if (stringOf(next, "createdAt").empty()) next["createdAt"] = now;
    // Validation runs after the forced fields are set, so it checks the record exactly as it will
    // be stored. Messages are joined by line breaks.
    calendarStore::requireValidRegime(next, "\n");
    // An id kept from the draft that already belongs to another world's regime is refused before
    // anything is written.
    calendarStore::refuseForeignId(db, "calendarRegimes", next, request.worldId);

    out.system["updatedAt"] = now;
    db.table("calendarSystems").put(out.system);
    db.table("calendarRegimes").put(out.retiredRegime);
    db.table("calendarRegimes").put(next);

    auto [module, created] = reformModule(db, request.worldId, now);
    out.module = std::move(module);
    out.moduleCreated = created;

    // The reform date is expressed in the new regime. Year, optional month order, day and display
    // text all come from converting D under it.
    const DateParts parts = fromAbsoluteDay(readRegime(next, RegimeReading::Lenient), day);
    Json date = {{"type", "world_date"},
                 {"calendarSystemId", request.calendarSystemId},
                 {"calendarRegimeId", stringOf(next, "id")},
                 {"absoluteDay", absoluteDayText(day)},
                 {"year", parts.year}};
    if (parts.monthOrder) date["monthOrder"] = *parts.monthOrder;
    date["day"] = parts.day;
    date["displaySnapshot"] = parts.displayText;
    date["precision"] = "exact_day";
    date["confidence"] = "confirmed";
    date["inputMode"] = "calendar_date";

    const std::string sourceName = stringOf(source, "name");
    const std::string nextName = stringOf(next, "name");
    const std::string moduleId = stringOf(out.module, "id");
    // The default title is "<new name>启用". The default summary names the date, the system, and
    // both regime names.
    out.entry = {{"id", db.newId("entry")},
                 {"worldId", request.worldId},
                 {"moduleId", moduleId},
                 {"title", given(request.reformTitle).value_or(nextName + "启用")},
                 {"summary", given(request.reformSummary)
                                 .value_or(parts.displayText + "，" + stringOf(out.system, "name") + "由“" + sourceName +
                                           "”改制为“" + nextName + "”。")},
                 {"notes", ""},
                 {"tags", Json::array({kReformModuleName})},
                 {"fieldValues",
                  {{"reformDate", date}, {"authority", ""}, {"changeNote", sourceName + " → " + nextName}}},
                 {"timelineImportance", "none"},
                 {"timelineHighlighted", false},
                 {"roleHighlighted", false},
                 {"eraIds", Json::array()},
                 {"sortOrder", store::detail::positionJson(largestSortOrder(db, "entries", request.worldId) + 1000)},
                 {"createdAt", now},
                 {"updatedAt", now}};
    db.table("entries").add(out.entry);

    // The index row spans exactly one day, with start and end both D.
    const std::string dayText = absoluteDayText(day);
    const Json row = {{"id", db.newId("temporal_index")},
                      {"worldId", request.worldId},
                      {"entryId", stringOf(out.entry, "id")},
                      {"moduleId", moduleId},
                      {"fieldKey", "reformDate"},
                      {"fieldLabel", "改制日期"},
                      {"calendarSystemId", request.calendarSystemId},
                      {"calendarRegimeId", stringOf(next, "id")},
                      {"displaySnapshot", parts.displayText},
                      {"rangeType", "fixed"},
                      {"absoluteDayStart", dayText},
                      {"absoluteDayEnd", dayText},
                      {"precision", "exact_day"},
                      {"confidence", "confirmed"},
                      {"isApproximate", false},
                      {"isPrimaryTime", true},
                      {"createdAt", now},
                      {"updatedAt", now}};
    db.table("temporalIndexes").add(row);

    // The entry id exists only now, so the new regime is written a second time with reformEventId.
    // This second put replaces the version stored above within the same transaction.
    next["reformEventId"] = stringOf(out.entry, "id");
    db.table("calendarRegimes").put(next);
    out.regime = std::move(next);
    return out;
  });
}

// store::detail::writable supplies the database or fails. logged wraps the whole reform, so any
// failure inside the transaction surfaces through it.
ReformResult createReform(store::Store& store, const ReformRequest& request) {
  store::Database& db = store::detail::writable(store, "create calendar reform");
  return store::detail::logged(kTag, "Failed to create calendar reform:", [&] { return createReformIn(db, request); });
}

}  // namespace lk::time
