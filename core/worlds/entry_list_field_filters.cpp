// Field filters of the entry list.
#include "core/worlds/entry_list_field_filters.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/store/repository_support.h"
#include "core/text/collation.h"
#include "core/text/js_number.h"
#include "core/text/js_string.h"
#include "core/worlds/entry_field_values.h"

namespace lk::worlds {
namespace {

using store::detail::stringOf;

// Gives the text a scalar compares as. Strings are trimmed with JavaScript's whitespace rules,
// booleans become "true" or "false", and numbers take their formatJsNumber text. Null, objects and
// arrays give empty text, which every caller here drops as no value.
std::string scalarText(const Json& v) {
  if (v.is_string()) return text::jsTrim(v.get_ref<const std::string&>());
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  if (v.is_number()) return text::formatJsNumber(v.get<double>());
  return {};
}

bool isScalar(const Json& v) { return v.is_string() || v.is_number() || v.is_boolean(); }

// Rejects text that does not parse, and also NaN and the infinities. This keeps an "Infinity"
// value or limit out of the gt/gte/lt/lte comparisons.
std::optional<double> finiteNumber(const std::string& s) {
  const auto n = text::parseJsNumber(s);
  if (!n || !std::isfinite(*n)) return std::nullopt;
  return n;
}

// Any operator other than gt, gte and lt falls through to <=. matchesFieldFilter answers equals,
// includes, empty and notEmpty before calling this, so lte is the case meant to reach the last
// line.
bool compareNumbers(const std::string& op, double a, double b) {
  if (op == "gt") return a > b;
  if (op == "gte") return a >= b;
  if (op == "lt") return a < b;
  return a <= b;
}

}  // namespace

bool isFieldFilterOperator(const std::string& op) {
  static const std::set<std::string> ops = {"equals", "includes", "gt", "gte", "lt", "lte", "empty", "notEmpty"};
  return ops.count(op) > 0;
}

// Every string except the two emptiness tests counts as taking a value, unknown operators
// included.
bool operatorTakesValue(const std::string& op) { return op != "empty" && op != "notEmpty"; }

std::vector<std::string> comparableValues(const Json& field, const Json& value) {
  // Reference fields skip the scalar rules below entirely: readReferenceIds alone decides their
  // texts.
  if (stringOf(field, "type") == "entryRef") return readReferenceIds(value);
  std::vector<std::string> out;
  if (isScalar(value)) {
    std::string t = scalarText(value);
    // Text that is empty after trimming is dropped, so a value of "  " is empty for the
    // empty/notEmpty operators.
    if (!t.empty()) out.push_back(std::move(t));
  } else if (value.is_array()) {
    // Inside a list, nested lists, objects and nulls are skipped. Duplicates are kept, which is
    // harmless because every operator asks only whether any element matches.
    for (const auto& v : value) {
      if (!isScalar(v)) continue;
      std::string t = scalarText(v);
      if (!t.empty()) out.push_back(std::move(t));
    }
  }
  return out;
}

bool matchesFieldFilter(const Json& field, const Json& value, const FieldFilter& filter) {
  const auto values = comparableValues(field, value);
  if (filter.op == "empty") return values.empty();
  if (filter.op == "notEmpty") return !values.empty();
  if (filter.value.empty()) return true;
  if (filter.op == "equals") {
    // Exact, case-sensitive match against any element. For example, ["a", "b"] equals "b" passes,
    // but "B" does not.
    return std::find(values.begin(), values.end(), filter.value) != values.end();
  }
  if (filter.op == "includes") {
    // A case-sensitive substring test. "Red fox" includes "fox", but it does not include "Fox".
    return std::any_of(values.begin(), values.end(),
                       [&](const std::string& v) { return v.find(filter.value) != std::string::npos; });
  }
  // For example, gt "10" against ["5", "12", "n/a"] passes, because 12 > 10. "n/a" is not a finite
  // number, so it never counts.
  const auto limit = finiteNumber(filter.value);
  if (!limit) return true;
  return std::any_of(values.begin(), values.end(), [&](const std::string& v) {
    const auto n = finiteNumber(v);
    return n && compareNumbers(filter.op, *n, *limit);
  });
}

Json selectFilterOptions(const Json& field, const std::vector<const Json*>& values) {
  Json out = Json::array();
  std::set<std::string> seen;
  const auto take = [&](const Json& options) {
    if (!options.is_array()) return;
    for (const auto& o : options) {
      // The cap is checked before the seen-set insert. Once 80 options are taken, later ones are
      // skipped without being recorded.
      if (!o.is_string() || out.size() >= kMaxFilterOptions) continue;
      std::string t = text::jsTrim(o.get_ref<const std::string&>());
      if (!t.empty() && seen.insert(t).second) out.push_back(std::move(t));
    }
  };
  // A non-empty optionGroups array takes precedence: the field's plain options are then ignored,
  // even when no group yields a usable option.
  const auto groups = field.find("optionGroups");
  if (groups != field.end() && groups->is_array() && !groups->empty()) {
    for (const auto& g : *groups) {
      if (g.is_object() && g.contains("options")) take(g["options"]);
    }
  } else if (const auto options = field.find("options"); options != field.end()) {
    take(*options);
  }
  // Declared options win outright. The stored values are consulted only when the field declares no
  // usable option.
  if (!out.empty()) return out;

  std::vector<std::pair<std::string, std::string>> found;  // sort key, text
  const auto add = [&](const Json& v) {
    // Booleans are left out here, unlike in comparableValues.
    if (!v.is_string() && !v.is_number()) return;
    std::string t = scalarText(v);
    if (!t.empty() && seen.insert(t).second) found.emplace_back(text::zhSortKey(t), std::move(t));
  };
  for (const Json* v : values) {
    if (v->is_array()) {
      for (const auto& element : *v) add(element);
    } else {
      add(*v);
    }
  }
  // Pairs sort by zhSortKey first and by text on ties. Sorting before capping keeps the first 80
  // in that order, not the first 80 found.
  std::sort(found.begin(), found.end());
  for (auto& [key, t] : found) {
    if (out.size() >= kMaxFilterOptions) break;
    out.push_back(std::move(t));
  }
  return out;
}

}  // namespace lk::worlds
