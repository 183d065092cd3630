// Field reference links derived from entries and modules.
#include "core/graph/field_reference_links.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "core/text/collation.h"
#include "core/worlds/entry_field_values.h"
#include "core/worlds/field_types.h"

namespace lk::graph {
namespace {

using text::textOf;

// Keeps ASCII letters, digits and -_.!~*'() as they are and writes every other byte as %XY in
// uppercase hex. A multi-byte UTF-8 letter is encoded byte by byte. For example, a space becomes
// "%20" and the two bytes C3 A9 become "%C3%A9".
std::string encodeUriComponent(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : s) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos;
    if (keep) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The byte is unsigned, so bytes above 127 give a high nibble of 8 to 15 and stay inside the
      // 16-character table.
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

// Works in passes: modules are indexed by id and entries by position, each module's entryRef
// fields are indexed by key, each entry's values are walked into links, and then the links are
// sorted. The maps hold views into modules and entries, so both must stay unchanged for the whole
// call.
std::vector<FieldReferenceLink> fieldReferenceLinkList(const std::vector<FieldReferenceSource>& entries,
                                                       const Json& modules) {
  std::unordered_map<std::string_view, const Json*> moduleById;
  std::unordered_map<std::string_view, std::size_t> entryById;
  if (modules.is_array()) {
    for (const auto& m : modules) {
      if (!m.is_object()) continue;
      const auto id = m.find("id");
      // A module whose id is missing, not a string or empty is never matched. When two modules
      // share an id, emplace keeps the first.
      if (id != m.end() && id->is_string() && !id->get_ref<const std::string&>().empty()) {
        moduleById.emplace(id->get_ref<const std::string&>(), &m);
      }
    }
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // An entry with an empty id can still be a source but never a target. With duplicate ids, the
    // first entry's position is the one targets resolve to.
    if (!entries[i].id.empty()) entryById.emplace(entries[i].id, i);
  }

  // Per module, its reference fields by key with their position, so that each entry costs what its own
  // values cost and not what the module's field list costs.
  struct RefField {
    std::size_t position;
    const Json* field;
  };
  std::unordered_map<std::string_view, std::unordered_map<std::string, RefField>> refFieldsOf;
  for (const auto& [moduleId, module] : moduleById) {
    // Every indexed module gets a map here, even one with no fields list. This lets the lookup
    // below find an empty map instead of inserting one.
    auto& byKey = refFieldsOf[moduleId];
    const auto fields = module->find("fields");
    if (fields == module->end() || !fields->is_array()) continue;
    for (std::size_t i = 0; i < fields->size(); ++i) {
      const Json& field = (*fields)[i];
      // If two entryRef fields share a key, emplace keeps the earlier one's position.
      if (field.is_object() && worlds::fieldTypeOf(field) == "entryRef") byKey.emplace(textOf(field, "key"), RefField{i, &field});
    }
  }

  std::vector<FieldReferenceLink> links;
  for (std::size_t e = 0; e < entries.size(); ++e) {
    const FieldReferenceSource& entry = entries[e];
    const auto module = moduleById.find(entry.moduleId);
    if (module == moduleById.end() || !entry.fieldValues || !entry.fieldValues->is_object()) continue;
    const auto& byKey = refFieldsOf[module->first];
    if (byKey.empty()) continue;
    // Collects the values in the object's own key order. The sort below restores field order, and
    // positions are unique within one module.
    std::vector<std::pair<RefField, const Json*>> present;
    for (auto it = entry.fieldValues->begin(); it != entry.fieldValues->end(); ++it) {
      const auto field = byKey.find(it.key());
      if (field != byKey.end()) present.emplace_back(field->second, &it.value());
    }
    // Links of one entry follow the module's field order, as the fields are read.
    std::sort(present.begin(), present.end(), [](const auto& a, const auto& b) { return a.first.position < b.first.position; });
    for (const auto& [ref, value] : present) {
      for (auto& targetId : worlds::readReferenceIds(*value)) {
        const auto target = entryById.find(targetId);
        // Self-references and ids naming no entry in the list are dropped. A target named twice in
        // one value gives two links.
        if (targetId == entry.id || target == entryById.end()) continue;
        links.push_back({e, target->second, module->second, ref.field, std::move(targetId)});
      }
    }
  }

  // Sorted by module name, field label and source title in Chinese order, each text keyed once.
  std::unordered_map<const Json*, std::string> moduleKeys, labelKeys;
  std::unordered_map<std::size_t, std::string> titleKeys;
  for (const auto& l : links) {
    if (!moduleKeys.count(l.module)) moduleKeys.emplace(l.module, text::zhSortKey(textOf(*l.module, "name")));
    if (!labelKeys.count(l.field)) labelKeys.emplace(l.field, text::zhSortKey(textOf(*l.field, "label")));
    // A source that arrives with its titleKey is not keyed again.
    if (entries[l.source].titleKey.empty() && !titleKeys.count(l.source)) {
      titleKeys.emplace(l.source, text::zhSortKey(entries[l.source].title));
    }
  }
  const auto titleKey = [&](std::size_t e) -> std::string_view {
    return entries[e].titleKey.empty() ? std::string_view(titleKeys.at(e)) : entries[e].titleKey;
  };
  // Module and field are compared by pointer first, so the same module or field skips the key
  // comparison. Two modules with equal names fall through to the label. The sort is stable, so
  // full ties keep the order of creation: entry order, then field order, then id order within a
  // value.
  std::stable_sort(links.begin(), links.end(), [&](const FieldReferenceLink& a, const FieldReferenceLink& b) {
    if (a.module != b.module) {
      const int c = moduleKeys.at(a.module).compare(moduleKeys.at(b.module));
      if (c != 0) return c < 0;
    }
    if (a.field != b.field) {
      const int c = labelKeys.at(a.field).compare(labelKeys.at(b.field));
      if (c != 0) return c < 0;
    }
    return titleKey(a.source) < titleKey(b.source);
  });
  return links;
}

// All three texts of every record are pushed before any view is taken. Views into strings that a
// growing vector may still move could dangle.
Json buildFieldReferenceLinks(const Json& entries, const Json& modules) {
  if (!entries.is_array()) return Json::array();
  std::vector<const Json*> records;
  std::vector<std::string> texts;  // id, moduleId and title of each record, kept for the views below
  for (const auto& e : entries) {
    // Non-object entries are skipped, so link positions index records and texts (three texts per
    // record), not the input array.
    if (!e.is_object()) continue;
    records.push_back(&e);
    texts.push_back(textOf(e, "id"));
    texts.push_back(textOf(e, "moduleId"));
    texts.push_back(textOf(e, "title"));
  }
  std::vector<FieldReferenceSource> sources;
  sources.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto values = records[i]->find("fieldValues");
    // titleKey stays empty, so the link list keys the titles itself.
    sources.push_back({texts[3 * i], texts[3 * i + 1], texts[3 * i + 2],
                       values == records[i]->end() ? nullptr : &*values, {}});
  }
  Json out = Json::array();
  for (const auto& l : fieldReferenceLinkList(sources, modules)) {
    const std::string& sourceId = texts[3 * l.source];
    const std::string key = textOf(*l.field, "key");
    const std::string label = textOf(*l.field, "label");
    // For example, source "e1", field key "ally" and target "e2" give the id
    // "entry_ref:e1:ally:e2".
    out.push_back(Json{{"id", "entry_ref:" + sourceId + ":" + key + ":" + l.targetId},
                       {"worldId", textOf(*records[l.source], "worldId")},
                       {"sourceEntryId", sourceId},
                       {"targetEntryId", l.targetId},
                       {"sourceTitle", texts[3 * l.source + 2]},
                       {"targetTitle", texts[3 * l.target + 2]},
                       {"sourceModuleId", textOf(*l.module, "id")},
                       {"sourceModuleName", textOf(*l.module, "name")},
                       {"fieldKey", key},
                       {"fieldLabel", label},
                       {"relationType", label}});
  }
  return out;
}

// Non-object links are skipped. createdAt is empty because these relations are derived and never
// stored.
Json fieldReferenceLinksAsRelations(const Json& links) {
  Json out = Json::array();
  if (!links.is_array()) return out;
  for (const auto& l : links) {
    if (!l.is_object()) continue;
    out.push_back(Json{{"id", textOf(l, "id")},
                       {"worldId", textOf(l, "worldId")},
                       {"fromEntryId", textOf(l, "sourceEntryId")},
                       {"toEntryId", textOf(l, "targetEntryId")},
                       {"relationType", textOf(l, "fieldLabel")},
                       {"note", "来自字段引用：" + textOf(l, "sourceModuleName") + " / " + textOf(l, "fieldLabel")},
                       {"createdAt", ""}});
  }
  return out;
}

// The module id fills both moduleId and refModule. For example, worldId "w 1", module "m", key
// "ally" and target "e2" give
// "/world/w%201/entries?moduleId=m&refModule=m&refField=ally&refTarget=e2".
std::string entryListRefUrl(const std::string& worldId, const std::string& sourceModuleId, const std::string& fieldKey,
                            const std::string& targetEntryId) {
  const std::string m = encodeUriComponent(sourceModuleId);
  return "/world/" + encodeUriComponent(worldId) + "/entries?moduleId=" + m + "&refModule=" + m +
         "&refField=" + encodeUriComponent(fieldKey) + "&refTarget=" + encodeUriComponent(targetEntryId);
}

}  // namespace lk::graph
