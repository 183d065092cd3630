// The rules that turn an entry's dated field values into index rows, as a table of cases: which fields
// count, the days of dates and ranges, precision and confidence with their fallbacks, and the flags.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "core/time/temporal_index.h"
#include "core/time/temporal_index_rows.h"
#include "time/calendar_store_fixture.h"

namespace lk::testing {
namespace {

using F = CalendarStoreTest;

// range builds a world_date_range value. A null start or end leaves that side out entirely, which
// is how open ranges are made. Members in extra are written last, so they override the defaults,
// for example rangeType.
Json range(const Json& start, const Json& end, Json extra = Json::object()) {
  Json r = {{"type", "world_date_range"}, {"calendarSystemId", "calendar_system_x"}, {"rangeType", "fixed"}};
  if (!start.is_null()) r["start"] = start;
  if (!end.is_null()) r["end"] = end;
  for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = it.value();
  return r;
}

// Each case: the module's fields, the entry's values, and for each produced row the members it must
// have (a null member must be absent).
struct Case {
  std::string name;
  Json fields;
  Json values;
  // want holds one object per expected row. Only the members it lists are compared, in
  // produced-row order, and a row count that differs fails the case.
  Json want;
};

// exact is day "120" with the fixture's default precision exact_day and confidence confirmed, as
// the first case's expectations show.
std::vector<Case> cases() {
  const Json exact = F::dateValue("120");
  // Across the cases, a row is approximate unless its precision is exact_day and its confidence is
  // confirmed. A range is also approximate when its two sides' precisions differ. A date missing
  // precision or confidence leaves those members absent, while a range falls back to unknown and
  // estimated.
  return {
      {"an exact confirmed date is one fixed row on its day, not approximate",
       Json::array({F::dateField("at")}), {{"at", exact}},
       Json::array({{{"fieldKey", "at"}, {"fieldLabel", "at标签"}, {"rangeType", "fixed"}, {"absoluteDayStart", "120"},
                     {"absoluteDayEnd", "120"}, {"precision", "exact_day"}, {"confidence", "confirmed"},
                     {"isApproximate", false}, {"isPrimaryTime", true}, {"displaySnapshot", "某日"},
                     {"calendarRegimeId", "calendar_regime_x"}, {"calendarSystemId", "calendar_system_x"}}})},
      {"an estimated date is approximate", Json::array({F::dateField("at")}),
       {{"at", F::dateValue("-5", "exact_day", "estimated")}},
       Json::array({{{"absoluteDayStart", "-5"}, {"confidence", "estimated"}, {"isApproximate", true}}})},
      {"a date known to the year is approximate", Json::array({F::dateField("at")}),
       {{"at", F::dateValue("7", "year", "confirmed")}},
       Json::array({{{"precision", "year"}, {"isApproximate", true}}})},
      {"a date without precision or confidence keeps them absent and is approximate",
       Json::array({F::dateField("at")}), {{"at", F::dateValue("7", "", "")}},
       Json::array({{{"precision", nullptr}, {"confidence", nullptr}, {"isApproximate", true}}})},
      {"a numeric day is stored as its decimal text", Json::array({F::dateField("at")}), {{"at", F::dateValue(-360)}},
       Json::array({{{"absoluteDayStart", "-360"}, {"absoluteDayEnd", "-360"}}})},
      {"a fractional day leaves the row undated", Json::array({F::dateField("at")}), {{"at", F::dateValue(12.5)}},
       Json::array({{{"absoluteDayStart", nullptr}, {"absoluteDayEnd", nullptr}, {"fieldKey", "at"}}})},
      {"a fractional day as text leaves the row undated", Json::array({F::dateField("at")}),
       {{"at", F::dateValue("12.5")}}, Json::array({{{"absoluteDayStart", nullptr}}})},
      {"a day that is no number leaves the row undated", Json::array({F::dateField("at")}),
       {{"at", F::dateValue("NaN")}}, Json::array({{{"absoluteDayStart", nullptr}}})},
      {"a hidden field gives nothing", Json::array({F::dateField("at", {{"timelineDisplay", "hidden"}})}),
       {{"at", exact}}, Json::array()},
      {"a field off the timeline gives nothing", Json::array({F::dateField("at", {{"timeline", false}})}),
       {{"at", exact}}, Json::array()},
      {"a text field gives nothing", Json::array({{{"key", "at"}, {"type", "text"}}}), {{"at", exact}}, Json::array()},
      {"a date field holding a range gives nothing", Json::array({F::dateField("at")}),
       {{"at", range(exact, exact)}}, Json::array()},
      {"a range field holding a date gives nothing", Json::array({F::rangeField("at")}), {{"at", exact}},
       Json::array()},
      {"a missing value gives nothing", Json::array({F::dateField("at")}), {{"other", exact}}, Json::array()},
      {"a range whose end lies before its start is stored smaller to larger", Json::array({F::rangeField("p")}),
       {{"p", range(F::dateValue("20"), F::dateValue("-360"))}},
       Json::array({{{"absoluteDayStart", "-360"}, {"absoluteDayEnd", "20"}, {"rangeType", "fixed"},
                     {"startPrecision", "exact_day"}, {"endPrecision", "exact_day"}, {"precision", "exact_day"},
                     {"confidence", "confirmed"}, {"isApproximate", false}}})},
      {"an open-ended range keeps the missing side missing", Json::array({F::rangeField("p")}),
       {{"p", range(F::dateValue("30"), nullptr, {{"rangeType", "open_end"}})}},
       Json::array({{{"absoluteDayStart", "30"}, {"absoluteDayEnd", nullptr}, {"rangeType", "open_end"},
                     {"endPrecision", nullptr}, {"calendarRegimeId", "calendar_regime_x"}}})},
      {"a range with only its end takes the end's day and regime", Json::array({F::rangeField("p")}),
       {{"p", range(nullptr, F::dateValue("44"), {{"rangeType", "open_start"}})}},
       Json::array({{{"absoluteDayStart", nullptr}, {"absoluteDayEnd", "44"}, {"precision", "exact_day"},
                     {"calendarRegimeId", "calendar_regime_x"}}})},
      {"the range's side settings come before its dates'", Json::array({F::rangeField("p")}),
       {{"p", range(F::dateValue("1"), F::dateValue("2"),
                    {{"startPrecision", "month"}, {"startConfidence", "legendary"}})}},
       Json::array({{{"startPrecision", "month"}, {"endPrecision", "exact_day"}, {"precision", "month"},
                     {"startConfidence", "legendary"}, {"confidence", "legendary"}, {"isApproximate", true}}})},
      {"side precisions that differ make a confirmed exact range approximate", Json::array({F::rangeField("p")}),
       {{"p", range(F::dateValue("1"), F::dateValue("2", "year", "confirmed"))}},
       Json::array({{{"precision", "exact_day"}, {"confidence", "confirmed"}, {"endPrecision", "year"},
                     {"isApproximate", true}}})},
      {"a range without any precision or confidence falls back to unknown and estimated",
       Json::array({F::rangeField("p")}), {{"p", range(F::dateValue("1", "", ""), F::dateValue("2", "", ""))}},
       Json::array({{{"precision", "unknown"}, {"confidence", "estimated"}, {"startPrecision", nullptr},
                     {"isApproximate", true}}})},
      {"a range with a fractional side keeps only the whole side", Json::array({F::rangeField("p")}),
       {{"p", range(F::dateValue(1.5), F::dateValue("9"))}},
       Json::array({{{"absoluteDayStart", nullptr}, {"absoluteDayEnd", "9"}}})},
      {"without timeline flags only the first produced row is primary",
       Json::array({F::dateField("a"), F::dateField("b"), F::rangeField("c")}),
       {{"a", exact}, {"b", exact}, {"c", range(exact, exact)}},
       Json::array({{{"fieldKey", "a"}, {"isPrimaryTime", true}},
                    {{"fieldKey", "b"}, {"isPrimaryTime", false}},
                    {{"fieldKey", "c"}, {"isPrimaryTime", false}}})},
      {"a first field without a value leaves primary to the first row produced",
       Json::array({F::dateField("a"), F::dateField("b"), F::dateField("c")}), {{"b", exact}, {"c", exact}},
       Json::array({{{"fieldKey", "b"}, {"isPrimaryTime", true}}, {{"fieldKey", "c"}, {"isPrimaryTime", false}}})},
      {"a field with the primary_time role is primary even when not first",
       Json::array({F::dateField("a"), F::dateField("b", {{"calendarRole", "primary_time"}})}),
       {{"a", exact}, {"b", exact}},
       Json::array({{{"fieldKey", "a"}, {"isPrimaryTime", true}}, {{"fieldKey", "b"}, {"isPrimaryTime", true}}})},
      {"fields with timeline true are all primary",
       Json::array({F::dateField("a", {{"timeline", true}}), F::dateField("b", {{"timeline", true}})}),
       {{"a", exact}, {"b", exact}},
       Json::array({{{"fieldKey", "a"}, {"isPrimaryTime", true}}, {{"fieldKey", "b"}, {"isPrimaryTime", true}}})},
      {"rows follow the module's field order, not the values' order",
       Json::array({F::dateField("z"), F::dateField("a")}), {{"a", F::dateValue("1")}, {"z", F::dateValue("2")}},
       Json::array({{{"fieldKey", "z"}, {"absoluteDayStart", "2"}}, {{"fieldKey", "a"}, {"absoluteDayStart", "1"}}})},
  };
}

// Each case gets a fresh context. previous is empty, so every row takes a generated id; the
// counter runs across cases, but its values are not checked here.
TEST(TemporalIndexRules, RowsFollowTheFieldSettingsAndTheValues) {
  int ids = 0;
  const std::map<std::string, std::string> previous;
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.name);
    // The fifth member is the month name resolver, here none. The sixth is the map of earlier row
    // ids by field key, and the last is the generator for new ids.
    time::IndexRowContext context{"world_1", "module_1", "entry_1", "2026-03-01T10:00:00.000Z", nullptr, &previous,
                                  [&] { return "temporal_index_" + std::to_string(++ids); }};
    const auto rows = time::buildIndexRows(context, c.fields, c.values);
    ASSERT_EQ(rows.size(), c.want.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE("row " + std::to_string(i));
      EXPECT_EQ(rows[i]["worldId"], "world_1");
      EXPECT_EQ(rows[i]["entryId"], "entry_1");
      EXPECT_EQ(rows[i]["moduleId"], "module_1");
      EXPECT_EQ(rows[i]["createdAt"], "2026-03-01T10:00:00.000Z");
      // A row built now has updatedAt equal to createdAt, both the context's time.
      EXPECT_EQ(rows[i]["updatedAt"], rows[i]["createdAt"]);
      for (auto it = c.want[i].begin(); it != c.want[i].end(); ++it) {
        // A null in want means the member must be absent from the row, not present as JSON null.
        if (it.value().is_null()) {
          EXPECT_FALSE(rows[i].contains(it.key())) << it.key() << " = " << rows[i][it.key()];
        } else {
          // value with a null default makes a missing member compare as null, so a member that is
          // wanted but absent fails.
          EXPECT_EQ(rows[i].value(it.key(), Json()), it.value()) << it.key();
        }
      }
    }
  }
}

// previous maps field keys to earlier row ids. "a" reuses its old id, while "gone" has no field
// and its id goes unused. "b" has no entry, so it takes the first generated id, "new_1".
TEST(TemporalIndexRules, ARowForAFieldTheEntryHadKeepsItsIdAndANewFieldGetsAFreshOne) {
  const std::map<std::string, std::string> previous = {{"a", "temporal_index_old_a"}, {"gone", "temporal_index_old_g"}};
  int fresh = 0;
  time::IndexRowContext context{"w", "m", "e", "t", nullptr, &previous, [&] { return "new_" + std::to_string(++fresh); }};
  const auto rows = time::buildIndexRows(context, Json::array({F::dateField("a"), F::dateField("b")}),
                                         {{"a", F::dateValue("1")}, {"b", F::dateValue("2")}});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["id"], "temporal_index_old_a");
  EXPECT_EQ(rows[1]["id"], "new_1");
}

// The resolver knows one regime whose month orders 1 and 2 are named 霜月 and 雪月.
TEST(TemporalIndexRules, ARangeIsShownWithTheMonthNamesOfItsRegime) {
  time::Regime r;
  r.id = "calendar_regime_x";
  r.months = {{1, "霜月", 30}, {2, "雪月", 30}};
  r.weekdayCount = 7;
  const auto resolver = time::createMonthNameResolver({r});
  // Known to the month, a side is shown by year and month name (an exact day shows its stored text).
  Json start = F::dateValue("0", "month");
  // The start is year 3, month order 2, so it should show 雪月. The end is year 4, month order 1, so
  // it should show 霜月.
  start.merge_patch({{"year", 3}, {"monthOrder", 2}, {"day", 5}});
  Json end = F::dateValue("40", "month");
  end.merge_patch({{"year", 4}, {"monthOrder", 1}, {"day", 1}});
  // No earlier ids are given, so the id generator is called; it returns a constant because ids are
  // not checked here.
  time::IndexRowContext context{"w", "m", "e", "t", &resolver, nullptr, [] { return std::string("id"); }};
  const auto rows = time::buildIndexRows(context, Json::array({F::rangeField("p")}), {{"p", range(start, end)}});
  ASSERT_EQ(rows.size(), 1u);
  const std::string shown = rows[0]["displaySnapshot"];
  // Only the presence of each month name is checked, not the snapshot's full wording.
  EXPECT_NE(shown.find("雪月"), std::string::npos) << shown;
  EXPECT_NE(shown.find("霜月"), std::string::npos) << shown;
}

// This resolver is built from raw JSON regime records. The list includes a string that is not a
// regime, and building from the list must not throw.
TEST(MonthNameResolver, NamesTheMonthUnderTheValuesOwnRegime) {
  const Json regimes = Json::array({
      {{"id", "r_old"}, {"months", Json::array({{{"order", 1}, {"name", "旧一月"}, {"days", 30}},
                                                {{"order", 2}, {"name", "旧二月"}, {"days", 30}}})}},
      {{"id", "r_new"}, {"months", Json::array({{{"order", 1}, {"name", "新一月"}, {"days", 36}}})}},
      "not a regime",
  });
  const auto resolve = time::TemporalIndexRepository::createMonthNameResolver(regimes);
  struct Row {
    std::string name;
    Json value;
    std::optional<std::string> want;
  };
  // A name is found only when the value's own calendarRegimeId names a known regime and its
  // monthOrder is a whole number that regime has; every other case gives nullopt.
  const std::vector<Row> rows = {
      {"month of the old regime", {{"calendarRegimeId", "r_old"}, {"monthOrder", 2}}, "旧二月"},
      {"same order under the new regime", {{"calendarRegimeId", "r_new"}, {"monthOrder", 1}}, "新一月"},
      {"an order the regime lacks", {{"calendarRegimeId", "r_new"}, {"monthOrder", 2}}, std::nullopt},
      {"an unknown regime", {{"calendarRegimeId", "r_none"}, {"monthOrder", 1}}, std::nullopt},
      {"no regime id", {{"monthOrder", 1}}, std::nullopt},
      {"a fractional order", {{"calendarRegimeId", "r_old"}, {"monthOrder", 1.5}}, std::nullopt},
      {"not a value", Json("x"), std::nullopt},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(resolve(r.value), r.want);
  }
}

}  // namespace
}  // namespace lk::testing
