// Tag suggestions of the entry editor.
#include "core/worlds/entry_editor_tags.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/store/entry_repository.h"
#include "core/store/module_repository.h"
#include "core/store/repository_support.h"
#include "core/text/collation.h"
#include "core/text/js_string.h"
#include "core/worlds/module_visibility.h"

namespace lk::worlds {
namespace {

using store::detail::stringOf;

// Tally counts tags by comparison key, keeping keys in the order first met and the first spelling
// of each key as its label; later spellings of the same key only add to the count.
struct Tally {
  std::vector<std::string> order;  // keys as first met
  std::map<std::string, std::pair<std::string, int>> byKey;  // key -> label, count
  void add(const std::string& tag) {
    const std::string key = text::comparisonKey(tag);
    // A tag whose comparison key is empty is not counted, so it can never become a suggestion.
    if (key.empty()) return;
    // try_emplace leaves an existing label untouched, so "Foo" then "foo" gives the label "Foo"
    // with count 2.
    auto [it, fresh] = byKey.try_emplace(key, tag, 0);
    if (fresh) order.push_back(key);
    ++it->second.second;
  }
};

// An entry whose tags are missing or not an array adds nothing, and non-string elements are
// skipped.
void tallyTags(Tally& tally, const Json& entry) {
  const auto tags = entry.find("tags");
  if (tags == entry.end() || !tags->is_array()) return;
  for (const auto& t : *tags) {
    if (t.is_string()) tally.add(t.get<std::string>());
  }
}

// Ranks the keys not yet taken by count, highest first, with ties broken by compareZh of the
// labels; stable_sort keeps first-met order when the labels also compare equal. For example,
// counts a:3, b:3, c:1 with limit 2 give a and b in collation order, and c stays free for a later
// group.
Json mostFrequent(const Tally& tally, std::set<std::string>& taken, std::size_t limit) {
  std::vector<std::string> keys;
  for (const auto& k : tally.order) {
    if (!taken.count(k)) keys.push_back(k);
  }
  std::stable_sort(keys.begin(), keys.end(), [&](const std::string& a, const std::string& b) {
    const auto& [la, ca] = tally.byKey.at(a);
    const auto& [lb, cb] = tally.byKey.at(b);
    if (ca != cb) return ca > cb;
    return text::compareZh(la, lb) < 0;
  });
  Json out = Json::array();
  for (const auto& k : keys) {
    // The limit is checked before insertion, so only emitted keys are marked taken and keys past
    // the limit can still appear in a later group.
    if (out.size() >= limit) break;
    taken.insert(k);
    out.push_back(tally.byKey.at(k).first);
  }
  return out;
}

Json group(const char* key, const char* title, const char* description, Json tags) {
  return Json{{"key", key}, {"title", title}, {"description", description}, {"tags", std::move(tags)}};
}

}  // namespace

Json suggestTags(store::Store& store, const std::string& worldId, const std::string& entryId,
                 const std::string& moduleId, const Json& draftTags) {
  return store::detail::readOr<Json>("EntryEditor", "Failed to suggest tags for world " + worldId + ":", Json::array(),
                                     [&] {
    store::Database* db = store.database();
    // No database or an unknown world gives an empty list of groups, not an error.
    if (db == nullptr) return Json::array();
    const auto world = db->table("worlds").get(worldId);
    if (!world) return Json::array();
    const auto modules = store::ModuleRepository(store).listByWorld(worldId);
    // Newest first, which is also the order of the recent group.
    const auto entries = filterVisibleEntries(*world, modules, store::EntryRepository(store).listByWorld(worldId));

    // Seeding taken with the draft's keys keeps tags already on the entry out of every group.
    std::set<std::string> taken;
    if (draftTags.is_array()) {
      for (const auto& t : draftTags) {
        if (t.is_string()) taken.insert(text::comparisonKey(t.get<std::string>()));
      }
    }
    Tally sameModule, world_, recent;
    for (const auto& e : entries) {
      // The edited entry's stored tags are excluded so they are not suggested back to it.
      if (stringOf(e, "id") == entryId) continue;
      if (stringOf(e, "moduleId") == moduleId) tallyTags(sameModule, e);
      tallyTags(world_, e);
      tallyTags(recent, e);
    }
    Json groups = Json::array();
    // The groups are computed in display order (module, recent, world) because each one marks its
    // keys taken for the ones after it.
    Json moduleTags = mostFrequent(sameModule, taken, 10);
    Json recentTags = Json::array();
    for (const auto& k : recent.order) {
      if (recentTags.size() >= 10) break;
      // The recent group is not ranked by count; taken.insert both tests and marks a key, so a key
      // already shown or on the draft is skipped.
      if (taken.insert(k).second) recentTags.push_back(recent.byKey.at(k).first);
    }
    Json worldTags = mostFrequent(world_, taken, 12);
    if (!moduleTags.empty()) groups.push_back(group("module", "本模块常用", "同类条目里经常使用的标签", std::move(moduleTags)));
    if (!recentTags.empty()) groups.push_back(group("recent", "最近使用", "最近编辑过的条目标签", std::move(recentTags)));
    if (!worldTags.empty()) groups.push_back(group("world", "当前世界常用", "全世界观里出现频率较高的标签", std::move(worldTags)));
    return groups;
  });
}

}  // namespace lk::worlds
