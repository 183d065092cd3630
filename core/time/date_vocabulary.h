// The precisions and confidences a stored world date value may carry.
#pragma once

#include <string>
#include <vector>

namespace lk::time {

// exact_day, month, year, century, unknown: what the editors store; the first is a new value's
// default. The formatters also read "era" (as a year), so old or imported values still display.
const std::vector<std::string>& storedDatePrecisions();
// confirmed, estimated, legendary, disputed, symbolic; the first is a new value's default. The
// formatters read any other confidence as confirmed.
const std::vector<std::string>& dateConfidences();

}  // namespace lk::time
