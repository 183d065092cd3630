// A small world for the timeline builder: a 12 × 30-day calendar from year 0, modules, entries and
// their index rows built by hand, so each test states exactly which records the view sees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/text/json.h"
#include "core/time/timeline_view.h"

namespace lk::testing {

class TimelineWorld {
 public:
  TimelineWorld();

  // Day of year / month / day under the 12 × 30 calendar (year 0 starts on day 0).
  static std::int64_t day(std::int64_t year, int month, int dayOfMonth) {
    return year * 360 + (month - 1) * 30 + (dayOfMonth - 1);
  }

  // An entry of module "m_event" (or the given one) with a point row on the day; returns its row id.
  std::string point(const std::string& title, std::int64_t day, const std::string& importance = "none",
                    Json extra = Json::object(), const std::string& moduleId = "m_event");
  // An entry with a range row from one day to the other.
  std::string range(const std::string& title, std::int64_t from, std::int64_t to, const std::string& importance = "none",
                    Json extra = Json::object());
  // An entry with an undated row (precision unknown).
  std::string undated(const std::string& title, const std::string& snapshot, Json extra = Json::object());
  void era(const std::string& id, const std::string& name, std::int64_t from, std::int64_t to, double sortOrder,
           const std::string& description = "");
  void holiday(Json holiday) { holidays.push_back(std::move(holiday)); }

  time::TimelineSource source() const;

  Json regime;
  std::vector<Json> rows, entries, modules, holidays, eras;

 private:
  std::string addEntry(const std::string& title, const std::string& importance, Json extra, const std::string& moduleId);
  int next_ = 0;
};

}  // namespace lk::testing
