// Reading absolute days and regime records: strict for what users send, lenient for what is stored.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/time/calendar_engine.h"

namespace lk::testing {
namespace {

using namespace lk::time;

// Text must be an optional sign followed by decimal digits. Numbers must be integers or whole
// floats. Either way the value must lie within ±kMaxSafeDay, which is 9007199254740991. Anything
// else gives nullopt.
TEST(ParseAbsoluteDay, OneRuleForEveryCaller) {
  struct Case {
    const char* name;
    Json input;
    std::optional<std::int64_t> want;
  };
  // Leading zeros are accepted ("007" gives 7). "9007199254740992" is one past the limit and is
  // refused, and the 30-digit string is refused rather than wrapped. " 12" is refused because
  // white space is not allowed, and "1e3" is refused although its value is whole.
  const Case cases[] = {
      {"digits", "360", 360},
      {"negative", "-1442", -1442},
      {"plus sign", "+7", 7},
      {"zero", "0", 0},
      {"leading zeros", "007", 7},
      {"integer number", 12, 12},
      {"whole float", 12.0, 12},
      {"largest safe", "9007199254740991", kMaxSafeDay},
      {"smallest safe", "-9007199254740991", -kMaxSafeDay},
      {"one past safe", "9007199254740992", std::nullopt},
      {"number past safe", Json(9007199254740992LL), std::nullopt},
      {"huge unsigned", Json(18446744073709551615ULL), std::nullopt},
      {"many digits", "123456789012345678901234567890", std::nullopt},
      {"empty", "", std::nullopt},
      {"sign only", "-", std::nullopt},
      {"fraction text", "1.5", std::nullopt},
      {"fraction number", 1.5, std::nullopt},
      {"exponent", "1e3", std::nullopt},
      {"white space", " 12", std::nullopt},
      {"text", "abc", std::nullopt},
      {"null", Json(), std::nullopt},
      {"boolean", true, std::nullopt},
      {"object", Json::object(), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parseAbsoluteDay(c.input), c.want);
  }
}

// The record reads the same under both readings. Its start is given as text "-360", its
// empty-string end means no end, and the second month's days are the whole float 91.0.
Json validRecord() {
  return Json::parse(R"({
    "id": "calendar_regime_1", "worldId": "w", "name": "默认制度", "effectiveFromDay": "-360",
    "effectiveToDay": "", "reformYear": -1,
    "months": [{"id": "m1", "order": 1, "name": "春", "days": 90}, {"id": "m2", "order": 2, "name": "秋", "days": 91.0}],
    "weekdays": [{"id": "d1", "order": 1, "name": "晨日"}],
    "leapRule": {"type": "interval", "every": 4, "addDays": 1, "dayName": "补日", "position": "year_end"},
    "status": "active"
  })");
}

TEST(ReadRegime, ReadsARecord) {
  // Strict and Lenient must produce the same regime from a record whose values are all well
  // formed.
  for (auto reading : {RegimeReading::Strict, RegimeReading::Lenient}) {
    const Regime r = readRegime(validRecord(), reading);
    EXPECT_EQ(r.id, "calendar_regime_1");
    EXPECT_EQ(r.name, "默认制度");
    EXPECT_EQ(r.effectiveFromDay, -360);
    // The empty-string end is read as absent, not as day 0.
    EXPECT_FALSE(r.effectiveToDay);
    EXPECT_EQ(r.reformYear, -1);
    ASSERT_EQ(r.months.size(), 2u);
    EXPECT_EQ(r.months[1].days, 91);
    // weekdayCount is the number of weekday entries; the record has one.
    EXPECT_EQ(r.weekdayCount, 1u);
    EXPECT_TRUE(r.leapRule.interval);
    EXPECT_EQ(r.leapRule.every, 4);
    EXPECT_EQ(r.leapRule.dayName, "补日");
  }
}

// Strict throws a CoreError with code INVALID_ARGUMENT and a message naming the member's path. Day
// members accept digit text, but reformYear, month order and days, and the leap values must be
// JSON numbers, so "3" and "1" as text are refused.
TEST(ReadRegime, StrictRefusesWhatIsNotAWholeNumber) {
  struct Case {
    const char* name;
    const char* pointer;
    Json value;
    const char* message;
  };
  const Case cases[] = {
      {"start not digits", "/effectiveFromDay", "abc",
       "effectiveFromDay must be a whole number of days (digits with an optional sign) within ±9007199254740991."},
      {"start fractional", "/effectiveFromDay", "1.5",
       "effectiveFromDay must be a whole number of days (digits with an optional sign) within ±9007199254740991."},
      {"end fractional number", "/effectiveToDay", 3.25,
       "effectiveToDay must be a whole number of days (digits with an optional sign) within ±9007199254740991."},
      {"reform year fractional", "/reformYear", 1.5, "reformYear must be a whole number within ±9007199254740991."},
      {"reform year as text", "/reformYear", "3", "reformYear must be a whole number within ±9007199254740991."},
      {"month days fractional", "/months/1/days", 30.5, "months[1].days must be a whole number within ±9007199254740991."},
      {"month order as text", "/months/0/order", "1", "months[0].order must be a whole number within ±9007199254740991."},
      {"leap step fractional", "/leapRule/every", 0.5, "leapRule.every must be a whole number within ±9007199254740991."},
      {"added days beyond range", "/leapRule/addDays", 1e300,
       "leapRule.addDays must be a whole number within ±9007199254740991."},
      {"months not a list", "/months", "12", "months must be a list."},
      {"month not an object", "/months/0", 5, "months[0] must be an object."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json record = validRecord();
    // The JSON pointer overwrites exactly one member of a fresh record, so each case's failure
    // comes from that member alone.
    record[Json::json_pointer(c.pointer)] = c.value;
    try {
      readRegime(record, RegimeReading::Strict);
      // Reaching this line means the strict reading did not throw.
      ADD_FAILURE() << "accepted";
    } catch (const CoreError& e) {
      EXPECT_EQ(e.code(), "INVALID_ARGUMENT");
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// Lenient turns each bad value into an absent one. An unreadable start and reform year become 0,
// and the optional members become empty.
TEST(ReadRegime, LenientReadsBadValuesAsAbsent) {
  Json record = validRecord();
  record["effectiveFromDay"] = "abc";
  record["effectiveToDay"] = "12.5";
  record["reformYear"] = "x";
  record["months"][1]["days"] = 30.5;
  record["leapRule"]["every"] = "4";
  const Regime r = readRegime(record, RegimeReading::Lenient);
  EXPECT_EQ(r.effectiveFromDay, 0);
  EXPECT_FALSE(r.effectiveToDay);
  EXPECT_EQ(r.reformYear, 0);
  EXPECT_FALSE(r.months[1].days);
  // The leap step "4" is text, which is not a whole number for this member, so it is read as
  // absent.
  EXPECT_FALSE(r.leapRule.every);
  // The absent values then surface as the regime checks' own messages.
  EXPECT_EQ(checkRegime(r).messages,
            (std::vector<std::string>{"月份名称不能为空，且月份天数必须大于 0。", "闰年固定间隔必须大于 0。"}));
}

// Missing members are not reading errors under Strict; they surface later as the checks' messages.
// A leap rule of type interval with no step or added days gives both leap messages.
TEST(ReadRegime, AbsentValuesPassTheStrictReading) {
  const Json record = {{"name", ""}, {"leapRule", {{"type", "interval"}}}};
  const Regime r = readRegime(record, RegimeReading::Strict);
  EXPECT_EQ(checkRegime(r).messages,
            (std::vector<std::string>{"制度名称不能为空。", "至少需要 1 个月份。", "一周至少需要 1 天。",
                                      "闰年固定间隔必须大于 0。", "闰年增加天数必须大于 0。"}));
  // A record that is not an object throws even under the lenient reading.
  EXPECT_THROW(readRegime(Json::array(), RegimeReading::Lenient), CoreError);
}

// checkRegimeRecord reads strictly and then checks. A blank name comes back as a message, while a
// fractional leap value throws instead of becoming a message.
TEST(ReadRegime, RecordsOnTheirWayIntoStorage) {
  EXPECT_TRUE(checkRegimeRecord(validRecord()).valid);
  Json blank = validRecord();
  blank["name"] = "  ";
  EXPECT_EQ(checkRegimeRecord(blank).messages, std::vector<std::string>{"制度名称不能为空。"});
  Json fractional = validRecord();
  fractional["leapRule"]["addDays"] = 0.25;
  EXPECT_THROW(checkRegimeRecord(fractional), CoreError);
}

}  // namespace
}  // namespace lk::testing
