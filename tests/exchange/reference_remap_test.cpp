// The field-value rewriting of an import: entry references in their forms and modes, world dates and
// date ranges.
#include <gtest/gtest.h>

#include "core/exchange/reference_remap.h"

namespace lk::exchange {
namespace {

// Maps holds three old-id to new-id tables, for entries, calendar systems and calendar regimes;
// ids never added (e9, cs9, cr9) serve as the unknown ones.
struct Maps {
  IdMap entries, systems, regimes;
  Maps() {
    entries.add("e1", "entry_n1");
    entries.add("e2", "entry_n2");
    systems.add("cs1", "calendar_system_n1");
    regimes.add("cr1", "calendar_regime_n1");
  }
};

// A string is trimmed, including the ideographic space U+3000, and then looked up. An unknown
// value gives "" in single mode and an empty array in multiple mode. In an object, the id, entryId
// and value keys are rewritten where they resolve, and keys that fail stay as they were (refId e9)
// as long as one key resolves. An array keeps only what resolves, even in single mode.
TEST(ReferenceRemap, EntryReferencesInEveryForm) {
  const Maps m;
  const struct {
    const char* name;
    Json value;
    const char* mode;
    Json want;
  } cases[] = {
      {"string", "e1", "single", "entry_n1"},
      {"string trimmed", " e2\u3000", "single", "entry_n2"},
      {"unknown string, single", "e9", "single", ""},
      {"unknown string, multiple", "e9", "multiple", Json::array()},
      {"object by id", {{"id", "e1"}, {"title", "林雾"}}, "single", {{"id", "entry_n1"}, {"title", "林雾"}}},
      {"object by entryId and refId", {{"entryId", "e1"}, {"refId", "e9"}}, "single", {{"entryId", "entry_n1"}, {"refId", "e9"}}},
      {"object by value", {{"value", " e2 "}}, "single", {{"value", "entry_n2"}}},
      {"object resolving nothing", {{"id", "e9"}}, "single", ""},
      {"object resolving nothing, multiple", {{"id", 3}}, "multiple", Json::array()},
      {"array keeps what resolves", {"e1", "e9", {{"id", "e2"}}, 4, nullptr}, "single", {"entry_n1", {{"id", "entry_n2"}}}},
      {"array with nothing resolving", {"e9"}, "multiple", Json::array()},
      {"number", 5, "single", ""},
  };
  for (const auto& c : cases) {
    // SCOPED_TRACE puts the case name into any failure message, because all cases share one
    // EXPECT.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(remapImportedEntryRefValue(c.value, c.mode, m.entries), c.want);
  }
}

// Unlike entry references, unknown calendar ids are kept rather than dropped. A missing regime
// stays missing. A range remaps its own calendarSystemId and treats both ends as dates. A plain
// date given to the range function comes back unchanged, because its type is not world_date_range.
TEST(ReferenceRemap, WorldDatesAndRanges) {
  const Maps m;
  const Json date = {{"type", "world_date"}, {"calendarSystemId", "cs1"}, {"calendarRegimeId", "cr1"}, {"absoluteDay", "3"}};
  const Json mapped = {{"type", "world_date"}, {"calendarSystemId", "calendar_system_n1"}, {"calendarRegimeId", "calendar_regime_n1"}, {"absoluteDay", "3"}};
  const struct {
    const char* name;
    Json value;
    bool range;
    Json want;
  } cases[] = {
      {"date", date, false, mapped},
      {"date with unknown ids keeps them", {{"type", "world_date"}, {"calendarSystemId", "cs9"}, {"calendarRegimeId", "cr9"}}, false,
       {{"type", "world_date"}, {"calendarSystemId", "cs9"}, {"calendarRegimeId", "cr9"}}},
      {"date without regime", {{"type", "world_date"}, {"calendarSystemId", "cs1"}}, false, {{"type", "world_date"}, {"calendarSystemId", "calendar_system_n1"}}},
      {"not a date", {{"type", "other"}, {"calendarSystemId", "cs1"}}, false, {{"type", "other"}, {"calendarSystemId", "cs1"}}},
      {"text", "新历 3 年", false, "新历 3 年"},
      {"range", {{"type", "world_date_range"}, {"calendarSystemId", "cs1"}, {"start", date}, {"end", date}}, true,
       {{"type", "world_date_range"}, {"calendarSystemId", "calendar_system_n1"}, {"start", mapped}, {"end", mapped}}},
      {"range with odd ends", {{"type", "world_date_range"}, {"start", "x"}}, true, {{"type", "world_date_range"}, {"start", "x"}}},
      {"a date is no range", date, true, date},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The range flag picks which of the two functions the case runs through, so both share one
    // table of cases.
    EXPECT_EQ(c.range ? remapImportedWorldDateRangeValue(c.value, m.systems, m.regimes)
                      : remapImportedWorldDateValue(c.value, m.systems, m.regimes),
              c.want);
  }
}

// Each value is routed by the type of the field with the same key. a resolves in the default
// single mode. b is unknown in multiple mode, so it becomes []. c is text, so "e1" stays even
// though it is a known id. d is a worldDate whose null passes through. z has no field and is kept
// as it is.
TEST(ReferenceRemap, FieldValuesFollowTheModuleFields) {
  const Maps m;
  const Json fields = {{{"key", "a"}, {"type", "entryRef"}},
                       {{"key", "b"}, {"type", "entryRef"}, {"referenceMode", "multiple"}},
                       {{"key", "c"}, {"type", "text"}},
                       {{"key", "d"}, {"type", "worldDate"}}};
  const Json values = {{"a", "e1"}, {"b", "e9"}, {"c", "e1"}, {"d", nullptr}, {"z", "e2"}};
  EXPECT_EQ(remapImportedEntryFieldValues(values, fields, {m.entries, m.systems, m.regimes}),
            Json({{"a", "entry_n1"}, {"b", Json::array()}, {"c", "e1"}, {"d", nullptr}, {"z", "e2"}}));
  // An input that is not an object, whether null or a string, gives an empty object and not an
  // error.
  EXPECT_EQ(remapImportedEntryFieldValues(Json(), fields, {m.entries, m.systems, m.regimes}), Json::object());
  EXPECT_EQ(remapImportedEntryFieldValues("odd", fields, {m.entries, m.systems, m.regimes}), Json::object());
}

}  // namespace
}  // namespace lk::exchange
