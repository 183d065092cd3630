// The consistency checker: runs, reports and ignored issues.
#include "core/checks/consistency_checker.h"

#include <algorithm>
#include <unordered_set>

#include "core/checks/consistency_rules.h"
#include "core/checks/consistency_values.h"
#include "core/common/core_error.h"
#include "core/common/input_bounds.h"
#include "core/common/log.h"
#include "core/store/references.h"
#include "core/store/repository_support.h"
#include "core/text/js_string.h"

namespace lk::checks {
namespace {

constexpr const char* kTag = "ConsistencyChecker";
// A signature carries the ids of a whole duplicate group; this bounds what a caller may hand back.
constexpr std::size_t kMaxSignatureLength = 200000;

using RuleSet = void (*)(const CheckedWorld&, std::vector<Issue>&);

// Pairs a scope name with the function that appends that scope's issues.
struct Scope {
  const char* name;
  RuleSet rules;
};

// The array order is the order rules run and the order consistencyScopes lists, whatever order a
// caller gives.
constexpr Scope kScopes[] = {{"entry", checkEntries},   {"field", checkFields}, {"relation", checkRelations},
                             {"timeline", checkTimeline}, {"map", checkMaps},     {"wiki", checkWiki}};

// Any severity other than error or warning ranks 2, so it sorts last and counts as a suggestion.
int severityRank(std::string_view severity) {
  if (severity == "error") return 0;
  if (severity == "warning") return 1;
  return 2;
}

// Any failure while reading is logged and gives an empty set, so the run goes on with every issue
// active; clear drops signatures read before the failure.
std::unordered_set<std::string> ignoredSignatures(store::Database& db, const std::string& worldId) {
  std::unordered_set<std::string> out;
  try {
    auto s = db.connection().prepare(
        "SELECT json_extract(doc, '$.issueSignature') FROM consistencyIgnoredIssues WHERE worldId = ?1");
    s.bind(1, worldId);
    while (s.step()) out.insert(std::string(s.text(0)));
  } catch (const std::exception& e) {
    log::warn(kTag, std::string("Continuing without ignored records: ") + e.what());
    out.clear();
  }
  return out;
}

// Every count starts at 0; run fills them in afterwards, and the no-database path returns the
// record as it is.
Json reportRecord(const std::string& id, const std::string& worldId, const std::string& now,
                  const std::vector<std::string>& scopes) {
  return {{"id", id},           {"worldId", worldId},  {"createdAt", now},       {"checkedScopes", scopes},
          {"totalIssues", 0},   {"errorCount", 0},     {"warningCount", 0},      {"suggestionCount", 0},
          {"ignoredCount", 0}};
}

// The signature and rule id an issue record carries, bounded.
std::pair<std::string, std::string> issueKeys(const Json& issue) {
  if (!issue.is_object()) throw CoreError("INVALID_ARGUMENT", "The issue must be an object.");
  auto signature = stringMember(issue, "signature");
  // A signature member that is absent or not a string falls back to the issue's id.
  if (!signature) signature = stringMember(issue, "id");
  if (!signature || text::isBlank(*signature)) throw CoreError("INVALID_ARGUMENT", "The issue has no signature.");
  requireTextWithin(*signature, kMaxSignatureLength, "The issue signature");
  // A missing rule id becomes "" and is still bounded.
  const std::string ruleId = stringMember(issue, "ruleId").value_or("");
  requireTextWithin(ruleId, kMaxLabelLength, "The rule id");
  return {*signature, ruleId};
}

}  // namespace

const std::vector<std::string>& consistencyScopes() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& s : kScopes) out.push_back(s.name);
    return out;
  }();
  return names;
}

Json ConsistencyChecker::run(const std::string& worldId, const std::vector<std::string>& scopes) {
  // Up to twelve names are accepted, duplicates included; a longer list is refused before any name
  // is checked.
  requireCountWithin(scopes.size(), 2 * std::size(kScopes), "The scope list");
  for (const auto& s : scopes) {
    const auto& all = consistencyScopes();
    if (std::find(all.begin(), all.end(), s) == all.end()) {
      throw CoreError("INVALID_ARGUMENT", "Unknown consistency scope: " + s);
    }
  }
  // checkedScopes records the list as given: ["map","entry","entry"] is stored that way, while the
  // rules run entry and then map, once each.
  const std::vector<std::string>& chosen = scopes.empty() ? consistencyScopes() : scopes;
  store::Database* db = store_.database();
  // Without a database the world is not checked, and the report's id and time come from the
  // store's clock; nothing is saved.
  if (!db) {
    return {{"report", reportRecord(store_.clock().newId("consistency_report"), worldId, store_.clock().now(), chosen)},
            {"issues", Json::array()},
            {"activeIssues", Json::array()},
            {"ignoredIssues", Json::array()}};
  }
  // A missing world throws here, before any report is written.
  store::detail::requireWorld(*db, worldId);

  const CheckedWorld world = readCheckedWorld(*db, worldId);
  const auto ignored = ignoredSignatures(*db, worldId);
  std::vector<Issue> found;
  for (const auto& scope : kScopes) {
    if (std::find(chosen.begin(), chosen.end(), scope.name) != chosen.end()) scope.rules(world, found);
  }
  // The stable sort keeps scope order and each rule's own order among equal severities: [entry
  // warning, map error] becomes [map error, entry warning].
  std::stable_sort(found.begin(), found.end(), [](const Issue& a, const Issue& b) {
    return severityRank(a.rule->severity) < severityRank(b.rule->severity);
  });

  Json report = reportRecord(db->newId("consistency_report"), worldId, db->now(), chosen);
  Json issues = Json::array(), active = Json::array(), ignoredIssues = Json::array();
  // Only active issues are counted by rank; ignored ones add to ignoredCount alone, so totalIssues
  // equals the three counts plus ignoredCount.
  std::int64_t counts[3] = {0, 0, 0};
  for (const auto& issue : found) {
    const std::string signature = issueSignature(issue);
    const bool isIgnored = ignored.count(signature) > 0;
    Json record = issueRecord(issue, worldId, signature, isIgnored);
    if (isIgnored) {
      ignoredIssues.push_back(record);
    } else {
      ++counts[severityRank(issue.rule->severity)];
      active.push_back(record);
    }
    issues.push_back(std::move(record));
  }
  report["totalIssues"] = issues.size();
  report["errorCount"] = counts[0];
  report["warningCount"] = counts[1];
  report["suggestionCount"] = counts[2];
  report["ignoredCount"] = ignoredIssues.size();
  // A failure to store the report is logged and the result is still returned.
  try {
    db->transaction([&] { db->table("consistencyReports").add(report); });
  } catch (const std::exception& e) {
    log::warn(kTag, std::string("Failed to store the consistency report: ") + e.what());
  }
  return {{"report", std::move(report)},
          {"issues", std::move(issues)},
          {"activeIssues", std::move(active)},
          {"ignoredIssues", std::move(ignoredIssues)}};
}

Json ConsistencyChecker::ignoreIssue(const std::string& worldId, const Json& issue, const std::optional<std::string>& note) {
  // The issue is validated before a writable database is required, so bad input gives
  // INVALID_ARGUMENT even without one.
  const auto [signature, ruleId] = issueKeys(issue);
  std::optional<std::string> kept;
  if (note) {
    // The limit applies to the untrimmed note; a note that is only whitespace leaves the record
    // without a note member.
    requireTextWithin(*note, kMaxDescriptionLength, "The note");
    std::string trimmed = text::jsTrim(*note);
    if (!trimmed.empty()) kept = std::move(trimmed);
  }
  store::Database& db = store::detail::writable(store_, "ignore consistency issue");
  return db.transaction([&] {
    store::detail::requireWorld(db, worldId);
    auto table = db.table("consistencyIgnoredIssues");
    // Removing and adding in one transaction makes a repeated ignore replace the world's earlier
    // record for that signature instead of adding a second.
    table.removeWhere({{"worldId", worldId}, {"issueSignature", signature}});
    Json record = {{"id", db.newId("consistency_ignored")}, {"worldId", worldId}, {"issueSignature", signature},
                   {"ruleId", ruleId}};
    if (kept) record["note"] = *kept;
    record["ignoredAt"] = db.now();
    table.add(record);
    return record;
  });
}

std::int64_t ConsistencyChecker::unignoreIssue(const std::string& worldId, const Json& issue) {
  // The rule id is checked in issueKeys but unused here, which gives unignoreIssue the same errors
  // as ignoreIssue.
  const auto [signature, ruleId] = issueKeys(issue);
  (void)ruleId;
  store::Database& db = store::detail::writable(store_, "restore consistency issue");
  return db.transaction([&] {
    store::detail::requireWorld(db, worldId);
    // The number removed is 0 when the issue was not ignored.
    return db.table("consistencyIgnoredIssues").removeWhere({{"worldId", worldId}, {"issueSignature", signature}});
  });
}

Json ConsistencyChecker::getLastReport(const std::string& worldId) {
  store::Database* db = store_.database();
  if (!db) return nullptr;
  try {
    // Two runs within one millisecond share a time: the one stored last is the last report (ids are
    // random and say nothing of order).
    auto s = db->connection().prepare(
        "SELECT doc FROM consistencyReports WHERE worldId = ?1 ORDER BY createdAt DESC, rowid DESC LIMIT 1");
    s.bind(1, worldId);
    if (!s.step()) return nullptr;
    // A stored document that fails to parse gives null instead of an error.
    auto doc = text::parseJson(s.text(0));
    return doc ? *doc : Json(nullptr);
  } catch (const std::exception& e) {
    log::warn(kTag, std::string("Failed to read the last consistency report: ") + e.what());
    return nullptr;
  }
}

}  // namespace lk::checks
