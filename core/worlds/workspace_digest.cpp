// Derived workspace data and fingerprints.
#include "core/worlds/workspace_digest.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "core/store/repository_support.h"
#include "core/text/js_number.h"
#include "core/text/js_string.h"
#include "core/worlds/age_text.h"
#include "core/worlds/feature_catalog.h"
#include "core/worlds/module_visibility.h"
#include "core/worlds/system_modules.h"

namespace lk::worlds {
namespace {

// Caps recentEntryIds. Heads come newest first, so the first eight heads in visible modules are
// the eight most recently edited visible entries.
constexpr std::size_t kRecentEntries = 8;

// Per-module entry count and latest updatedAt. It is filled in one pass over the heads and looked
// up by module id when the summaries are built.
struct ModuleTally {
  std::int64_t count = 0;
  std::string newest;
};

// Each stat card is {key, label, value, hint}. The value keeps its JSON type, so a count stays a
// number and the age text stays a string.
Json statCard(const char* key, const char* label, Json value, std::string hint) {
  return Json{{"key", key}, {"label", label}, {"value", std::move(value)}, {"hint", std::move(hint)}};
}

}  // namespace

std::vector<EntryHead> loadEntryHeads(store::Database& db, const std::string& worldId) {
  // Three narrow reads that the key indexes answer on their own, joined here: one read of all four
  // columns would fetch every entry's row and document instead.
  std::vector<EntryHead> out;
  // Maps an entry id to its index in out, so the second and third reads fill the rows the first
  // read created. Ids the first read did not return are skipped.
  std::unordered_map<std::string, std::size_t> at;
  {
    // A non-text updatedAt comes back NULL and leaves the head's updatedAt as "". The fingerprint
    // and the tallies then see that entry as having no timestamp.
    auto s = db.connection().prepare(
        "SELECT id, CASE WHEN typeof(updatedAt) = 'text' THEN updatedAt END FROM entries WHERE worldId = ?1 "
        "ORDER BY updatedAt DESC, id");
    s.bind(1, worldId);
    while (s.step()) {
      EntryHead h;
      h.id = s.text(0);
      if (!s.isNull(1)) h.updatedAt = s.text(1);
      at.emplace(h.id, out.size());
      out.push_back(std::move(h));
    }
  }
  {
    auto s = db.connection().prepare("SELECT id, moduleId FROM entries WHERE worldId = ?1 AND moduleId IS NOT NULL");
    s.bind(1, worldId);
    while (s.step()) {
      if (const auto it = at.find(std::string(s.text(0))); it != at.end()) out[it->second].moduleId = s.text(1);
    }
  }
  {
    auto s = db.connection().prepare(
        "SELECT id, sortOrder, typeof(sortOrder) FROM entries WHERE worldId = ?1 AND sortOrder IS NOT NULL");
    s.bind(1, worldId);
    while (s.step()) {
      const auto it = at.find(std::string(s.text(0)));
      if (it == at.end()) continue;
      // The column's storage type picks the reader, so an integer 3 and a real 2.5 both reach
      // formatJsNumber as doubles. They become "3" and "2.5".
      const double value = s.text(2) == "integer" ? static_cast<double>(s.integer(1)) : s.real(1);
      out[it->second].sortOrder = text::formatJsNumber(value);
    }
  }
  return out;
}

std::vector<std::string> loadRelationIds(store::Database& db, const std::string& worldId) {
  auto s = db.connection().prepare("SELECT id FROM relations WHERE worldId = ?1 ORDER BY id");
  s.bind(1, worldId);
  std::vector<std::string> out;
  while (s.step()) out.emplace_back(s.text(0));
  return out;
}

std::uint32_t fnv1a32(std::string_view text) {
  // These are the FNV-1a 32-bit offset basis and prime. Unsigned arithmetic wraps mod 2^32, so
  // each multiply keeps only the low 32 bits.
  std::uint32_t h = 2166136261u;
  for (const unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

std::uint32_t entryFingerprint(const std::vector<EntryHead>& heads) {
  std::uint32_t sum = 0;
  // Addition is commutative, so the fingerprint depends on the set of heads, not their order. The
  // "\n" separators keep id "a1" with updatedAt "" apart from id "a" with updatedAt "1".
  for (const auto& h : heads) sum += fnv1a32(h.id + "\n" + h.updatedAt + "\n" + h.sortOrder);
  return sum;
}

std::uint32_t relationFingerprint(const std::vector<std::string>& ids) {
  std::uint32_t sum = 0;
  for (const auto& id : ids) sum += fnv1a32(id);
  return sum;
}

Json workspaceDerived(const Json& world, const std::vector<Json>& modules, const std::vector<EntryHead>& heads,
                      std::int64_t relationCount, const std::string& now) {
  using store::detail::stringOf;
  const auto visibleModules = filterVisibleModules(world, modules);

  Json derived = Json::object();
  derived["features"] = resolveWorldFeatures(world);
  Json visibleIds = Json::array();
  std::set<std::string> visible;
  std::size_t systemModules = 0;
  for (const auto& m : visibleModules) {
    visible.insert(stringOf(m, "id"));
    visibleIds.push_back(stringOf(m, "id"));
    // Only a boolean true counts. A missing or non-boolean isSystem leaves the module out of the
    // default-module hint and out of the summary's isSystem.
    if (m.value("isSystem", Json()).is_boolean() && m["isSystem"].get<bool>()) ++systemModules;
  }
  derived["visibleModuleIds"] = std::move(visibleIds);
  // Searches every module, hidden ones included, and keeps the first law module in listing order.
  for (const auto& m : modules) {
    if (isLawSystemModule(m)) {
      derived["lawModuleId"] = stringOf(m, "id");
      break;
    }
  }
  bool hasCharacterEntry = false;
  if (const auto character = findCharacterModule(visibleModules, modules)) {
    const std::string characterId = stringOf(*character, "id");
    derived["characterModuleId"] = characterId;
    // Checks all heads against the character module's id, including entries that sit in hidden
    // modules.
    hasCharacterEntry = std::any_of(heads.begin(), heads.end(), [&](const EntryHead& h) { return h.moduleId == characterId; });
  }
  // The navigation offers the relation pages once a character exists; the page holds no entries to see it.
  derived["hasCharacterEntry"] = hasCharacterEntry;

  std::map<std::string, ModuleTally> tallies;
  Json recent = Json::array();
  std::int64_t entryCount = 0;
  std::string newestEntry;
  for (const auto& h : heads) {
    // Entries of modules outside the visible set are left out of the count, the recent list and
    // the tallies.
    if (!visible.count(h.moduleId)) continue;
    ++entryCount;
    // Heads come newest first, so the first non-empty updatedAt among visible entries is the
    // newest edit.
    if (newestEntry.empty()) newestEntry = h.updatedAt;
    if (recent.size() < kRecentEntries) recent.push_back(h.id);
    auto& t = tallies[h.moduleId];
    ++t.count;
    // Plain string comparison. It picks the latest only when all timestamps share one sortable
    // format.
    if (h.updatedAt > t.newest) t.newest = h.updatedAt;
  }
  derived["entryCount"] = entryCount;
  derived["moduleCount"] = visibleModules.size();
  derived["relationCount"] = relationCount;
  derived["recentEntryIds"] = std::move(recent);

  // With no visible entry carrying a timestamp, the world's own updatedAt dates the recent card.
  // If that is empty too, the hint invites a first entry.
  const std::string lastEdit = newestEntry.empty() ? stringOf(world, "updatedAt") : newestEntry;
  Json stats = Json::array();
  // The hint counts at most eight continuable entries. For example, 20 entries give "最近可继续编辑 8 条"
  // and 3 entries give "最近可继续编辑 3 条".
  stats.push_back(statCard("entries", "设定总数", entryCount,
                           entryCount > 0 ? "最近可继续编辑 " + std::to_string(std::min<std::int64_t>(entryCount, 8)) + " 条"
                                          : "还没有任何设定"));
  stats.push_back(statCard("modules", "分类数量", visibleModules.size(), std::to_string(systemModules) + " 个默认分类"));
  stats.push_back(statCard("relations", "关系数", relationCount,
                           relationCount > 0 ? "世界网络正在形成" : "还可以继续补充关联"));
  stats.push_back(statCard("recent", "最近编辑", ageText(lastEdit, now),
                           lastEdit.empty() ? "从新建设定开始" : "继续上次的创作状态"));
  derived["stats"] = std::move(stats);

  Json summaries = Json::array();
  for (const auto& m : visibleModules) {
    const std::string id = stringOf(m, "id");
    const auto tally = tallies.find(id);
    // A module with no visible entries has no tally, so its summary shows 0 entries and the
    // module's own updatedAt.
    const bool hasEntries = tally != tallies.end();
    const std::string description = stringOf(m, "description");
    // A missing or non-numeric sortOrder becomes 0 in the summary.
    const Json sortOrder = m.value("sortOrder", Json());
    summaries.push_back(Json{
        {"id", id},
        {"name", stringOf(m, "name")},
        {"tone", toneOf(m)},
        {"entryCount", hasEntries ? tally->second.count : 0},
        {"updatedAt", hasEntries && !tally->second.newest.empty() ? tally->second.newest : stringOf(m, "updatedAt")},
        {"description", description.empty() ? "暂无分类说明" : description},
        {"isSystem", m.value("isSystem", Json()).is_boolean() && m["isSystem"].get<bool>()},
        {"groupName", text::jsTrim(stringOf(m, "groupName"))},
        {"sortOrder", sortOrder.is_number() ? sortOrder : Json(0)},
    });
  }
  derived["moduleSummaries"] = std::move(summaries);
  return derived;
}

}  // namespace lk::worlds
