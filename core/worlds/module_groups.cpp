// The module list's group tree.
#include "core/worlds/module_groups.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/text/collation.h"
#include "core/text/js_string.h"
#include "core/worlds/field_keys.h"

namespace lk::worlds {
namespace {

double sortOrderOf(const Json& m) {
  const auto it = m.find("sortOrder");
  return it != m.end() && it->is_number() ? it->get<double>() : 0.0;
}

// Orders modules within a group by sortOrder ascending, then by name through text::compareZh, then
// by id as a plain byte comparison. Two modules tie only when all three match. Example: orders 0
// and 1000 put the order-0 module first, whatever the names.
bool moduleBefore(const Json& a, const Json& b) {
  const double sa = sortOrderOf(a), sb = sortOrderOf(b);
  if (sa != sb) return sa < sb;
  const int byName = text::compareZh(textOf(a, "name"), textOf(b, "name"));
  if (byName != 0) return byName < 0;
  return textOf(a, "id") < textOf(b, "id");
}

// A group under construction. name is the display name (kUngroupedModules for the bucket of
// modules without a group), and modules holds the object entries in input order until they are
// sorted.
struct Group {
  std::string name;
  bool ungrouped;
  std::vector<Json> modules;
};

}  // namespace

Json groupModulesForTree(const Json& modules) {
  std::vector<Group> groups;
  // Maps each group key to that group's position in groups, so each trimmed name gets exactly one
  // group, created in first-seen order.
  std::map<std::string, std::size_t> index;
  if (modules.is_array()) {
    for (const auto& m : modules) {
      if (!m.is_object()) continue;
      const std::string name = text::jsTrim(textOf(m, "groupName"));
      const bool ungrouped = name.empty();
      // The ungrouped bucket uses a key that no real name can equal. A group literally named
      // "未分组分类" therefore stays a separate, non-ungrouped group.
      const std::string key = ungrouped ? std::string("\x01") : name;  // no trimmed name is a control character
      auto it = index.find(key);
      if (it == index.end()) {
        it = index.emplace(key, groups.size()).first;
        groups.push_back({ungrouped ? kUngroupedModules : name, ungrouped, {}});
      }
      groups[it->second].modules.push_back(m);
    }
  }
  // Modules are sorted before the groups because the group comparator reads each group's first
  // module.
  for (auto& g : groups) std::sort(g.modules.begin(), g.modules.end(), moduleBefore);
  std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
    // Returns true exactly when only b is ungrouped, which puts the ungrouped group after every
    // named one.
    if (a.ungrouped != b.ungrouped) return b.ungrouped;
    // front() always exists, because every group receives a module in the same step that creates
    // it.
    const double sa = sortOrderOf(a.modules.front()), sb = sortOrderOf(b.modules.front());
    if (sa != sb) return sa < sb;
    return text::compareZh(a.name, b.name) < 0;
  });
  Json out = Json::array();
  for (const auto& g : groups) {
    Json ids = Json::array();
    for (const auto& m : g.modules) ids.push_back(textOf(m, "id"));
    out.push_back({{"name", g.name}, {"ungrouped", g.ungrouped}, {"moduleIds", ids}});
  }
  return out;
}

}  // namespace lk::worlds
