// The main-entry chooser and the add-entries list of the setting packs page.
#include "core/worlds/collection_candidates.h"

#include <algorithm>
#include <list>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "core/common/core_error.h"
#include "core/common/input_bounds.h"
#include "core/store/module_repository.h"
#include "core/store/repository_support.h"
#include "core/store/tree_node_order.h"
#include "core/text/js_string.h"
#include "core/worlds/collection_entries.h"
#include "core/worlds/collection_entry_score.h"
#include "core/worlds/collection_tree.h"

namespace lk::worlds {
namespace {

using store::tree::field;

// The most items either list returns; "total" still counts every qualifying entry.
constexpr std::size_t kCap = 80;
// The byte that separates the parts of a digest's search text.
constexpr char kSeparator = '\x1f';

void requireWorld(store::Store& store, const std::string& worldId) {
  store::Database* db = store.database();
  if (db == nullptr || !db->table("worlds").get(worldId)) {
    throw CoreError("WORLD_NOT_FOUND", "World " + worldId + " not found.");
  }
}

// The digest's search text ends with the field values' text; the part before it holds title, summary,
// notes and tags, each followed by the separator.
std::size_t fieldValuesStart(const std::string& searchText) {
  // Example: "a\x1fb\x1fv" (size 5) searches back from index 3, finds the separator there and
  // returns 4, so the field values are "v". Starting one byte before the end ignores a separator
  // in the last byte. With no separator found, the whole text counts as field values.
  if (searchText.size() < 2) return 0;
  const std::size_t at = searchText.rfind(kSeparator, searchText.size() - 2);
  return at == std::string::npos ? 0 : at + 1;
}

// Title, summary, notes and tags, the module name, then the field values, joined by spaces.
std::string scoredSearchText(const std::string& digestText, const std::string& moduleName) {
  // The module name is spliced in between the entry's own parts and its field values, and
  // separators become spaces. Example: "a\x1fb\x1fv" with module "M" gives "a b M v".
  const std::size_t cut = fieldValuesStart(digestText);
  std::string out = digestText.substr(0, cut);
  out += moduleName;
  out += ' ';
  out.append(digestText, cut);
  std::replace(out.begin(), out.end(), kSeparator, ' ');
  return out;
}

struct CachedTexts {
  // What the prepared forms were made from: the digest's own strings, compared without copying.
  std::string title, moduleName, digestText;
  PreparedEntryTexts prepared;
  // The pass number of the last forEach or keep that set this slot. 0 marks a slot just created by
  // operator[] that holds nothing yet.
  std::uint64_t seen = 0;
};

CachedTexts madeTexts(const std::string& title, const std::string& moduleName, const std::string& digestText) {
  return {title, moduleName, digestText, prepareEntryTexts({title, moduleName, scoredSearchText(digestText, moduleName)})};
}

// Normalising every entry for every keystroke of the chooser would cost far more than the comparison;
// the prepared forms are kept per world and made again only for an entry whose texts differ.
class PreparedTextCache {
 public:
  // Everything, the visitor included, runs under the mutex, so a visitor must not call back into
  // this cache. Stale or new slots are remade in place before being visited.
  template <typename Visit>
  void forEach(const std::string& key, const EntryListWorldRows& rows, const CollectionEntries& names, Visit&& visit) {
    std::lock_guard lock(mutex_);
    auto& cache = worldOf(key);
    // A fresh pass number per call lets the sweep below tell which slots this call touched.
    const std::uint64_t pass = ++pass_;
    std::size_t count = 0;
    for (const auto& group : rows.byModule) {
      const std::string moduleName = names.moduleNameOf(group.moduleId);
      for (const EntryListRow* row : group.rows) {
        ++count;
        // A new id creates an empty slot with seen 0, which forces the make below.
        CachedTexts& texts = cache[row->id];
        if (texts.seen == 0 || texts.title != row->title || texts.moduleName != moduleName ||
            texts.digestText != row->searchText) {
          texts = madeTexts(row->title, moduleName, row->searchText);
        }
        texts.seen = pass;
        visit(*row, texts.prepared);
      }
    }
    // Entries deleted since are dropped once they make up a noticeable share.
    if (cache.size() > count + count / 8 + 16) {
      // Keeps only the slots stamped with this pass, that is the entries still in the world's
      // digest.
      for (auto it = cache.begin(); it != cache.end();) it = it->second.seen == pass ? std::next(it) : cache.erase(it);
    }
  }

  // Texts made elsewhere join the world's cache; an entry a query prepared meanwhile keeps its own.
  void keep(const std::string& key, std::vector<std::pair<std::string, CachedTexts>>&& made) {
    std::lock_guard lock(mutex_);
    auto& cache = worldOf(key);
    const std::uint64_t pass = ++pass_;
    for (auto& [id, texts] : made) {
      CachedTexts& slot = cache[id];
      // A slot already filled, by a query or by an earlier keep, is left alone; only slots created
      // just now by operator[] are filled.
      if (slot.seen != 0) continue;
      slot = std::move(texts);
      slot.seen = pass;
    }
  }

 private:
  // A move-to-front list of per-world caches. A found world is spliced to the front; splice moves
  // no elements, so references into its map stay valid.
  std::unordered_map<std::string, CachedTexts>& worldOf(const std::string& key) {
    for (auto it = worlds_.begin(); it != worlds_.end(); ++it) {
      if (it->first == key) {
        worlds_.splice(worlds_.begin(), worlds_, it);
        return worlds_.front().second;
      }
    }
    worlds_.emplace_front(key, std::unordered_map<std::string, CachedTexts>{});
    while (worlds_.size() > 4) worlds_.pop_back();
    return worlds_.front().second;
  }

  std::mutex mutex_;
  std::uint64_t pass_ = 0;
  std::list<std::pair<std::string, std::unordered_map<std::string, CachedTexts>>> worlds_;
};

PreparedTextCache& preparedTexts() {
  // Allocated once and never deleted, so the cache is never destroyed at program exit.
  // Initialisation of the function-local static happens once even with concurrent callers.
  static PreparedTextCache* cache = new PreparedTextCache();
  return *cache;
}

struct Ranked {
  const EntryListRow* row;
  int score;
};

// Orders by larger updatedAt first, then titleKey, then id, so ties among equal scores still come
// out in a fixed order.
bool newerFirst(const EntryListRow& a, const EntryListRow& b) {
  if (a.updatedAt != b.updatedAt) return a.updatedAt > b.updatedAt;
  if (a.titleKey != b.titleKey) return a.titleKey < b.titleKey;
  return a.id < b.id;
}

Json listOf(std::vector<Ranked>& ranked, const CollectionEntries& entries, bool withScore) {
  // Only the first `shown` items are sorted; the rest stay in unspecified order. Example: 500
  // ranked entries sort just the top 80.
  const std::size_t shown = std::min(ranked.size(), kCap);
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(shown), ranked.end(),
                    [](const Ranked& a, const Ranked& b) {
                      if (a.score != b.score) return a.score > b.score;
                      return newerFirst(*a.row, *b.row);
                    });
  Json items = Json::array();
  for (std::size_t i = 0; i < shown; ++i) {
    const EntryListRow& r = *ranked[i].row;
    Json item = {{"id", r.id},
                 {"title", r.title},
                 {"moduleName", entries.moduleNameOf(r.moduleId)},
                 {"summary", r.summary},
                 {"updatedAt", r.updatedAt}};
    // Only the main-entry chooser returns scores; the add list passes false.
    if (withScore) item["score"] = ranked[i].score;
    items.push_back(std::move(item));
  }
  // total is the count before the cap, so it can exceed the number of items.
  return Json{{"total", static_cast<std::int64_t>(ranked.size())}, {"items", std::move(items)}};
}

// Only the module names are needed beside the digest: no map of every entry is built per query.
CollectionEntries moduleNamesOf(store::Store& store, const std::string& worldId) {
  CollectionEntries names;
  for (const auto& m : store::ModuleRepository(store).listByWorld(worldId)) {
    names.moduleNames.emplace(store::detail::stringOf(m, "id"), store::detail::stringOf(m, "name"));
  }
  return names;
}

}  // namespace

// Returns the world id with no rows for a missing database or world. The strings are copied, so
// the result stays usable after the store moves on.
ChooserTextSources chooserTextSources(store::Store& store, const std::string& worldId) {
  ChooserTextSources out{worldId, {}};
  store::Database* db = store.database();
  if (db == nullptr || !db->table("worlds").get(worldId)) return out;
  const CollectionEntries names = moduleNamesOf(store, worldId);
  const EntryListWorldRows& rows = entryListRows(*db, worldId);
  for (const auto& group : rows.byModule) {
    const std::string moduleName = names.moduleNameOf(group.moduleId);
    for (const EntryListRow* row : group.rows) out.rows.push_back({row->id, row->title, moduleName, row->searchText});
  }
  return out;
}

void prepareMainEntryChooser(const ChooserTextSources& sources) {
  if (sources.rows.empty()) return;
  std::vector<std::pair<std::string, CachedTexts>> made;
  made.reserve(sources.rows.size());
  // All texts are made before the cache lock is taken; the lock is held only inside keep.
  for (const auto& row : sources.rows) made.emplace_back(row.id, madeTexts(row.title, row.moduleName, row.digestText));
  preparedTexts().keep(sources.worldId, std::move(made));
}

Json mainEntryCandidates(store::Store& store, const std::string& worldId, const std::string& query) {
  requireTextWithin(query, kMaxLabelLength, "A search");
  requireWorld(store, worldId);
  const CollectionEntries names = moduleNamesOf(store, worldId);
  // Dereferencing the database is fine here because requireWorld has already thrown when it is
  // null.
  const EntryListWorldRows& rows = entryListRows(*store.database(), worldId);
  const PreparedQuery q = prepareQuery(query);
  std::vector<Ranked> ranked;
  // A query that normalises to nothing, such as only white space, lists every entry with score 1
  // and never touches the cache.
  if (q.normal.empty()) {
    for (const auto& group : rows.byModule) {
      for (const EntryListRow* row : group.rows) ranked.push_back({row, 1});
    }
  } else {
    preparedTexts().forEach(worldId, rows, names, [&](const EntryListRow& row, const PreparedEntryTexts& texts) {
      const int score = scorePrepared(q, texts);
      // Entries scoring 0 are left out, so total counts matches only.
      if (score > 0) ranked.push_back({&row, score});
    });
  }
  return listOf(ranked, names, true);
}

Json addCandidates(store::Store& store, const std::string& worldId, const std::string& folderId,
                   const std::string& query) {
  requireTextWithin(query, kMaxLabelLength, "A search");
  requireTextWithin(folderId, kMaxLabelLength, "A folder id");
  requireWorld(store, worldId);
  const CollectionTree tree = readCollectionTree(store, worldId);
  if (tree.folder(folderId) == nullptr) throw CoreError("TREE_FOLDER_NOT_FOUND");
  // Only entries with a node directly in this folder are excluded; entries placed in its
  // subfolders remain candidates.
  std::unordered_set<std::string> direct;
  for (const Json* n : tree.childrenOf(folderId)) {
    if (store::tree::isEntryNode(*n)) direct.insert(field(*n, "refId"));
  }
  const CollectionEntries entries = readCollectionEntries(store, worldId);
  const std::string needle = text::toLower(text::jsTrim(query));
  // Each module's lower-cased name is computed once per call, on the first entry of that module
  // that meets it.
  std::unordered_map<std::string, std::string> moduleKeys;
  std::vector<Ranked> ranked;
  for (const auto& [id, row] : entries.byId) {
    if (direct.count(id)) continue;
    if (!needle.empty()) {
      auto key = moduleKeys.find(row->moduleId);
      if (key == moduleKeys.end()) key = moduleKeys.emplace(row->moduleId, text::toLower(entries.moduleNameOf(row->moduleId))).first;
      // Only the part of the search text before the field values is searched, together with the
      // module name. The search text itself is not lower-cased here.
      const std::string_view own(row->searchText.data(), fieldValuesStart(row->searchText));
      if (own.find(needle) == std::string_view::npos && key->second.find(needle) == std::string::npos) continue;
    }
    // Every row gets score 0, so the listing falls back to newest first, then title, then id.
    ranked.push_back({row, 0});
  }
  return listOf(ranked, entries, false);
}

}  // namespace lk::worlds
