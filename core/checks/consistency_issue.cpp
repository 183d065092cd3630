// One consistency issue, its signature and its record form.
#include "core/checks/consistency_issue.h"

#include <algorithm>

#include "core/text/js_string.h"

namespace lk::checks {

// Looks the rule up by id, which throws for an id the table lacks, and fills title, description
// and suggestion from the same values.
Issue ruleIssue(const char* ruleId, const TextValues& values) {
  Issue issue;
  issue.rule = &ruleText(ruleId);
  issue.title = fillText(issue.rule->title, values);
  issue.description = fillText(issue.rule->description, values);
  issue.suggestion = fillText(issue.rule->suggestion, values);
  return issue;
}

namespace {

// UTF-8 byte order equals code point order; UTF-16 order differs only in that code points from
// U+E000 to U+FFFF sort after the surrogates that encode U+10000 and above.
std::uint32_t utf16Weight(char32_t c) {
  // A supplementary character weighs as its high surrogate: U+10000 gives 0xD800 and U+10400 gives
  // 0xD801, both below U+E000.
  if (c >= 0x10000) return 0xD800 + ((c - 0x10000) >> 10);
  return static_cast<std::uint32_t>(c);
}

}  // namespace

bool utf16Less(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const char32_t ca = text::decodeUtf8(a, i);
    const char32_t cb = text::decodeUtf8(b, j);
    if (ca == cb) continue;
    const auto wa = utf16Weight(ca), wb = utf16Weight(cb);
    if (wa != wb) return wa < wb;
    // Two supplementary characters with the same high surrogate: their low surrogates decide.
    return ca < cb;
  }
  // A proper prefix sorts first and equal strings give false, keeping the strict order that
  // std::stable_sort needs.
  return i >= a.size() && j < b.size();
}

std::string issueSignature(const Issue& issue) {
  // An absent and an empty optional both print as "none", so they give one signature.
  auto orNone = [](const std::optional<std::string>& s) { return s && !s->empty() ? *s : std::string("none"); };
  std::string out = std::string(issue.rule->ruleId) + "::" + issue.rule->category + "::" + issue.sourceType + "::" +
                    orNone(issue.sourceId) + "::" + orNone(issue.targetType) + "::" + orNone(issue.targetId);
  std::vector<std::string> extra;
  auto add = [&](const std::string& part) {
    // Whitespace-only parts trim to empty and are dropped, so they leave no stray "::".
    std::string trimmed = text::jsTrim(part);
    if (!trimmed.empty()) extra.push_back(std::move(trimmed));
  };
  add(issue.signatureHint);
  if (issue.relatedSourceIds) {
    for (const auto& id : *issue.relatedSourceIds) add(id);
  }
  // Sorting the hint together with the related ids keeps the signature free of member order; e.g.
  // hint "b" with ids "c" and "a" appends ::a::b::c.
  std::stable_sort(extra.begin(), extra.end(), utf16Less);
  for (const auto& part : extra) out += "::" + part;
  return out;
}

Json issueRecord(const Issue& issue, const std::string& worldId, const std::string& signature, bool ignored) {
  Json out = {{"id", signature},
              {"worldId", worldId},
              {"ruleId", issue.rule->ruleId},
              {"category", issue.rule->category},
              {"severity", issue.rule->severity},
              {"title", issue.title},
              {"description", issue.description},
              {"suggestion", issue.suggestion},
              {"sourceType", issue.sourceType},
              {"sourceId", issue.sourceId}};
  // sourceId is always written, even when empty; target and related ids appear only when set, so
  // an unset one is absent from the record rather than null.
  if (issue.targetType) out["targetType"] = *issue.targetType;
  if (issue.targetId) out["targetId"] = *issue.targetId;
  if (issue.relatedSourceIds) out["relatedSourceIds"] = *issue.relatedSourceIds;
  out["signature"] = signature;
  out["ignored"] = ignored;
  return out;
}

}  // namespace lk::checks
