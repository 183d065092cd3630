// The consistency rules of each scope. Each appends its issues, in production order, to `out`.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/checks/consistency_issue.h"
#include "core/checks/consistency_world.h"

namespace lk::checks {

void checkEntries(const CheckedWorld& w, std::vector<Issue>& out);
void checkFields(const CheckedWorld& w, std::vector<Issue>& out);
void checkRelations(const CheckedWorld& w, std::vector<Issue>& out);
void checkTimeline(const CheckedWorld& w, std::vector<Issue>& out);
void checkMaps(const CheckedWorld& w, std::vector<Issue>& out);
void checkWiki(const CheckedWorld& w, std::vector<Issue>& out);

// Records grouped by a key: groups in the order they were first met, members in the order they joined.
class OrderedGroups {
 public:
  void add(const std::string& key, const Json* member);
  // True when the member is already in the group of that key.
  bool contains(const std::string& key, const Json* member) const;
  const std::vector<std::string>& keys() const { return keys_; }
  const std::vector<const Json*>& members(const std::string& key) const { return groups_.at(key); }

 private:
  std::vector<std::string> keys_;
  std::unordered_map<std::string, std::vector<const Json*>> groups_;
};

// The ids of the records, in order.
std::vector<std::string> idsOf(const std::vector<const Json*>& records);

}  // namespace lk::checks
