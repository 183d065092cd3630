// Field filters of the entry list: the values a stored field value compares as, the matching of the
// eight operators, and the values a select-like filter offers.
#pragma once

#include <string>
#include <vector>

#include "core/text/json.h"

namespace lk::worlds {

struct FieldFilter {
  std::string key;
  std::string op;     // equals, includes, gt, gte, lt, lte, empty, notEmpty
  std::string value;  // trimmed; unused by empty and notEmpty
};

// Whether the operator is one of the eight; whether it compares a value (all but empty/notEmpty).
bool isFieldFilterOperator(const std::string& op);
bool operatorTakesValue(const std::string& op);

// The texts a value compares as: none for absent, null or ""; a string, number or boolean its text
// trimmed (none when empty); a list the texts of its string, number and boolean elements, trimmed,
// empty ones dropped; anything else none. A reference field reads its ids with the one reading rule
// instead, so that map-encoded references compare too.
std::vector<std::string> comparableValues(const Json& field, const Json& value);

// Whether the value passes the filter: empty/notEmpty test for comparable values; for the others an
// empty filter value passes everything; equals/includes compare texts; gt/gte/lt/lte compare numbers,
// passing everything when the filter value is not a finite number.
bool matchesFieldFilter(const Json& field, const Json& value, const FieldFilter& filter);

// The values a select-like filter (singleSelect, multiSelect, tags, dateText) offers: the field's
// options (the union of its option groups when it has any) when it has some, else the distinct
// trimmed strings and numbers found in the given values (list elements included) in Chinese order.
// At most 80.
Json selectFilterOptions(const Json& field, const std::vector<const Json*>& values);

inline constexpr std::size_t kMaxFilterOptions = 80;

}  // namespace lk::worlds
