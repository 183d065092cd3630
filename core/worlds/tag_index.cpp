// The tag index operation and the tag rewrites it sends back.
#include "core/worlds/tag_index.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "core/common/core_error.h"
#include "core/common/input_bounds.h"
#include "core/common/log.h"
#include "core/store/entry_repository.h"
#include "core/text/collation.h"
#include "core/text/js_string.h"
#include "core/worlds/entry_list_index.h"

namespace lk::worlds {
namespace {

// Label used in place of a module name when a module id has no row in the modules table; the
// search filter also matches against it.
constexpr const char* kUnknownModule = "未知模块";

// One tag key's totals, built by readSummaries over the newest-first list of tagged entries. key
// is the lower-cased trimmed text, and name is the first trimmed spelling met, so both come from
// the newest entry carrying the tag.
struct Summary {
  std::string key, name, latestUpdate;
  std::int64_t count = 0;
  std::vector<std::size_t> entries;               // positions in the newest-first entry list, distinct
  std::map<std::string, std::int64_t> modules;    // module id -> occurrences
};

struct ModuleRow {
  std::string id, name;
  std::int64_t count;
};

// The lower-cased title and summary: the first two parts of the digest's search text.
std::pair<std::string_view, std::string_view> loweredTitleAndSummary(const EntryListRow& row) {
  // The digest's parts are separated by the 0x1F unit separator. With no separator the whole text
  // is the title and the summary is empty; with only one separator the summary runs to the end.
  const std::string_view all = row.searchText;
  const std::size_t first = all.find('\x1f');
  if (first == std::string_view::npos) return {all, {}};
  const std::size_t second = all.find('\x1f', first + 1);
  return {all.substr(0, first), all.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1)};
}

// The tags of the world's entries, read from the entry digest the entry list keeps up to date, so
// that neither the documents nor the tag side table are read again for each view.
std::vector<Summary> readSummaries(store::Database& db, const std::string& worldId,
                                   std::vector<const EntryListRow*>& entries) {
  for (const auto& m : entryListRows(db, worldId).byModule) {
    for (const EntryListRow* r : m.rows) {
      if (!r->tags.empty()) entries.push_back(r);
    }
  }
  // Newest updatedAt first, ties broken by id, so the order is stable from call to call. This
  // order decides each tag's name and latestUpdate and the order of its entries.
  std::sort(entries.begin(), entries.end(), [](const EntryListRow* a, const EntryListRow* b) {
    if (a->updatedAt != b->updatedAt) return a->updatedAt > b->updatedAt;
    return a->id < b->id;
  });
  constexpr std::size_t kNoTag = static_cast<std::size_t>(-1);
  // byKey maps a tag key to its slot in out; byText maps each raw text to that slot or to kNoTag.
  // So " Magic" and "magic" share one Summary, and a blank text is trimmed only once.
  std::unordered_map<std::string, std::size_t> byKey, byText;
  std::vector<Summary> out;
  std::vector<std::string_view> seen;
  for (std::size_t at = 0; at < entries.size(); ++at) {
    const EntryListRow& e = *entries[at];
    seen.clear();
    for (const auto& tag : e.tags) {
      const std::string& raw = tag.get_ref<const std::string&>();
      // An entry holding the same text twice counts it once, as the tag index of the table does.
      if (std::find(seen.begin(), seen.end(), raw) != seen.end()) continue;
      seen.push_back(raw);
      // A world has few distinct tag texts and many rows: each text is trimmed and lower-cased once.
      auto known = byText.find(raw);
      if (known == byText.end()) {
        const std::string name = text::jsTrim(raw);
        std::size_t slot = kNoTag;
        if (!name.empty()) {
          std::string key = text::toLower(name);
          // Only the first spelling of a key creates a Summary. Its latestUpdate is the current
          // entry's updatedAt, which is the newest for that key because of the sort above.
          auto [it, fresh] = byKey.emplace(key, out.size());
          if (fresh) out.push_back(Summary{std::move(key), name, e.updatedAt, 0, {}, {}});
          slot = it->second;
        }
        known = byText.emplace(raw, slot).first;
      }
      if (known->second == kNoTag) continue;
      Summary& t = out[known->second];
      ++t.count;
      ++t.modules[e.moduleId];
      // Positions arrive in ascending order, so checking the last one stops two spellings of one
      // key on the same entry from listing it twice. count still rises once for each distinct raw
      // text.
      if (t.entries.empty() || t.entries.back() != at) t.entries.push_back(at);
    }
  }
  // Example: counts 5, 5, 3 put the two fives first, the one whose latestUpdate string compares
  // greater ahead. Keys are unique, so the key comparison settles every remaining tie.
  std::stable_sort(out.begin(), out.end(), [](const Summary& a, const Summary& b) {
    if (a.count != b.count) return a.count > b.count;
    if (a.latestUpdate != b.latestUpdate) return a.latestUpdate > b.latestUpdate;
    return a.key < b.key;
  });
  return out;
}

// Most occurrences first, then compareZh on names. The map yields ids in ascending order and the
// sort is stable, so equal counts with equal names stay in id order.
std::vector<ModuleRow> modulesOf(const Summary& t, const std::unordered_map<std::string, std::string>& names) {
  std::vector<ModuleRow> rows;
  for (const auto& [id, count] : t.modules) {
    const auto n = names.find(id);
    rows.push_back({id, n != names.end() ? n->second : kUnknownModule, count});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const ModuleRow& a, const ModuleRow& b) {
    if (a.count != b.count) return a.count > b.count;
    return text::compareZh(a.name, b.name) < 0;
  });
  return rows;
}

// Only the haystack is lower-cased; callers pass a needle that is already trimmed and lower-cased.
bool contains(const std::string& haystack, const std::string& needle) {
  return text::toLower(haystack).find(needle) != std::string::npos;
}

Json summaryJson(const Summary& t) {
  return Json{{"key", t.key},
              {"name", t.name},
              {"count", t.count},
              {"moduleCount", static_cast<std::int64_t>(t.modules.size())},
              {"latestUpdate", t.latestUpdate}};
}

}  // namespace

Json tagIndexView(store::Store& store, const std::string& worldId, const std::string& query,
                  const std::string& selectedKey) {
  // Both bounds are checked outside the try block, so their errors are never wrapped as
  // TAG_INDEX_LOAD_FAILED.
  requireTextWithin(query, kMaxLabelLength, "A search");
  requireTextWithin(selectedKey, kMaxLabelLength, "A tag");
  store::Database* db = store.database();
  if (db == nullptr || !db->table("worlds").get(worldId)) {
    throw CoreError("WORLD_NOT_FOUND", "World " + worldId + " not found.");
  }
  try {
    std::unordered_map<std::string, std::string> moduleNames;
    {
      // A module name that is not JSON text is read as an empty string. Only ids with no module
      // row fall back to kUnknownModule.
      auto s = db->connection().prepare(
          "SELECT id, CASE WHEN json_type(doc, '$.name') = 'text' THEN json_extract(doc, '$.name') ELSE '' END "
          "FROM modules WHERE worldId = ?1");
      s.bind(1, worldId);
      while (s.step()) moduleNames.emplace(std::string(s.text(0)), std::string(s.text(1)));
    }
    std::vector<const EntryListRow*> entries;
    const std::string needle = text::toLower(text::jsTrim(query));
    // entries must outlive every use of Summary::entries below, because those positions index it.
    const std::vector<Summary> tags = readSummaries(*db, worldId, entries);
    std::vector<const Summary*> shown;
    for (const auto& t : tags) {
      // An empty needle keeps every tag. Otherwise the checks run from cheapest to costliest: the
      // tag name, then its module names, then each carrying entry's title and summary.
      bool keep = needle.empty() || contains(t.name, needle);
      if (!keep) {
        for (const auto& [id, count] : t.modules) {
          const auto n = moduleNames.find(id);
          if (contains(n != moduleNames.end() ? n->second : std::string(kUnknownModule), needle)) { keep = true; break; }
        }
      }
      if (!keep) {
        for (const auto i : t.entries) {
          const auto [title, summary] = loweredTitleAndSummary(*entries[i]);
          if (title.find(needle) != std::string_view::npos || summary.find(needle) != std::string_view::npos) {
            keep = true;
            break;
          }
        }
      }
      if (keep) shown.push_back(&t);
    }
    const Summary* selected = nullptr;
    // The key is matched against all tags, not only the shown ones, so a selection survives a
    // search that hides it. It is normalised the same way as tag keys.
    for (const auto& t : tags) {
      if (!selectedKey.empty() && t.key == text::toLower(text::jsTrim(selectedKey))) selected = &t;
    }
    // With no match, the detail falls back to the first shown tag; with nothing shown it stays
    // null.
    if (selected == nullptr && !shown.empty()) selected = shown.front();

    Json list = Json::array();
    for (const auto* t : shown) list.push_back(summaryJson(*t));
    Json detail;
    if (selected != nullptr) {
      detail = summaryJson(*selected);
      Json modules = Json::array();
      for (const auto& m : modulesOf(*selected, moduleNames)) {
        modules.push_back({{"moduleId", m.id}, {"name", m.name}, {"count", m.count}});
      }
      Json carried = Json::array();
      for (const auto i : selected->entries) {
        const EntryListRow& e = *entries[i];
        const auto n = moduleNames.find(e.moduleId);
        carried.push_back({{"id", e.id},
                           {"title", e.title},
                           {"moduleId", e.moduleId},
                           {"moduleName", n != moduleNames.end() ? n->second : kUnknownModule},
                           {"updatedAt", e.updatedAt}});
      }
      detail["modules"] = std::move(modules);
      detail["entries"] = std::move(carried);
    }
    // total counts every tag of the world, whatever the query filtered out.
    return Json{{"total", static_cast<std::int64_t>(tags.size())},
                {"tags", std::move(list)},
                {"selectedKey", selected ? Json(selected->key) : Json()},
                {"detail", std::move(detail)}};
  } catch (const CoreError&) {
    throw;
  } catch (const std::exception& e) {
    log::warn("TagIndex", "Failed to read the tags of world " + worldId + ": " + e.what());
    throw CoreError("TAG_INDEX_LOAD_FAILED", e.what());
  }
}

Json renameTag(store::Store& store, const std::string& worldId, const std::string& from, const std::string& to) {
  const std::string name = text::jsTrim(to);
  Json written = Json::array();
  // The page's no-op rule belongs to the operation: a blank name or one with the same key writes nothing.
  if (!name.empty() && text::toLower(name) != text::comparisonKey(from)) {
    for (auto& id : store::EntryRepository(store).renameTagInWorld(worldId, from, name)) written.push_back(std::move(id));
  }
  return Json{{"written", std::move(written)}, {"name", name}, {"key", text::toLower(name)}};
}

Json removeTag(store::Store& store, const std::string& worldId, const std::string& tag) {
  Json written = Json::array();
  for (auto& id : store::EntryRepository(store).removeTagFromWorld(worldId, tag)) written.push_back(std::move(id));
  // The reply's name is the trimmed tag; the repository receives the raw tag and decides which
  // entries change.
  return Json{{"written", std::move(written)}, {"name", text::jsTrim(tag)}};
}

}  // namespace lk::worlds
