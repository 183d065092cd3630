// The consistency rules' fixed facts in one table: id, category, severity and the three texts, whose
// run-time parts are named in braces ({ET}, {label}, ...) and filled in by ruleIssue.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lk::checks {

struct RuleText {
  const char* ruleId;
  const char* category;
  const char* severity;
  const char* title;
  const char* description;
  const char* suggestion;
};

// The rule of that id; throws std::logic_error for an id the table lacks (a fault of the program).
const RuleText& ruleText(std::string_view ruleId);

// Every rule in production order.
const std::vector<RuleText>& allRuleTexts();

using TextValues = std::vector<std::pair<std::string_view, std::string>>;

// The template with each "{name}" replaced by its value, in one pass, so that a value holding braces
// is never expanded again. An unknown name stays as written.
std::string fillText(std::string_view pattern, const TextValues& values);

}  // namespace lk::checks
