// Chinese (zh-Hans-CN, pinyin) collation, the order Intl.Collator("zh-Hans-CN") gives.
#pragma once

#include <string>
#include <string_view>

namespace lk::text {

// Negative, zero or positive as a sorts before, equal to or after b.
int compareZh(std::string_view a, std::string_view b);

// A byte string whose plain comparison orders texts as compareZh does: for sorting many texts, each
// keyed once, instead of comparing through the collator again and again.
std::string zhSortKey(std::string_view text);

// Strict weak order for std::sort and friends.
struct ZhLess {
  bool operator()(std::string_view a, std::string_view b) const { return compareZh(a, b) < 0; }
};

}  // namespace lk::text
