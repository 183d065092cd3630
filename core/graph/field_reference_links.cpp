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
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

Json buildFieldReferenceLinks(const Json& entries, const Json& modules) {
  std::unordered_map<std::string, const Json*> moduleById;
  std::unordered_map<std::string, const Json*> entryById;
  if (modules.is_array()) {
    for (const auto& m : modules) {
      if (m.is_object() && !textOf(m, "id").empty()) moduleById.emplace(textOf(m, "id"), &m);
    }
  }
  if (!entries.is_array()) return Json::array();
  for (const auto& e : entries) {
    if (e.is_object() && !textOf(e, "id").empty()) entryById.emplace(textOf(e, "id"), &e);
  }

  // Per module, its reference fields by key with their position, so that each entry costs what its own
  // values cost and not what the module's field list costs.
  struct RefField {
    std::size_t position;
    const Json* field;
  };
  std::unordered_map<std::string, std::unordered_map<std::string, RefField>> refFieldsOf;
  for (const auto& [moduleId, module] : moduleById) {
    auto& byKey = refFieldsOf[moduleId];
    const auto fields = module->find("fields");
    if (fields == module->end() || !fields->is_array()) continue;
    for (std::size_t i = 0; i < fields->size(); ++i) {
      const Json& field = (*fields)[i];
      if (field.is_object() && worlds::fieldTypeOf(field) == "entryRef") byKey.emplace(textOf(field, "key"), RefField{i, &field});
    }
  }

  std::vector<Json> links;
  for (const auto& entry : entries) {
    if (!entry.is_object()) continue;
    const auto module = moduleById.find(textOf(entry, "moduleId"));
    const auto values = entry.find("fieldValues");
    if (module == moduleById.end() || values == entry.end() || !values->is_object()) continue;
    const auto& byKey = refFieldsOf[module->first];
    std::vector<std::pair<RefField, const Json*>> present;
    for (auto it = values->begin(); it != values->end(); ++it) {
      const auto field = byKey.find(it.key());
      if (field != byKey.end()) present.emplace_back(field->second, &it.value());
    }
    // Links of one entry follow the module's field order, as the fields are read.
    std::sort(present.begin(), present.end(), [](const auto& a, const auto& b) { return a.first.position < b.first.position; });
    const std::string sourceId = textOf(entry, "id");
    for (const auto& [ref, value] : present) {
      const std::string key = textOf(*ref.field, "key");
      const std::string label = textOf(*ref.field, "label");
      for (const auto& targetId : worlds::readReferenceIds(*value)) {
        const auto target = entryById.find(targetId);
        if (targetId == sourceId || target == entryById.end()) continue;
        links.push_back(Json{{"id", "entry_ref:" + sourceId + ":" + key + ":" + targetId},
                             {"worldId", textOf(entry, "worldId")},
                             {"sourceEntryId", sourceId},
                             {"targetEntryId", targetId},
                             {"sourceTitle", textOf(entry, "title")},
                             {"targetTitle", textOf(*target->second, "title")},
                             {"sourceModuleId", module->first},
                             {"sourceModuleName", textOf(*module->second, "name")},
                             {"fieldKey", key},
                             {"fieldLabel", label},
                             {"relationType", label}});
      }
    }
  }
  std::stable_sort(links.begin(), links.end(), [](const Json& a, const Json& b) {
    for (const char* key : {"sourceModuleName", "fieldLabel", "sourceTitle"}) {
      const int c = text::compareZh(a[key].get_ref<const std::string&>(), b[key].get_ref<const std::string&>());
      if (c != 0) return c < 0;
    }
    return false;
  });
  return Json(links);
}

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

std::string entryListRefUrl(const std::string& worldId, const std::string& sourceModuleId, const std::string& fieldKey,
                            const std::string& targetEntryId) {
  const std::string m = encodeUriComponent(sourceModuleId);
  return "/world/" + encodeUriComponent(worldId) + "/entries?moduleId=" + m + "&refModule=" + m +
         "&refField=" + encodeUriComponent(fieldKey) + "&refTarget=" + encodeUriComponent(targetEntryId);
}

}  // namespace lk::graph
