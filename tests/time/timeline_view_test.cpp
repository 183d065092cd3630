// The timeline's view builder against small hand-built worlds: ranges and zoom, lanes and clusters,
// declutter, ticks, density, era bands and filters, holidays, selection, and the chronicle text.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "core/common/core_error.h"

#include "core/time/timeline_view.h"
#include "time/timeline_fixture.h"

namespace lk::testing {
namespace {

using time::buildTimelineView;
using time::readTimelineState;
using W = TimelineWorld;

// Parses the state through readTimelineState before building, so tests get the same defaults and
// clamping that the server applies.
Json view(const TimelineWorld& w, Json state = Json::object()) {
  return buildTimelineView(w.source(), readTimelineState(state));
}

// Width of the visible window in years, since visibleRange min and max are year positions; -10 and
// 10 give 20.
double span(const Json& v) { return v["visibleRange"]["max"].get<double>() - v["visibleRange"]["min"].get<double>(); }

// Sums bars over all lanes; records drawn by a cluster add nothing here.
std::size_t barCount(const Json& v) {
  std::size_t n = 0;
  for (const Json& lane : v["lanes"]) n += lane["bars"].size();
  return n;
}

// With no dated rows and no holidays the base range is -10 … 10, symmetric about reform year 0,
// and the empty panel says nothing is dated yet.
TEST(TimelineView, AWorldWithoutDatedMaterialShowsTenYearsAroundTheReformYearAndTheEmptyPanel) {
  const Json v = view(TimelineWorld());
  EXPECT_EQ(v["baseRange"], Json({{"min", -10.0}, {"max", 10.0}}));
  EXPECT_EQ(v["visibleRange"]["label"], "前10年 — 10年");
  EXPECT_EQ(v["emptyPanel"]["title"], "暂无可显示的时间条目");
  EXPECT_EQ(v["emptyPanel"]["text"],
            "还没有任何条目写入世界日期，也没有可显示的历法节日。请先在模块中添加时间字段，或在历法中添加节日。");
  EXPECT_EQ(v["heading"], "前10年 — 10年 · 缩放 1.0x · 自动密度 · 全部模块");
}

// Records at years 3 and 97 widen to 0 and 100, then ten years more each side, giving -10 … 110.
TEST(TimelineView, BaseRangeIsAlignedToTensAndZoomDividesItsSpan) {
  TimelineWorld w;
  w.point("立国", W::day(3, 1, 1));
  w.point("迁都", W::day(97, 1, 1));
  const Json whole = view(w);
  EXPECT_EQ(whole["baseRange"], Json({{"min", -10.0}, {"max", 110.0}}));
  // At zoom 1.6 the 120-year range shows 120 / 1.6 = 75 years centred on 50, so the window starts
  // at 50 − 37.5 = 12.5.
  const Json zoomed = view(w, {{"zoom", 1.6}});
  EXPECT_NEAR(span(zoomed), 75, 1e-9);
  EXPECT_NEAR(zoomed["visibleRange"]["min"].get<double>(), 12.5, 1e-9);
  EXPECT_EQ(zoomed["zoomLabel"], "1.6x");
  EXPECT_EQ(zoomed["slider"], 10);
  // A filter that hides everything reads differently from a world without dates.
  EXPECT_EQ(view(w, {{"search", "不存在的词"}})["emptyPanel"]["text"], "当前筛选条件下没有匹配的时间条目。");
}

// Zoom 120 is the deepest; the window is 0.18 years wide around year 0 and every tick is a month.
TEST(TimelineView, AtTheDeepestZoomTheWindowIsAFractionOfAYearWithMonthTicks) {
  const Json v = view(TimelineWorld(), {{"zoom", 120}});
  EXPECT_NEAR(span(v), 0.18, 1e-12);
  ASSERT_FALSE(v["ticks"].empty());
  for (const Json& t : v["ticks"]) {
    EXPECT_EQ(t["level"], "month");
    // A tick may sit up to 0.02 years left of the window, which is −0.02 / 0.18 × 100 ≈ −11.1
    // percent of its width.
    EXPECT_GE(t["position"].get<double>(), -0.02 / 0.18 * 100 - 1e-9);
  }
  // The second tick is the first month of year 0, so the first one is the month just before it.
  EXPECT_EQ(v["ticks"][1]["label"], "0年 第1月");
  EXPECT_EQ(v["minimap"]["width"], 2.0);  // 0.9 % of the base range, drawn at least 2 wide
}

TEST(TimelineView, ClustersFormFromCloseRecordsOfOneLane) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> days;
    Json state;
    std::size_t lanes, clusters;
    const char* label;
  };
  // Records in year 5 give a base range of -10 … 20, which at zoom 1.5 is a 20-year window; the
  // last two cases zoom to a narrow span around year -0.8.
  const std::vector<Case> cases = {
      {"four months of one year at a 20-year span share lane 0",
       {W::day(5, 1, 1), W::day(5, 4, 1), W::day(5, 7, 1), W::day(5, 10, 1)}, {{"zoom", 1.5}}, 1, 1,
       "5年 · 4 个事件"},
      {"four records on one day take four lanes",
       {W::day(5, 1, 1), W::day(5, 1, 1), W::day(5, 1, 1), W::day(5, 1, 1)}, {{"zoom", 1.5}}, 4, 0, ""},
      {"a month start of a negative year stays in its month",
       {W::day(-1, 3, 1), W::day(-1, 3, 5), W::day(-1, 3, 10), W::day(-1, 3, 20)},
       {{"zoom", 20}, {"centre", -0.8}, {"laneMode", "timeType"}}, 1, 1, "前1年 第3月 · 4 个事件"},
      {"three records of a year at a narrow span are not enough for a month cluster",
       {W::day(-1, 3, 1), W::day(-1, 3, 10), W::day(-1, 3, 20)},
       {{"zoom", 20}, {"centre", -0.8}, {"laneMode", "timeType"}}, 1, 0, ""},
  };
  // Each case uses a fresh world; when a cluster forms it holds every record, otherwise each
  // record is drawn as its own bar.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TimelineWorld w;
    for (std::size_t i = 0; i < c.days.size(); ++i) w.point("事件" + std::to_string(i), c.days[i]);
    const Json v = view(w, c.state);
    EXPECT_EQ(v["laneCount"], c.lanes);
    ASSERT_EQ(v["clusters"].size(), c.clusters);
    if (c.clusters == 1) {
      EXPECT_EQ(v["clusters"][0]["label"], c.label);
      EXPECT_EQ(v["clusters"][0]["count"], c.days.size());
      EXPECT_EQ(barCount(v), 0u);  // clustered records are drawn by their cluster only
    } else {
      EXPECT_EQ(barCount(v), c.days.size());
    }
  }
}

TEST(TimelineView, WideSpansFoldAwayLowPriorityRecordsUnlessAFilterIsOn) {
  TimelineWorld w;
  w.point("小事", W::day(10, 1, 1));
  w.point("要事", W::day(150, 1, 1), "secondary");
  w.point("琐事", W::day(100, 1, 1), "tertiary");
  // Base range -10 … 160 spans 170 years; the secondary and tertiary records fold away while the
  // unranked one stays, leaving one shown.
  const Json v = view(w);
  ASSERT_GT(span(v), 160);
  EXPECT_EQ(v["declutterLine"], "当前尺度已自动收起 2 条低优先级事件");
  EXPECT_EQ(v["macro"]["figures"][1]["value"], 1);
  EXPECT_EQ(v["macro"]["figures"][1]["hint"], "已按尺度收起 2 条低优先级记录");
  // With an importance filter nothing is folded, and the first figure counts the single secondary
  // record that matches.
  const Json filtered = view(w, {{"importanceFilter", "secondary"}});
  EXPECT_EQ(filtered["declutterLine"], "当前尺度显示全部事件");
  EXPECT_EQ(filtered["macro"]["figures"][0]["value"], 1);
}

TEST(TimelineView, TickStepsFollowTheSpanAndKeepGrowingPastACentury) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> years;
    std::size_t count;
    const char* level;
    const char* firstLabel;
  };
  // 20 years from -10 gives 21 yearly ticks; -10 … 110 gives 13 decade ticks; years 0 and 10^8
  // force steps of a century or wider.
  const std::vector<Case> cases = {
      {"20 years: every year", {}, 21, "year", "-10"},
      {"120 years: every ten", {3, 97}, 13, "decade", "-10"},
      {"a typo year of 10^8: tenfold steps", {0, 100000000}, 0, "century", "元年"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TimelineWorld w;
    for (auto y : c.years) w.point("记录", W::day(y, 1, 1));
    const Json ticks = view(w)["ticks"];
    if (c.count > 0) EXPECT_EQ(ticks.size(), c.count);
    // However wide the span, the tick count stays at most 201.
    EXPECT_LE(ticks.size(), 201u);
    EXPECT_EQ(ticks[0]["level"], c.level);
    EXPECT_EQ(ticks[0]["label"], c.firstLabel);
    bool yearZero = false;
    // Each case must include a tick labelled for year 0.
    for (const Json& t : ticks) yearZero |= t["label"] == "元年";
    EXPECT_TRUE(yearZero);
  }
}

TEST(TimelineView, TheDensityStripCountsEveryRecordInsideItsBucketsEvenWhenTheirCountIsCapped) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> years;
    std::size_t buckets;
    bool lastHoldsLatest;
  };
  // -10 … 110 in five-year buckets makes 24; a span of a hundred million years is held to 80 wider
  // buckets; the empty world's 20 years make 20.
  const std::vector<Case> cases = {
      {"120 years in five-year buckets", {3, 97, 97}, 24, false},
      {"a hundred million years in eighty widened buckets", {0, 100000000, 50000000}, 80, true},
      {"a short range keeps twelve buckets at least", {}, 20, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TimelineWorld w;
    for (auto y : c.years) w.point("记录", W::day(y, 1, 1));
    const Json density = view(w)["density"];
    ASSERT_EQ(density.size(), c.buckets);
    int total = 0;
    for (const Json& b : density) total += b["count"].get<int>();
    // Every record lands in some bucket, even in capped strips.
    EXPECT_EQ(total, static_cast<int>(c.years.size()));
    const Json& last = density[density.size() - 1];
    // The last bucket ends exactly at the right edge, 100 percent.
    EXPECT_NEAR(last["left"].get<double>() + last["width"].get<double>(), 100, 1e-6);
    if (c.lastHoldsLatest) EXPECT_EQ(last["count"].get<int>(), 1);  // not past the end of the strip
  }
}

TEST(TimelineView, ErasFilterByListingOrOverlapAndDrawBandsInTheWindow) {
  TimelineWorld w;
  w.era("era_k", "王国时代", W::day(2, 1, 1), W::day(8, 12, 30), 1);
  const std::string inside = w.point("建城", W::day(5, 1, 1));
  const std::string listed = w.point("远征", W::day(30, 1, 1), "none", {{"eraIds", {"era_k"}}});
  const std::string outside = w.point("大战", W::day(30, 6, 1));
  const std::string undatedListed = w.undated("传说", "", {{"eraIds", {"era_k"}}});
  const std::string undatedOther = w.undated("流言", "");
  // Expected list: the record dated inside the era, the one listing it by id though dated in year
  // 30, and the undated one listing it; the other dated and undated records are left out.
  const Json v = view(w, {{"eraFilter", "era_k"}, {"listLimit", 200}});
  std::vector<std::string> ids;
  for (const Json& c : v["list"]["items"]) ids.push_back(c["id"]);
  EXPECT_EQ(ids, (std::vector<std::string>{inside, listed, undatedListed}));
  // An era id that matches no era filters nothing, so all five records remain.
  EXPECT_EQ(view(w, {{"eraFilter", "era_gone"}})["list"]["total"], 5);

  const Json all = view(w);
  EXPECT_EQ(all["baseRange"], Json({{"min", -10.0}, {"max", 50.0}}));
  ASSERT_EQ(all["eraBands"].size(), 1u);
  const Json& band = all["eraBands"][0];
  // Over base range -10 … 50 (60 years) the era's start at year 2 sits at (2 + 10) / 60 = 20
  // percent.
  EXPECT_NEAR(band["left"].get<double>(), (2.0 + 10) / 60 * 100, 1e-9);
  // Day 30 of month 12 in year 8 is 8 + 11/12 + (29/30)/12 ≈ 8.997 years, so the band is about
  // 11.66 percent wide.
  const double end = 8 + 11.0 / 12 + (29.0 / 30) / 12;
  EXPECT_NEAR(band["width"].get<double>(), (end - 2) / 60 * 100, 1e-9);
  EXPECT_EQ(band["color"], "#9a8f7a");
  EXPECT_EQ(band["rangeLabel"], "2年 — 8年");
  EXPECT_TRUE(view(w, {{"showEraBands", false}})["eraBands"].empty());
  (void)outside;
  (void)undatedOther;
}

TEST(TimelineView, FocusOnTheChosenEraZoomsToItsYears) {
  TimelineWorld w;
  w.era("era_k", "王国时代", W::day(2, 1, 1), W::day(8, 12, 30), 1);
  w.point("远征", W::day(30, 1, 1));
  const auto source = w.source();
  auto state = readTimelineState({{"eraFilter", "all"}});
  // With no era chosen, focusEra answers a notice instead of changing the view.
  EXPECT_EQ(time::applyTimelineAction(source, state, {{"type", "focusEra"}})["title"], "未选择时代");
  state.eraFilter = "era_k";
  // With an era chosen it returns null and changes state in place.
  EXPECT_TRUE(time::applyTimelineAction(source, state, {{"type", "focusEra"}}).is_null());
  // Under the era filter only the era sets the base range (-10 … 20): 30 years over 6 + 4.
  EXPECT_NEAR(state.zoom, 3, 1e-9);
  EXPECT_NEAR(*state.centre, 5, 1e-9);
  time::applyTimelineAction(source, state, {{"type", "zoomOut"}});
  time::applyTimelineAction(source, state, {{"type", "zoomOut"}});
  time::applyTimelineAction(source, state, {{"type", "zoomOut"}});
  time::applyTimelineAction(source, state, {{"type", "zoomOut"}});
  // Four zoomOut steps from 3 bring the zoom down to 1 and drop the centre, so the whole range is
  // shown again.
  EXPECT_EQ(state.zoom, 1);
  EXPECT_FALSE(state.centre.has_value());
  time::applyTimelineAction(source, state, {{"type", "zoomIn"}});
  EXPECT_NEAR(state.zoom, 1.6, 1e-9);
  // Stepping forward far past the end stops where the window meets the base range's end.
  for (int i = 0; i < 10; ++i) time::applyTimelineAction(source, state, {{"type", "stepForward"}});
  // The base range ends at 20; at 1.6x the window is 30 / 1.6 = 18.75 years, so the centre stops
  // at 20 − 9.375 = 10.625.
  EXPECT_NEAR(*state.centre, 20 - 30 / 1.6 / 2, 1e-9);
}

TEST(TimelineView, WheelZoomsAroundThePointerAndMergedNotchesMatchSingleOnes) {
  TimelineWorld w;
  w.point("立国", W::day(3, 1, 1));
  w.point("迁都", W::day(97, 1, 1));  // base range -10 … 110
  const auto source = w.source();
  struct Case {
    const char* name;
    double startZoom, deltaY, ratio;
    int notches;
  };
  // Each case compares several single notches with one merged wheel event whose deltaY is
  // multiplied and whose repeat carries the notch count; both paths must land on the same zoom and
  // centre.
  const Case cases[] = {
      {"in at the left quarter", 1, -100, 0.25, 1},
      {"in three notches at once", 1, -100, 0.7, 3},
      {"out past the whole range fits all", 2, 100, 0.5, 6},
      {"in near the deepest zoom stops at 120", 100, -100, 0.1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto one = readTimelineState({{"zoom", c.startZoom}});
    for (int n = 0; n < c.notches; ++n)
      time::applyTimelineAction(source, one,
                                {{"type", "wheel"}, {"deltaX", 0}, {"deltaY", c.deltaY}, {"ctrl", true}, {"shift", false}, {"ratio", c.ratio}});
    auto merged = readTimelineState({{"zoom", c.startZoom}});
    time::applyTimelineAction(source, merged,
                              {{"type", "wheel"}, {"deltaX", 0}, {"deltaY", c.deltaY * c.notches}, {"ctrl", true},
                               {"shift", false}, {"ratio", c.ratio}, {"repeat", c.notches}});
    EXPECT_NEAR(merged.zoom, one.zoom, 1e-9);
    EXPECT_EQ(merged.centre.has_value(), one.centre.has_value());
    if (one.centre && merged.centre) {
      EXPECT_NEAR(*merged.centre, *one.centre, 1e-9);
    }
  }
  // The year under the pointer stays under it: at 1.22x a pointer at a quarter keeps year 20.
  auto s = readTimelineState(Json::object());
  // Before zooming, a pointer at a quarter of the -10 … 110 window is at year −10 + 0.25 × 120 =
  // 20.
  time::applyTimelineAction(source, s, {{"type", "wheel"}, {"deltaY", -1}, {"ctrl", true}, {"ratio", 0.25}});
  const Json v = buildTimelineView(source, s);
  EXPECT_NEAR(v["visibleRange"]["min"].get<double>() + span(v) * 0.25, 20, 1e-9);
  // Shift pans by the delta over 240 of the span; a plain wheel leaves the view alone.
  auto pan = readTimelineState({{"zoom", 2}, {"centre", 50}});
  // At zoom 2 the span is 60 years; 120 / 240 = 0.5 of it moves the centre 30 years later.
  time::applyTimelineAction(source, pan, {{"type", "wheel"}, {"deltaY", 120}, {"shift", true}});
  EXPECT_NEAR(*pan.centre, 50 + 0.5 * 60, 1e-9);
  // Without ctrl or shift the wheel leaves the centre at 80.
  time::applyTimelineAction(source, pan, {{"type", "wheel"}, {"deltaY", 120}});
  EXPECT_NEAR(*pan.centre, 80, 1e-9);
  // A drag of a quarter of the viewport to the right shows a quarter span earlier.
  time::applyTimelineAction(source, pan, {{"type", "dragEnd"}, {"offset", 250}, {"width", 1000}});
  EXPECT_NEAR(*pan.centre, 80 - 15, 1e-9);
}

TEST(TimelineView, HolidaysExpandAroundTheVisibleYearsUnlessAFilterHidesThem) {
  TimelineWorld w;
  // Month 2 now has 28 days, so the holiday on its 30th day never occurs.
  w.regime["months"][1]["days"] = 28;
  w.holiday({{"id", "h1"}, {"name", "春祭"}, {"type", "festival"}, {"recurrence", "yearly"}, {"monthOrder", 1},
             {"day", 1}, {"durationDays", 1}, {"showInTimeline", true}});
  w.holiday({{"id", "h2"}, {"name", "晦日"}, {"type", "custom"}, {"recurrence", "yearly"}, {"monthOrder", 2},
             {"day", 30}, {"durationDays", 1}, {"showInTimeline", true}});
  w.holiday({{"id", "h3"}, {"name", "开国纪念"}, {"type", "memorial"}, {"recurrence", "once"}, {"monthOrder", 3},
             {"day", 1}, {"durationDays", 3}, {"showInTimeline", true}});
  const Json v = view(w, {{"listLimit", 200}});
  std::size_t yearly = 0, once = 0;
  for (const Json& c : v["list"]["items"]) {
    const std::string id = c["id"];
    if (id.rfind("holiday_occurrence_h1_", 0) == 0) ++yearly;
    EXPECT_EQ(id.rfind("holiday_occurrence_h2_", 0), std::string::npos);
    // The one-off holiday lasts three days, so it is a range, and only its occurrence with suffix
    // _0 exists.
    if (id == "holiday_occurrence_h3_0") {
      ++once;
      EXPECT_EQ(c["importanceLabel"], "纪念日");
      EXPECT_TRUE(c["isRange"].get<bool>());
    }
  }
  EXPECT_EQ(yearly, 21u);  // the window -10 … 10 shows its own years
  EXPECT_EQ(once, 1u);
  // The yearly holiday is expanded for the 23 years from -11 to 11, plus the one-off, giving 24.
  EXPECT_EQ(v["macro"]["figures"][0]["value"], 24);  // expanded for -11 … 11, plus the one-off
  // Holidays carry no primary importance, so filtering for primary hides all of them.
  EXPECT_TRUE(view(w, {{"importanceFilter", "primary"}})["list"]["items"].empty());
  EXPECT_TRUE(view(w, {{"showHolidays", false}})["list"]["items"].empty());

  // A window of a hundred million years expands a yearly holiday only a bounded number of times.
  w.point("远古", W::day(0, 1, 1));
  w.point("未来", W::day(100000000, 1, 1));
  const Json wide = view(w);
  // The allowance of three covers the two points and the one-off holiday.
  EXPECT_LE(wide["macro"]["figures"][0]["value"].get<std::int64_t>(), time::kMaxHolidayOccurrences + 3);
}

TEST(TimelineView, TheDrawerNamesTheNeighboursOfTheSelectedRecord) {
  TimelineWorld w;
  const std::string a = w.point("甲", W::day(1, 1, 1));
  const std::string b = w.point("乙", W::day(2, 1, 1));
  const std::string c = w.point("丙", W::day(2, 6, 1));
  const std::string d = w.range("丁", W::day(1, 6, 1), W::day(4, 1, 1));
  // In start order the records run a (1), d (about 1.42), b (2), c (about 2.42); selecting b names
  // d before it, c after it, c as the same year and d as the range covering year 2.
  const Json v = view(w, {{"selectedId", b}});
  const Json& drawer = v["selected"];
  EXPECT_EQ(drawer["id"], b);
  EXPECT_EQ(drawer["badge"], "时间点");
  EXPECT_EQ(drawer["neighbours"]["previous"]["id"], d);
  EXPECT_EQ(drawer["neighbours"]["next"]["id"], c);
  ASSERT_EQ(drawer["neighbours"]["sameYear"].size(), 1u);
  EXPECT_EQ(drawer["neighbours"]["sameYear"][0]["id"], c);
  ASSERT_EQ(drawer["neighbours"]["overlapping"].size(), 1u);
  EXPECT_EQ(drawer["neighbours"]["overlapping"][0]["id"], d);
  // An unknown selected id falls back to the earliest record.
  EXPECT_EQ(view(w, {{"selectedId", "row_gone"}})["selected"]["id"], a);
}

TEST(TimelineChronicle, OneUndatedRecordEndsInTheUndatedChapterWithOneLineFeed) {
  TimelineWorld w;
  w.undated("无名传说", "", {{"summary", "  传说中的故事  "}});
  // The date stamp is used as given in the file name.
  const Json doc = time::buildChronicleDocument(w.source(), readTimelineState(Json::object()), "20261213");
  EXPECT_EQ(doc["fileName"], "世界编年史-20261213.txt");
  EXPECT_EQ(doc["mime"], "text/plain;charset=utf-8");
  // Surrounding spaces are trimmed from the summary, and an undated record gets the 约 prefix for
  // its estimated confidence.
  EXPECT_EQ(doc["text"],
            "世界编年史\n\n根据当前时间线筛选自动整理，共 1 个章节、1 条记录。\n"
            "提示：如果想导出完整世界史，请先在时间线页面清空筛选，再重新导出。\n\n"
            "【未定时间】\n还没有确定具体年份的记录\n\n"
            "约 未定时间｜无名传说\n分类信息：事件 · 发生时间 · 不分级 · 约\n内容摘要：传说中的故事\n");
}

TEST(TimelineChronicle, ChaptersComeFromErasThenYearsInDayOrder) {
  TimelineWorld w;
  w.era("era_k", "王国时代", W::day(2, 1, 1), W::day(8, 12, 30), 1, "  群雄并立  ");
  w.point("大战", W::day(30, 1, 1), "none", {{"timelineHighlighted", true}});
  w.point("建城", W::day(5, 1, 1), "primary", {{"eraIds", {"era_k"}}});
  // Entries are added out of day order; the era chapter comes first with its trimmed description,
  // the highlighted record gains the 重点 prefix, and the unranked record outside any era gets a
  // chapter of its own year.
  const Json doc = time::buildChronicleDocument(w.source(), readTimelineState(Json::object()), "2026-12-13");
  EXPECT_EQ(doc["text"],
            "世界编年史\n\n根据当前时间线筛选自动整理，共 2 个章节、2 条记录。\n"
            "提示：如果想导出完整世界史，请先在时间线页面清空筛选，再重新导出。\n\n"
            "【王国时代】\n2年 — 8年\n群雄并立\n\n"
            "5年 第1月1日｜建城\n分类信息：事件 · 发生时间 · 一级事件\n\n"
            "【30年】\n未归入具体时代的时间记录\n\n"
            "30年 第1月1日｜重点：大战\n分类信息：事件 · 发生时间 · 不分级\n");
  // With the era chosen in the filter every dated record is in its chapter.
  const Json v = view(w, {{"eraFilter", "era_k"}, {"viewMode", "chronicle"}});
  // Under the era filter only the year-5 record remains, so there is one chapter.
  EXPECT_EQ(v["chronicle"]["chapters"].size(), 1u);
  EXPECT_EQ(v["chronicle"]["summary"], "1 个章节 · 1 条记录 · 1 个一级事件 · 0 个高亮");
  const Json none = time::buildChronicleDocument(w.source(), readTimelineState({{"search", "无此记录"}}), "20261213");
  // When no record matches the filter, the document returns a notice instead.
  EXPECT_EQ(none["notice"]["title"], "暂无可导出内容");
}

TEST(TimelineState, ValuesOutsideTheirListsCountAsDefaultsAndBoundsAreKept) {
  const auto s = readTimelineState({{"viewMode", "galaxy"}, {"direction", "desc"}, {"displayCount", "7"},
                                    {"showHolidays", "false"}, {"zoom", 999}, {"selectedModuleIds", {"m", 3, "n"}}});
  // Unlisted viewMode and displayCount values fall back to river and auto; the string "false"
  // reads as false, zoom 999 clamps to 120, and the non-string module id is dropped.
  EXPECT_EQ(s.viewMode, "river");
  EXPECT_EQ(s.direction, "desc");
  EXPECT_EQ(s.displayCount, "auto");
  EXPECT_FALSE(s.showHolidays);
  EXPECT_EQ(s.zoom, 120);
  EXPECT_EQ(s.selectedModuleIds, (std::vector<std::string>{"m", "n"}));
  // A search of 300 characters is refused with a CoreError.
  EXPECT_THROW(readTimelineState({{"search", std::string(300, 'x')}}), CoreError);
}

}  // namespace
}  // namespace lk::testing
