// Date precisions and confidences.
#include "core/time/date_vocabulary.h"

namespace lk::time {

// Built once, on the first call, as a function-local static, so the returned reference stays valid
// afterwards.
const std::vector<std::string>& storedDatePrecisions() {
  static const std::vector<std::string> values = {"exact_day", "month", "year", "century", "unknown"};
  return values;
}

// Same pattern as the precisions: one shared list.
const std::vector<std::string>& dateConfidences() {
  static const std::vector<std::string> values = {"confirmed", "estimated", "legendary", "disputed", "symbolic"};
  return values;
}

}  // namespace lk::time
