// Records grouped by a key, as the duplicate and per-entry rules walk them: groups in the order they
// were first met, members in the order they joined. A large world makes tens of thousands of groups
// of one member, so a group costs one map entry and no list of its own until its members are asked for.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/text/json.h"

namespace lk::checks {

class OrderedGroups {
 public:
  explicit OrderedGroups(std::size_t expectedMembers = 0);

  void add(std::string key, const Json* member);
  // True when the member was the last to join the group of that key.
  bool lastJoined(const std::string& key, const Json* member) const;

  // Groups are numbered 0 .. size()-1 in the order they were first met.
  std::size_t size() const { return groups_.size(); }
  const std::string& key(std::size_t group) const { return *groups_[group].key; }
  std::size_t count(std::size_t group) const { return groups_[group].count; }
  std::vector<const Json*> members(std::size_t group) const;

 private:
  static constexpr std::size_t kEnd = static_cast<std::size_t>(-1);
  struct Group {
    const std::string* key;
    std::size_t count;
    std::size_t first;
    std::size_t last;
  };
  struct Joined {
    const Json* member;
    std::size_t next;  // the next member of the same group, kEnd for the last
  };
  std::unordered_map<std::string, std::size_t> index_;
  std::vector<Group> groups_;
  std::vector<Joined> joined_;
};

// The ids of the records, in order.
std::vector<std::string> idsOf(const std::vector<const Json*>& records);

}  // namespace lk::checks
