// Bounds on short texts and lists.
#include "core/common/input_bounds.h"

#include <string>

#include "core/common/core_error.h"
#include "core/text/js_string.h"

namespace lk {

void requireTextWithin(std::string_view text, std::size_t maxUnits, std::string_view what) {
  // Bytes bound UTF-16 units from above, so short texts skip the count.
  if (text.size() <= maxUnits || text::utf16Length(text) <= maxUnits) return;
  throw CoreError(codes::invalidArgument,
                  std::string(what) + " is longer than " + std::to_string(maxUnits) + " characters.");
}

void requireCountWithin(std::size_t count, std::size_t max, std::string_view what) {
  if (count <= max) return;
  throw CoreError(codes::invalidArgument, std::string(what) + " holds more than " + std::to_string(max) + " items.");
}

}  // namespace lk
