// Normalising, merging and reading a relation type catalogue.
#include "core/graph/relation_type_catalog.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/crypto/random.h"
#include "core/graph/relation_categories.h"
#include "core/graph/relation_type_builtins.h"
#include "core/text/collation.h"
#include "core/text/js_string.h"

namespace lk::graph {
namespace {

// Items without a numeric sortOrder sort after every built-in of their category, since built-in
// orders stop at 100.
constexpr double kMissingSortOrder = 999;

std::string stringField(const Json& item, const char* key) {
  // Returns "" for a non-object, a missing key or a non-string value, so callers cannot tell a
  // missing field from an empty one.
  if (!item.is_object()) return {};
  const auto it = item.find(key);
  return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<bool> boolField(const Json& item, const char* key) {
  // nullopt separates a missing or non-boolean field from false, which lets overlay fall back to
  // the replaced entry.
  if (!item.is_object()) return std::nullopt;
  const auto it = item.find(key);
  if (it == item.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

double sortOrderOf(const Json& item) {
  const auto it = item.find("sortOrder");
  return it != item.end() && it->is_number() ? it->get<double>() : kMissingSortOrder;
}

// The catalogue's item of that key, or null.
const Json* findByKey(const Json* catalog, const std::string& key) {
  // A null or non-array catalogue gives null, so callers fall back to the built-ins. Blank names
  // never match, and the first matching item wins.
  if (!catalog || !catalog->is_array()) return nullptr;
  for (const Json& item : *catalog) {
    const std::string name = stringField(item, "name");
    if (!text::isBlank(name) && relationTypeKey(name) == key) return &item;
  }
  return nullptr;
}

// One item laid over the entry it replaces, field by field.
Json overlay(const Json& item, const std::string& name, const Json* replaced, const NewRelationTypeId& newId) {
  // Starting from a copy of the item keeps fields the catalogue does not know. Any field of the
  // replaced entry that the item lacks, other than id, reverseName and directional, is dropped; a
  // built-in's description or sortOrder, for example, is lost this way.
  Json entry = item;
  std::string id = stringField(item, "id");
  if (id.empty() && replaced) id = stringField(*replaced, "id");
  entry["id"] = id.empty() ? newId() : id;
  entry["name"] = name;
  // The category comes from the item alone and is never inherited from the replaced entry.
  entry["category"] = readRelationCategoryValue(item.contains("category") ? item["category"] : Json());
  std::string reverse = text::jsTrim(stringField(item, "reverseName"));
  // The item's reverse name is trimmed; the replaced entry's is taken as it stands.
  if (reverse.empty() && replaced) reverse = stringField(*replaced, "reverseName");
  if (reverse.empty()) {
    entry.erase("reverseName");
  } else {
    entry["reverseName"] = reverse;
  }
  auto directional = boolField(item, "directional");
  if (!directional && replaced) directional = boolField(*replaced, "directional");
  entry["directional"] = directional.value_or(true);
  // Enabled is not inherited: an item that omits it is enabled even when the entry it replaces was
  // disabled.
  entry["enabled"] = boolField(item, "enabled").value_or(true);
  // A stored list may come from older files or other writers: a position or description of another
  // kind reads as missing rather than reaching the pickers.
  if (entry.contains("sortOrder") && !entry["sortOrder"].is_number()) entry.erase("sortOrder");
  if (entry.contains("description") && !entry["description"].is_string()) entry.erase("description");
  return entry;
}

// A later item whose id is already held gets a fresh one; built-ins claim their fixed ids first, so a
// foreign item can never push a built-in off its id.
void makeIdsUnique(std::vector<Json>& entries, const NewRelationTypeId& newId) {
  std::unordered_set<std::string> taken;
  std::vector<bool> settled(entries.size(), false);
  // The first pass reserves a built-in's fixed id only for an entry whose name still maps to that
  // built-in and still carries its id.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // get<std::string> relies on overlay and builtinRelationTypeJson always writing text name and
    // id fields.
    const auto* builtin = findBuiltinRelationType(relationTypeKey(entries[i]["name"].get<std::string>()));
    const std::string id = entries[i]["id"].get<std::string>();
    if (builtin && id == builtin->id) {
      taken.insert(id);
      settled[i] = true;
    }
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (settled[i]) continue;
    std::string id = entries[i]["id"].get<std::string>();
    while (taken.count(id)) id = newId();
    entries[i]["id"] = id;
    taken.insert(id);
  }
}

Json newType(const std::string& name, const std::string& category) {
  // A sortOrder of 999 matches kMissingSortOrder, so added types sort together with items that
  // have no order.
  return {{"name", name}, {"category", category}, {"directional", true}, {"enabled", true}, {"sortOrder", 999}};
}

}  // namespace

std::string newRelationTypeId() {
  auto b = crypto::randomBytes(16);
  // These two writes set the version 4 and variant bits. The dashes before bytes 4, 6, 8 and 10
  // give the 8-4-4-4-12 hex grouping.
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
  static const char* hex = "0123456789abcdef";
  std::string out = "reltype-";
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += hex[b[i] >> 4];
    out += hex[b[i] & 0xF];
  }
  return out;
}

std::string relationTypeKey(std::string_view name) { return text::comparisonKey(name); }

Json normalizeRelationTypeCatalog(const Json& list, const NewRelationTypeId& newId) {
  std::vector<Json> entries;
  std::unordered_map<std::string, std::size_t> slot;
  // Built-ins fill the first slots. A list item whose key is already present overlays that slot,
  // so among duplicates in the list the last one wins, while ids, reverse names and directions
  // carry over from earlier ones when it lacks them.
  for (const auto& row : builtinRelationTypeRows()) {
    slot.emplace(relationTypeKey(row.name), entries.size());
    entries.push_back(builtinRelationTypeJson(row));
  }
  if (list.is_array()) {
    for (const Json& item : list) {
      if (!item.is_object()) continue;
      const std::string name = text::jsTrim(stringField(item, "name"));
      // Names that are blank after trimming are skipped entirely.
      if (name.empty()) continue;
      const std::string key = relationTypeKey(name);
      const auto found = slot.find(key);
      if (found == slot.end()) {
        slot.emplace(key, entries.size());
        entries.push_back(overlay(item, name, nullptr, newId));
      } else {
        entries[found->second] = overlay(item, name, &entries[found->second], newId);
      }
    }
  }
  makeIdsUnique(entries, newId);

  struct Sorted {
    int category;
    double sortOrder;
    std::string name;
    std::string id;
    std::size_t index;
  };
  std::vector<Sorted> order;
  order.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Json& e = entries[i];
    order.push_back({relationCategoryPosition(e["category"].get<std::string>()), sortOrderOf(e),
                     e["name"].get<std::string>(), e["id"].get<std::string>(), i});
  }
  // std::sort is not stable, but ids are unique after makeIdsUnique, so the final id comparison
  // makes the order fully determined.
  std::sort(order.begin(), order.end(), [](const Sorted& a, const Sorted& b) {
    if (a.category != b.category) return a.category < b.category;
    if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
    if (const int c = text::compareZh(a.name, b.name); c != 0) return c < 0;
    return a.id < b.id;
  });
  Json out = Json::array();
  for (const auto& s : order) out.push_back(std::move(entries[s.index]));
  return out;
}

Json catalogFromStoredText(const std::optional<std::string>& stored, const NewRelationTypeId& newId) {
  if (!stored) return builtinRelationTypes();
  const auto parsed = text::parseJson(*stored);
  // An empty array gives the built-ins directly. Any non-empty array also ends up containing them,
  // through normalisation.
  if (!parsed || !parsed->is_array() || parsed->empty()) return builtinRelationTypes();
  return normalizeRelationTypeCatalog(*parsed, newId);
}

Json mergeRelationTypesFromRelations(const Json& catalog, const std::vector<Json>& relations,
                                     const NewRelationTypeId& newId) {
  Json merged = catalog.is_array() ? catalog : Json::array();
  // Built-in names are in every normalised catalogue; counting them as known keeps a relation of type
  // 朋友 from overriding the built-in with a custom copy when a caller passes a bare list.
  std::unordered_set<std::string> known;
  // Raw built-in names are inserted here; this relies on each built-in name being its own key.
  for (const auto& row : builtinRelationTypeRows()) known.insert(row.name);
  for (const Json& item : merged) {
    const std::string name = stringField(item, "name");
    if (!text::isBlank(name)) known.insert(relationTypeKey(name));
  }
  for (const Json& relation : relations) {
    const std::string type = text::jsTrim(stringField(relation, "relationType"));
    // insert reports false for a known key, so a type used by many relations is added once, with
    // the category of the first relation that uses it.
    if (type.empty() || !known.insert(relationTypeKey(type)).second) continue;
    const bool categorised = relation.is_object() && relation.contains("relationTypeCategory");
    merged.push_back(newType(type, readRelationCategoryValue(categorised ? relation["relationTypeCategory"] : Json())));
  }
  return normalizeRelationTypeCatalog(merged, newId);
}

Json ensureRelationType(const Json& catalog, std::string_view name, std::string_view category,
                        const NewRelationTypeId& newId) {
  const std::string trimmed = text::jsTrim(name);
  // A blank name returns the input unchanged, even when it is not an array.
  if (trimmed.empty()) return catalog;
  const std::string key = relationTypeKey(trimmed);
  Json out = catalog.is_array() ? catalog : Json::array();
  // A match is updated in place without normalising, so its position stays as it is and only the
  // first matching item changes.
  for (Json& item : out) {
    const std::string itemName = stringField(item, "name");
    if (text::isBlank(itemName) || relationTypeKey(itemName) != key) continue;
    item["category"] = readRelationCategory(category);
    item["enabled"] = true;
    return out;
  }
  out.push_back(newType(trimmed, readRelationCategory(category)));
  return normalizeRelationTypeCatalog(out, newId);
}

Json disableRelationTypes(const Json& catalog, const std::vector<std::string>& names) {
  std::unordered_set<std::string> keys;
  for (const auto& n : names) {
    if (!text::isBlank(n)) keys.insert(relationTypeKey(n));
  }
  // A non-array catalogue yields an empty array.
  Json out = catalog.is_array() ? catalog : Json::array();
  for (Json& item : out) {
    const std::string name = stringField(item, "name");
    if (!text::isBlank(name) && keys.count(relationTypeKey(name))) item["enabled"] = false;
  }
  return out;
}

std::string resolveRelationTypeCategory(std::string_view name, const Json& fallbackCategory, const Json* catalog) {
  const std::string key = relationTypeKey(name);
  // When a catalogue is given, the built-ins are not consulted: a name the catalogue lacks gets
  // the fallback category.
  if (catalog) {
    if (const Json* item = findByKey(catalog, key)) {
      return readRelationCategoryValue(item->contains("category") ? (*item)["category"] : Json());
    }
  } else if (const auto* builtin = findBuiltinRelationType(key)) {
    return builtin->category;
  }
  return readRelationCategoryValue(fallbackCategory);
}

bool isDirectionalRelationType(std::string_view name, const Json* catalog) {
  const std::string key = relationTypeKey(name);
  // An item without a boolean directional field falls through to the built-in row of that key.
  if (const Json* item = findByKey(catalog, key)) {
    if (auto flag = boolField(*item, "directional")) return *flag;
  }
  const auto* builtin = findBuiltinRelationType(key);
  // Names that are neither in the catalogue nor built in count as directional.
  return builtin ? builtin->directional : true;
}

std::optional<std::string> reverseRelationName(std::string_view name, const Json* catalog) {
  const std::string key = relationTypeKey(name);
  if (const Json* item = findByKey(catalog, key)) {
    // A reverse name that is blank after trimming falls through to the built-in reverse.
    std::string reverse = text::jsTrim(stringField(*item, "reverseName"));
    if (!reverse.empty()) return reverse;
  }
  const auto* builtin = findBuiltinRelationType(key);
  if (builtin && *builtin->reverseName) return std::string(builtin->reverseName);
  return std::nullopt;
}

}  // namespace lk::graph
