// The timeline builder's hand-built world.
#include "time/timeline_fixture.h"

namespace lk::testing {

// Sets up one calendar regime and two field-less modules. The regime has twelve 30-day months,
// seven weekday names and no leap rule. Entries, rows, holidays and eras start empty and are
// filled only by the helpers below.
TimelineWorld::TimelineWorld() {
  Json months = Json::array();
  // Months are ordered 1 through 12 at 30 days each, so a year is 360 days, the same arithmetic
  // W::day uses in the header.
  for (int i = 1; i <= 12; ++i) months.push_back({{"order", i}, {"name", "第" + std::to_string(i) + "月"}, {"days", 30}});
  // "regime_1" is the id every dated row names in calendarRegimeId; reformYear is 0, so year 0 is
  // where this calendar's numbering turns.
  regime = {{"id", "regime_1"}, {"name", "旧历"}, {"effectiveFromDay", "0"}, {"reformYear", 0},
            {"months", months}, {"weekdays", Json::array({"一", "二", "三", "四", "五", "六", "日"})},
            {"leapRule", {{"type", "none"}}}};
  // The two modules differ only in id, name and colorTone; tests pass "m_person" as moduleId to
  // place a record in the second one.
  modules = {{{"id", "m_event"}, {"name", "事件"}, {"colorTone", "event"}, {"fields", Json::array()}},
             {{"id", "m_person"}, {"name", "人物"}, {"colorTone", "character"}, {"fields", Json::array()}}};
}

// Shared by point, range and undated. It builds and stores the entry record and returns its id,
// which each caller turns into the row id "row_<entryId>".
std::string TimelineWorld::addEntry(const std::string& title, const std::string& importance, Json extra,
                                    const std::string& moduleId) {
  // Pre-increment makes the first id "entry_1"; since next_ only grows, ids never repeat within
  // one world.
  const std::string id = "entry_" + std::to_string(++next_);
  Json e = {{"id", id}, {"worldId", "w"}, {"moduleId", moduleId}, {"title", title}, {"summary", ""}};
  // "none" leaves timelineImportance absent instead of storing the word.
  if (importance != "none") e["timelineImportance"] = importance;
  // extra is applied last as a JSON merge patch, so it can override defaults such as summary or
  // add eraIds, and a null value in it removes that key.
  e.merge_patch(extra);
  entries.push_back(e);
  return id;
}

// Returns the row id, not the entry id, because the view reports records by row id in list items,
// selectedId and neighbours.
std::string TimelineWorld::point(const std::string& title, std::int64_t d, const std::string& importance, Json extra,
                                 const std::string& moduleId) {
  const std::string entryId = addEntry(title, importance, std::move(extra), moduleId);
  const std::string id = "row_" + entryId;
  // Start and end are the same day, written as decimal strings; exact_day precision and confirmed
  // confidence make this a dated point.
  rows.push_back({{"id", id}, {"entryId", entryId}, {"moduleId", moduleId}, {"fieldKey", "when"},
                  {"fieldLabel", "发生时间"}, {"absoluteDayStart", std::to_string(d)},
                  {"absoluteDayEnd", std::to_string(d)}, {"precision", "exact_day"}, {"confidence", "confirmed"},
                  {"rangeType", "fixed"}, {"calendarRegimeId", "regime_1"}});
  return id;
}

// Always files the entry under "m_event" with field key "span"; from and to are stored as given,
// with no check of their order.
std::string TimelineWorld::range(const std::string& title, std::int64_t from, std::int64_t to,
                                 const std::string& importance, Json extra) {
  const std::string entryId = addEntry(title, importance, std::move(extra), "m_event");
  const std::string id = "row_" + entryId;
  rows.push_back({{"id", id}, {"entryId", entryId}, {"moduleId", "m_event"}, {"fieldKey", "span"},
                  {"fieldLabel", "持续时间"}, {"absoluteDayStart", std::to_string(from)},
                  {"absoluteDayEnd", std::to_string(to)}, {"precision", "exact_day"}, {"confidence", "confirmed"},
                  {"rangeType", "fixed"}, {"calendarRegimeId", "regime_1"}});
  return id;
}

// The entry gets no importance here, though extra may still set timelineImportance.
std::string TimelineWorld::undated(const std::string& title, const std::string& snapshot, Json extra) {
  const std::string entryId = addEntry(title, "none", std::move(extra), "m_event");
  const std::string id = "row_" + entryId;
  // No absoluteDay fields and no calendarRegimeId: only a display snapshot with unknown precision
  // and estimated confidence, which is what leaves the row undated.
  rows.push_back({{"id", id}, {"entryId", entryId}, {"moduleId", "m_event"}, {"fieldKey", "when"},
                  {"fieldLabel", "发生时间"}, {"displaySnapshot", snapshot}, {"precision", "unknown"},
                  {"confidence", "estimated"}, {"rangeType", "fixed"}});
  return id;
}

// Eras are stored directly with no entry behind them; an empty description is omitted from the
// record.
void TimelineWorld::era(const std::string& id, const std::string& name, std::int64_t from, std::int64_t to,
                        double sortOrder, const std::string& description) {
  Json e = {{"id", id}, {"worldId", "w"}, {"name", name}, {"absoluteDayStart", std::to_string(from)},
            {"absoluteDayEnd", std::to_string(to)}, {"sortOrder", sortOrder}};
  if (!description.empty()) e["description"] = description;
  eras.push_back(e);
}

time::TimelineSource TimelineWorld::source() const {
  // Hands every current vector to makeTimelineSource for world "w", with the single regime passed
  // both as the regime list and on its own; call it after all records are added.
  return time::makeTimelineSource("w", rows, entries, modules, holidays, eras, {regime}, regime, true);
}

}  // namespace lk::testing
