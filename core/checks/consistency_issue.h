// One consistency issue as the rules produce it, its stable signature, and its record form.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/checks/consistency_rule_texts.h"
#include "core/text/json.h"

namespace lk::checks {

struct Issue {
  const RuleText* rule = nullptr;
  std::string title;
  std::string description;
  std::string suggestion;
  std::string sourceType;
  std::string sourceId;
  std::optional<std::string> targetType;
  std::optional<std::string> targetId;
  std::optional<std::vector<std::string>> relatedSourceIds;
  // The shared name key of a wiki duplicate group; part of the signature only.
  std::string signatureHint;
};

// An issue of the rule with its texts filled from the values; the caller sets source and target.
Issue ruleIssue(const char* ruleId, const TextValues& values);

// ruleId::category::sourceType::sourceId::targetType::targetId (each "none" when absent or empty),
// then the signature hint and the related ids, each trimmed, empty ones dropped, sorted together by
// UTF-16 code units, all joined by "::".
std::string issueSignature(const Issue& issue);

// True when a sorts before b comparing UTF-16 code units, as JavaScript compares strings.
bool utf16Less(const std::string& a, const std::string& b);

// The issue record: id (= signature), worldId, ruleId, category, severity, texts, source, target
// (omitted when absent), relatedSourceIds (when the rule gives them), signature, ignored.
Json issueRecord(const Issue& issue, const std::string& worldId, const std::string& signature, bool ignored);

}  // namespace lk::checks
