// The messages a calendar page shows for a regime that cannot be stored, and for a broken history.
#include "core/time/regime_checks.h"

#include <algorithm>
#include <set>

#include "core/text/js_string.h"

namespace lk::time {
namespace {

// Only this marks a failure, and it always appends, so valid is false exactly when messages is
// non-empty.
void add(CheckResult& r, std::string message) {
  r.valid = false;
  r.messages.push_back(std::move(message));
}

std::string quoted(const std::string& name) { return "「" + name + "」"; }

}  // namespace

Json checkResultJson(const CheckResult& result) {
  Json messages = Json::array();
  for (const auto& m : result.messages) messages.push_back(m);
  return Json{{"valid", result.valid}, {"messages", std::move(messages)}};
}

CheckResult checkRegime(const Regime& regime) {
  CheckResult r;
  // Checks do not stop at the first failure; every applicable message is collected, in this order.
  if (text::isBlank(regime.name)) add(r, "制度名称不能为空。");
  if (regime.months.empty()) add(r, "至少需要 1 个月份。");
  if (regime.weekdayCount == 0) add(r, "一周至少需要 1 天。");
  const bool badMonth = std::any_of(regime.months.begin(), regime.months.end(), [](const CalendarMonth& m) {
    // A month without a day count fails the same way as one with zero or fewer days.
    return text::isBlank(m.name) || !m.days || *m.days < 1;
  });
  if (badMonth) add(r, "月份名称不能为空，且月份天数必须大于 0。");
  // Two months without an order count as a repeat too: neither can be addressed on its own.
  std::set<std::optional<std::int64_t>> orders;
  for (const auto& m : regime.months) orders.insert(m.order);
  // The set collapses equal orders, so any repeat leaves it smaller than the month list: orders 1,
  // 2, 2 give a set of 2 against 3 months.
  if (orders.size() != regime.months.size()) add(r, "月份顺序不能重复。");
  if (regime.effectiveToDay && *regime.effectiveToDay < regime.effectiveFromDay) add(r, "制度结束日不能早于生效日。");
  // The step and added-days checks apply only under an interval rule, and a missing value counts
  // as 0, so it fails.
  if (regime.leapRule.interval) {
    if (regime.leapRule.every.value_or(0) < 1) add(r, "闰年固定间隔必须大于 0。");
    if (regime.leapRule.addDays.value_or(0) < 1) add(r, "闰年增加天数必须大于 0。");
  }
  return r;
}

CheckResult checkRegimeRecord(const Json& record) { return checkRegime(readRegime(record, RegimeReading::Strict)); }

CheckResult checkRegimeTimeline(std::span<const Regime> regimes) {
  std::vector<const Regime*> sorted;
  sorted.reserve(regimes.size());
  for (const Regime& r : regimes) sorted.push_back(&r);
  // Sorts pointers, leaving the caller's span untouched; the stable sort keeps equal starts in
  // input order.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Regime* a, const Regime* b) { return a->effectiveFromDay < b->effectiveFromDay; });

  CheckResult r;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const Regime& t = *sorted[i];
    if (t.effectiveToDay && *t.effectiveToDay < t.effectiveFromDay) add(r, quoted(t.name) + "的结束日早于生效日。");
    if (i + 1 == sorted.size()) continue;
    const Regime& u = *sorted[i + 1];
    // Only neighbours in start order are compared, so each problem is reported for the pair where
    // it appears.
    if (!t.effectiveToDay) {
      add(r, quoted(t.name) + "没有结束日，但后面还有" + quoted(u.name) + "。");
    } else if (*t.effectiveToDay >= u.effectiveFromDay) {
      add(r, quoted(t.name) + "和" + quoted(u.name) + "的生效区间重叠。");
    } else if (static_cast<__int128>(*t.effectiveToDay) + 1 < u.effectiveFromDay) {
      add(r, quoted(t.name) + "和" + quoted(u.name) + "之间存在没有历法制度覆盖的日期。");
    }
  }
  return r;
}

}  // namespace lk::time
