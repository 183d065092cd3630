// Bounds on the short texts and lists a caller hands the core (names, tags, titles, catalogues). Past
// one, the write is refused with INVALID_ARGUMENT naming what was too long, and nothing is stored.
#pragma once

#include <cstddef>
#include <string_view>

namespace lk {

// UTF-16 units, as the interface counts them: a name, tag, title, category or id.
inline constexpr std::size_t kMaxLabelLength = 200;
// UTF-16 units of a description beside a name.
inline constexpr std::size_t kMaxDescriptionLength = 4000;

// Throws INVALID_ARGUMENT "{what} is longer than {max} characters." past maxUnits UTF-16 units.
void requireTextWithin(std::string_view text, std::size_t maxUnits, std::string_view what);
// Throws INVALID_ARGUMENT "{what} holds more than {max} items." past max.
void requireCountWithin(std::size_t count, std::size_t max, std::string_view what);

}  // namespace lk
