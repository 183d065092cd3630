// Tag operations and select-value pruning over a world's or a module's entries.
#include <map>
#include <set>

#include "core/common/input_bounds.h"
#include "core/store/entry_repository.h"
#include "core/store/repository_support.h"
#include "core/text/js_string.h"

namespace lk::store {
namespace {

// Same tag as the other entry repository file, so both log under one name.
constexpr const char* kTag = "EntryRepository";

// Inserts an empty array when tags is missing, and replaces a tags value of any other kind,
// discarding it.
Json& tagsOf(Json& entry) {
  Json& tags = entry["tags"];
  if (!tags.is_array()) tags = Json::array();
  return tags;
}

// Read-only. Missing or non-array tags mean no match, and non-string tags are ignored.
bool hasTagKey(const Json& entry, const std::string& key) {
  const auto tags = entry.find("tags");
  if (tags == entry.end() || !tags->is_array()) return false;
  for (const auto& t : *tags) {
    if (t.is_string() && text::comparisonKey(t.get_ref<const std::string&>()) == key) return true;
  }
  return false;
}

// Removes every tag with the key; true when one was removed.
bool dropTagKey(Json& entry, const std::string& key) {
  // Checking first lets rewrite skip entries that lack the key, so they keep their updatedAt.
  if (!hasTagKey(entry, key)) return false;
  Json kept = Json::array();
  for (const auto& t : tagsOf(entry)) {
    // Non-string tags and tags with other keys are kept, in their order.
    if (!(t.is_string() && text::comparisonKey(t.get_ref<const std::string&>()) == key)) kept.push_back(t);
  }
  entry["tags"] = std::move(kept);
  return true;
}

// The options a select field accepts: its groups' options when it has groups, else its own; trimmed,
// without empties and duplicates.
std::set<std::string> allowedOptions(const Json& field) {
  std::set<std::string> allowed;
  const auto add = [&](const Json& options) {
    if (!options.is_array()) return;
    for (const auto& o : options) {
      if (!o.is_string()) continue;
      std::string trimmed = text::jsTrim(o.get_ref<const std::string&>());
      if (!trimmed.empty()) allowed.insert(std::move(trimmed));
    }
  };
  const auto groups = field.find("optionGroups");
  // Groups win only when they form a non-empty array; an empty one falls back to the field's own
  // options. Example: options [" a", "a", ""] give {"a"}.
  if (groups != field.end() && groups->is_array() && !groups->empty()) {
    for (const auto& g : *groups) {
      if (g.is_object() && g.contains("options")) add(g["options"]);
    }
  } else if (field.contains("options")) {
    add(field["options"]);
  }
  return allowed;
}

// One select field to prune: its value key, whether it holds a list, and its trimmed allowed
// options.
struct SelectField {
  std::string key;
  bool multiple;
  std::set<std::string> allowed;
};

// True when the entry's values changed.
bool pruneValues(Json& entry, const std::vector<SelectField>& fields) {
  const auto values = entry.find("fieldValues");
  if (values == entry.end() || !values->is_object()) return false;
  bool changed = false;
  for (const auto& f : fields) {
    const auto v = values->find(f.key);
    if (v == values->end()) continue;
    // With allowed {a, b}, ["a", "c", "a", "b"] becomes ["a", "b"]: unknown items and repeats
    // after the first are dropped. Items are compared untrimmed, so " a" is dropped too.
    if (f.multiple && v->is_array()) {
      Json kept = Json::array();
      std::set<std::string> seen;
      for (const auto& item : *v) {
        if (item.is_string() && f.allowed.count(item.get<std::string>()) && seen.insert(item.get<std::string>()).second) {
          kept.push_back(item);
        }
      }
      // An unchanged list leaves the entry unwritten.
      if (kept == *v) continue;
      changed = true;
      // An emptied list removes the value key entirely.
      if (kept.empty()) {
        values->erase(v);
      } else {
        *v = std::move(kept);
      }
    } else if (!f.multiple && v->is_string() && !v->get_ref<const std::string&>().empty() &&
               !f.allowed.count(v->get<std::string>())) {
      values->erase(v);
      changed = true;
    }
  }
  return changed;
}

}  // namespace

// One transaction and one now serve every entry written. The entries arrive already read, and each
// is copied, so rebuild may change it freely. Only entries that rebuild reports as changed get the
// new updatedAt and a put.
std::vector<std::string> EntryRepository::rewrite(Database& db, const std::vector<Json>& entries,
                                                  const std::function<bool(Json&)>& rebuild) {
  return db.transaction([&] {
    auto table = db.table("entries");
    const std::string now = db.now();
    std::vector<std::string> written;
    for (Json entry : entries) {
      if (!rebuild(entry)) continue;
      entry["updatedAt"] = now;
      table.put(entry);
      written.push_back(detail::stringOf(entry, "id"));
    }
    return written;
  });
}

std::vector<Json> EntryRepository::entriesWithTagKey(Database& db, const std::string& worldId, const std::string& key) {
  std::vector<std::string> values;
  {
    // First collects the distinct spellings in the world whose key matches, for example "Foo" and
    // " foo " for the key "foo".
    auto s = db.connection().prepare(
        "SELECT DISTINCT x.value FROM entries__tags AS x JOIN entries AS e ON e.id = x.id WHERE e.worldId = ?1");
    s.bind(1, worldId);
    while (s.step()) {
      std::string value(s.text(0));
      if (text::comparisonKey(value) == key) values.push_back(std::move(value));
    }
  }
  std::map<std::string, std::string> byId;  // ascending id, as the tag index returns them
  // Each spelling is fetched in turn; keying by id keeps an entry that carries several spellings
  // only once.
  for (const auto& value : values) {
    auto s = db.connection().prepare(
        "SELECT e.id, e.doc FROM entries__tags AS x JOIN entries AS e ON e.id = x.id WHERE x.value = ?1 AND e.worldId = ?2");
    s.bind(1, value).bind(2, worldId);
    while (s.step()) byId.emplace(std::string(s.text(0)), std::string(s.text(1)));
  }
  std::vector<Json> out;
  for (const auto& [id, doc] : byId) out.push_back(Json::parse(doc));
  return out;
}

std::vector<std::string> EntryRepository::addTagToEntries(const std::vector<std::string>& ids, const std::string& tag) {
  const std::string trimmed = text::jsTrim(tag);
  // The length check runs first, so an overlong tag is refused even with no ids or no database.
  requireTextWithin(trimmed, kMaxLabelLength, "A tag");
  Database* db = store_.database();
  // An empty tag, no ids or no database return empty without throwing.
  if (trimmed.empty() || ids.empty() || db == nullptr) return {};
  const std::string key = text::toLower(trimmed);
  return detail::logged(kTag, "Failed to add tag to entries:", [&] {
    return db->transaction([&] {
      auto table = db->table("entries");
      std::vector<std::string> written;
      const std::string now = db->now();
      for (const auto& id : ids) {
        auto entry = table.get(id);
        // Unknown ids and entries that already carry the key in any case are skipped. So "Foo" is
        // not added beside "foo", and a repeated id is written only once.
        if (!entry || hasTagKey(*entry, key)) continue;
        // Stored trimmed, keeping the case it was given.
        tagsOf(*entry).push_back(trimmed);
        (*entry)["updatedAt"] = now;
        table.put(*entry);
        written.push_back(id);
      }
      return written;
    });
  });
}

std::vector<std::string> EntryRepository::removeTagFromEntries(const std::vector<std::string>& ids,
                                                               const std::string& tag) {
  const std::string key = text::comparisonKey(tag);
  Database* db = store_.database();
  if (key.empty() || ids.empty() || db == nullptr) return {};
  return detail::logged(kTag, "Failed to remove tag from entries:", [&] {
    std::vector<Json> entries;
    std::set<std::string> seen;
    auto table = db->table("entries");
    for (const auto& id : ids) {
      // Repeated ids are read once, so each entry is rewritten at most once.
      if (!seen.insert(id).second) continue;
      if (auto e = table.get(id)) entries.push_back(std::move(*e));
    }
    return rewrite(*db, entries, [&](Json& e) { return dropTagKey(e, key); });
  });
}

std::vector<std::string> EntryRepository::renameTagInWorld(const std::string& worldId, const std::string& from,
                                                           const std::string& to) {
  const std::string fromKey = text::comparisonKey(from);
  // Also length-checked first, ahead of the empty-input and database checks.
  const std::string target = text::jsTrim(to);
  requireTextWithin(target, kMaxLabelLength, "A tag");
  // A new name with the old key changes nothing worth writing, whoever calls.
  if (worldId.empty() || fromKey.empty() || target.empty() || text::toLower(target) == fromKey) return {};
  // DB_UNAVAILABLE can only arise after the no-op cases have returned.
  Database& db = detail::writable(store_, "rename tag");
  return detail::logged(kTag, "Failed to rename tag in world " + worldId + ":", [&] {
    return rewrite(db, entriesWithTagKey(db, worldId, fromKey), [&](Json& e) {
      Json rebuilt = Json::array();
      std::set<std::string> seen;
      // Non-string tags stay in place. Blank string tags are dropped and every string tag is
      // trimmed, so such clean-ups alone also count as a change.
      for (const auto& t : tagsOf(e)) {
        if (!t.is_string()) {
          rebuilt.push_back(t);
          continue;
        }
        std::string trimmed = text::jsTrim(t.get_ref<const std::string&>());
        if (trimmed.empty()) continue;
        // With tags ["Old", "new"], renaming "old" to "New" turns "Old" into "New" and keeps it.
        // Then "new" has a seen key and is dropped, leaving ["New"].
        if (text::toLower(trimmed) == fromKey) trimmed = target;
        // Renaming onto a tag the entry already has merges the two; the first one stays.
        if (seen.insert(text::toLower(trimmed)).second) rebuilt.push_back(trimmed);
      }
      // Entries that the rebuild leaves unchanged are not written.
      if (rebuilt == e["tags"]) return false;
      e["tags"] = std::move(rebuilt);
      return true;
    });
  });
}

std::vector<std::string> EntryRepository::removeTagFromWorld(const std::string& worldId, const std::string& tag) {
  const std::string key = text::comparisonKey(tag);
  if (worldId.empty() || key.empty()) return {};
  Database& db = detail::writable(store_, "remove tag");
  return detail::logged(kTag, "Failed to remove tag from world " + worldId + ":", [&] {
    // entriesWithTagKey finds every spelling of the key, so all of them are removed.
    return rewrite(db, entriesWithTagKey(db, worldId, key), [&](Json& e) { return dropTagKey(e, key); });
  });
}

std::vector<std::string> EntryRepository::pruneInvalidSelectValuesForModule(const std::string& worldId,
                                                                            const std::string& moduleId,
                                                                            const Json& fields) {
  std::vector<SelectField> selects;
  // Fields are collected before the id checks; a non-array gives none.
  if (fields.is_array()) {
    for (const auto& f : fields) {
      // Non-objects and fields without a string key are skipped.
      if (!f.is_object() || !f.contains("key") || !f["key"].is_string()) continue;
      const std::string type = detail::stringOf(f, "type");
      if (type != "singleSelect" && type != "multiSelect") continue;
      auto allowed = allowedOptions(f);
      // A select without options never loses its values.
      if (allowed.empty()) continue;
      selects.push_back({f["key"].get<std::string>(), type == "multiSelect", std::move(allowed)});
    }
  }
  // Empty ids or no select to prune return empty before the database is needed.
  if (worldId.empty() || moduleId.empty() || selects.empty()) return {};
  Database& db = detail::writable(store_, "prune select values");
  return detail::logged(kTag, "Failed to prune select values of module " + moduleId + ":", [&] {
    // All the module's entries are read, and rewrite writes only those whose values changed.
    auto entries = db.table("entries").where({{"worldId", worldId}, {"moduleId", moduleId}});
    return rewrite(db, entries, [&](Json& e) { return pruneValues(e, selects); });
  });
}

}  // namespace lk::store
