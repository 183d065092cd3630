// Validation of one calendar regime and of a calendar's sequence of regimes.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/text/json.h"
#include "core/time/calendar_regime.h"

namespace lk::time {

struct CheckResult {
  bool valid = true;
  std::vector<std::string> messages;  // in the order the checks run; empty when valid
};

// {valid, messages}
Json checkResultJson(const CheckResult& result);

// The ordered checks of one regime: name, months, weekdays, month names and lengths, unique month
// orders, end not before start, and under an interval leap rule a positive step and added days.
// Never throws; callers decide what an invalid regime means.
CheckResult checkRegime(const Regime& regime);

// A regime record on its way into storage: read strictly (a count or day that is present but no whole
// number throws CoreError INVALID_ARGUMENT naming the field), then checked as above.
CheckResult checkRegimeRecord(const Json& record);

// The regimes sorted by start (equal starts keep the list's order), each compared with the next:
// an end before its start, an open end followed by another regime, overlapping spans, uncovered days.
CheckResult checkRegimeTimeline(std::span<const Regime> regimes);

}  // namespace lk::time
