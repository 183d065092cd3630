// Records grouped by a key in first-met order.
#include "core/checks/consistency_groups.h"

#include "core/checks/consistency_values.h"

namespace lk::checks {

// Reserves the three stores for the expected member count: each add takes one joined slot and at
// most one group and one index entry, so nothing reallocates until that count is passed.
OrderedGroups::OrderedGroups(std::size_t expectedMembers) {
  index_.reserve(expectedMembers);
  groups_.reserve(expectedMembers);
  joined_.reserve(expectedMembers);
}

void OrderedGroups::add(std::string key, const Json* member) {
  const std::size_t at = joined_.size();
  joined_.push_back({member, kEnd});
  // try_emplace moves the key only when it inserts; a repeated key keeps its first group number.
  auto [it, inserted] = index_.try_emplace(std::move(key), groups_.size());
  if (inserted) {
    // The map's nodes never move, so the group can point at its key.
    groups_.push_back({&it->first, 1, at, at});
    return;
  }
  Group& g = groups_[it->second];
  // Links the old tail to the new slot; e.g. a key met at slots 0 and 3 leaves joined_[0].next at
  // 3 and last at 3.
  joined_[g.last].next = at;
  g.last = at;
  ++g.count;
}

bool OrderedGroups::lastJoined(const std::string& key, const Json* member) const {
  const auto it = index_.find(key);
  return it != index_.end() && joined_[groups_[it->second].last].member == member;
}

std::vector<const Json*> OrderedGroups::members(std::size_t group) const {
  std::vector<const Json*> out;
  out.reserve(groups_[group].count);
  for (std::size_t i = groups_[group].first; i != kEnd; i = joined_[i].next) out.push_back(joined_[i].member);
  return out;
}

std::vector<std::string> idsOf(const std::vector<const Json*>& records) {
  std::vector<std::string> out;
  out.reserve(records.size());
  for (const Json* r : records) out.push_back(stringMember(*r, "id").value_or(""));
  return out;
}

}  // namespace lk::checks
