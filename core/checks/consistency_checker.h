// The consistency checker of one world: runs the rules of the chosen scopes over the world's stored
// records, stores a report per run, and keeps the issues the user confirmed (ignored) by signature.
// It writes nothing but its two tables, consistencyReports and consistencyIgnoredIssues, and publishes
// no change event.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::checks {

// The scopes in the order their rules run.
const std::vector<std::string>& consistencyScopes();

class ConsistencyChecker {
 public:
  explicit ConsistencyChecker(store::Store& store) : store_(store) {}

  // {report, issues, activeIssues, ignoredIssues}: the rules of the scopes (all six when the list is
  // empty) run in scope order whatever the order given, the issues stable-sorted by severity (error,
  // warning, suggestion) and marked ignored when the world holds an ignored record with their signature.
  // The report (id "consistency_report_…", worldId, createdAt, checkedScopes as given, totalIssues,
  // the active errorCount, warningCount and suggestionCount, ignoredCount) is stored; a failure to store
  // it is logged and the result still returned. Without a database: an unsaved report with all counts 0
  // and no issues. Errors: INVALID_ARGUMENT for a scope that is not one of the six or too many scopes;
  // WORLD_NOT_FOUND for a world that does not exist (nothing is stored).
  Json run(const std::string& worldId, const std::vector<std::string>& scopes = {});

  // Confirms the issue (its `signature`, else its `id`, and its `ruleId`): deletes the world's ignored
  // records with that signature and adds one {id "consistency_ignored_…", worldId, issueSignature,
  // ruleId, note (trimmed, absent when empty), ignoredAt}, both in one transaction. Returns the record.
  // Errors: WORLD_NOT_FOUND; INVALID_ARGUMENT for a missing or oversized signature, rule id or note;
  // "IndexedDB is not available. Cannot ignore consistency issue." without a database.
  Json ignoreIssue(const std::string& worldId, const Json& issue, const std::optional<std::string>& note = {});

  // Deletes the world's ignored records with the issue's signature; returns how many there were.
  // Errors as ignoreIssue.
  std::int64_t unignoreIssue(const std::string& worldId, const Json& issue);

  // The world's report with the latest createdAt, or null. Read errors are logged and give null.
  Json getLastReport(const std::string& worldId);

 private:
  store::Store& store_;
};

}  // namespace lk::checks
