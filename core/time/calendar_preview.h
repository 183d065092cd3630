// The calendar page's preview wall: nine cards recomputed from the draft regime on every change.
#pragma once

#include <vector>

#include "core/text/json.h"

namespace lk::time {

// [{key, title, eyebrow, tone, body, note}] in the wall's order: the calendar in words, the year's
// length and leap days, a date preview of the editor's preview day, what a reform affects, the regime
// check, the stage check over the system's regimes with the draft in place of the one with its id (or
// added), what reaches the timeline, the holidays, and a summary for setting notes. Tones are
// "primary", "success", "neutral", "warn" and "danger". A draft without months shows an average of 0.
Json previewCards(const Json& editor, const std::vector<Json>& systemRegimes, const std::string& now);

}  // namespace lk::time
