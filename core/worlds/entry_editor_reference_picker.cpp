// The entry editor's reference picker.
#include "core/worlds/entry_editor_reference_picker.h"

#include <map>
#include <set>

#include "core/store/entry_repository.h"
#include "core/store/module_repository.h"
#include "core/store/module_tree.h"
#include "core/store/repository_support.h"
#include "core/store/tree_node_order.h"
#include "core/text/js_string.h"
#include "core/worlds/entry_field_values.h"
#include "core/worlds/module_visibility.h"

namespace lk::worlds {
namespace {

using store::detail::stringOf;

// Becomes emptyText when the allowed modules hold no candidate at all, whatever the search.
constexpr const char* kNoCandidates =
    " 当前引用范围内还没有可选择的设定。可以先创建对应分类下的设定，或到分类编辑里调整这个填写项的引用范围。 ";
// Put at the front of the warnings when the value names ids but none of them is a stored entry.
constexpr const char* kUnmapped = "当前值不是已映射的设定 ID，可能是旧数据。重新选择一次即可转为正式引用。";

// Returns the first field whose key matches, or a null JSON value when fields is missing or not an
// array, which build turns into an empty picker.
Json fieldOf(const Json& module, const std::string& key) {
  const auto fields = module.find("fields");
  if (fields != module.end() && fields->is_array()) {
    for (const auto& f : *fields) {
      if (f.is_object() && f.value("key", Json()) == key) return f;
    }
  }
  return Json();
}

// The caller passes a needle already lower-cased. An empty needle accepts every entry, and
// non-string tags are ignored.
bool matches(const Json& entry, const std::string& needle) {
  if (needle.empty()) return true;
  for (const char* key : {"title", "summary", "notes"}) {
    if (text::toLower(stringOf(entry, key)).find(needle) != std::string::npos) return true;
  }
  const auto tags = entry.find("tags");
  if (tags != entry.end() && tags->is_array()) {
    for (const auto& t : *tags) {
      if (t.is_string() && text::toLower(t.get<std::string>()).find(needle) != std::string::npos) return true;
    }
  }
  return false;
}

// Same keys as a built picker, so callers read one shape whether or not a picker could be built.
Json emptyPicker() {
  return Json{{"multiple", false}, {"restrictionLabel", ""}, {"hint", ""}, {"modules", Json::array()},
              {"current", Json::array()}, {"warnings", Json::array()}, {"emptyText", nullptr}};
}

Json build(store::Store& store, store::Database& db, const ReferencePickerQuery& q) {
  const auto world = db.table("worlds").get(q.worldId);
  const auto editedModule = db.table("modules").get(q.moduleId);
  // A module of another world gives an empty picker, as a missing one does.
  if (!world || !editedModule || stringOf(*editedModule, "worldId") != q.worldId) return emptyPicker();
  const Json field = fieldOf(*editedModule, q.fieldKey);
  if (!field.is_object()) return emptyPicker();

  const auto modules = store::ModuleRepository(store).listByWorld(q.worldId);
  const auto visibleModules = filterVisibleModules(*world, modules);
  const auto allEntries = store::EntryRepository(store).listByWorld(q.worldId);
  // Candidates come only from visible entries. allEntries is kept for reading the current value.
  const auto entries = filterVisibleEntries(*world, modules, allEntries);
  std::map<std::string, const Json*> moduleById;
  // The map holds pointers into modules, which must outlive it.
  for (const auto& m : modules) moduleById[stringOf(m, "id")] = &m;

  std::vector<std::string> allowed;
  const auto allowedIds = field.find("allowedModuleIds");
  if (allowedIds != field.end() && allowedIds->is_array()) {
    for (const auto& id : *allowedIds) {
      // Non-string and empty ids are skipped. If all are skipped, the field allows any module.
      if (id.is_string() && !id.get<std::string>().empty()) allowed.push_back(id.get<std::string>());
    }
  }
  const std::set<std::string> allowedSet(allowed.begin(), allowed.end());
  const auto isAllowed = [&](const std::string& moduleId) { return allowedSet.empty() || allowedSet.count(moduleId) > 0; };
  const bool multiple = field.value("referenceMode", Json()) == "multiple";

  std::string label = multiple ? "可多选" : "单选";
  if (allowed.empty()) {
    label += "，可引用当前世界中的任意条目";
  } else {
    label += "，仅显示：";
    for (std::size_t i = 0; i < allowed.size(); ++i) {
      const auto m = moduleById.find(allowed[i]);
      // For example, allowed ["m1", "gone"] with m1 named 人物 in a single-choice field gives
      // "单选，仅显示：人物、已删除模块".
      label += (i > 0 ? "、" : "") + (m != moduleById.end() ? stringOf(*m->second, "name") : std::string("已删除模块"));
    }
  }

  // Holds the tree nodes of every module of the world; assembleModuleTree receives all of them
  // with one module's candidates.
  const auto nodes = db.table("treeNodes").where({{"worldId", q.worldId}, {"treeType", store::tree::kModuleTree}});
  const std::string needle = text::toLower(q.search);
  bool anyCandidate = false;
  Json pickerModules = Json::array();
  for (const auto& m : visibleModules) {
    const std::string moduleId = stringOf(m, "id");
    if (!isAllowed(moduleId)) continue;
    std::vector<Json> candidates;
    for (const auto& e : entries) {
      if (stringOf(e, "moduleId") != moduleId || stringOf(e, "id") == q.entryId) continue;
      // Set before the search filter, so a search that matches nothing still leaves emptyText null
      // when the range holds entries.
      anyCandidate = true;
      if (matches(e, needle)) candidates.push_back(e);
    }
    // Modules with no matching candidate are left out of the list.
    if (candidates.empty()) continue;
    pickerModules.push_back({{"moduleId", moduleId}, {"name", stringOf(m, "name")},
                             {"tree", store::assembleModuleTree(m, nodes, candidates)}});
  }

  // The current value reads against every entry of the world: a hidden module's entry is still known.
  std::map<std::string, const Json*> entryById;
  for (const auto& e : allEntries) entryById[stringOf(e, "id")] = &e;
  Json current = Json::array();
  Json warnings = Json::array();
  bool anyKnown = false;
  const auto ids = readReferenceIds(q.value);
  for (const auto& id : ids) {
    const auto e = entryById.find(id);
    if (e == entryById.end()) {
      // An unknown id is shown with the id as its title and is never marked allowed.
      current.push_back({{"id", id}, {"title", id}, {"moduleName", "未知条目"}, {"known", false}, {"allowed", false}});
      continue;
    }
    anyKnown = true;
    const std::string moduleId = stringOf(*e->second, "moduleId");
    const auto m = moduleById.find(moduleId);
    const std::string title = stringOf(*e->second, "title");
    // An entry of a hidden module is still known. Only its module is checked against the allowed
    // set.
    const bool ok = isAllowed(moduleId);
    current.push_back({{"id", id}, {"title", title},
                       {"moduleName", m != moduleById.end() ? stringOf(*m->second, "name") : std::string("未知模块")},
                       {"known", true}, {"allowed", ok}});
    if (!ok) warnings.push_back("“" + title + "”来自未允许的分类。可以移除后重新选择，或到分类编辑里调整这个填写项的引用范围。");
  }
  // Added only when every id is unknown; a mix of known and unknown ids gives no such warning.
  if (!ids.empty() && !anyKnown) warnings.insert(warnings.begin(), kUnmapped);

  return Json{{"multiple", multiple},
              {"restrictionLabel", label},
              {"hint", multiple ? "点击设定可多选 / 再次点击取消，保存后同步到关系图谱" : "点击设定即选择，保存后同步到关系图谱"},
              {"modules", std::move(pickerModules)},
              {"current", std::move(current)},
              {"warnings", std::move(warnings)},
              {"emptyText", anyCandidate ? Json() : Json(kNoCandidates)}};
}

}  // namespace

Json referencePicker(store::Store& store, const ReferencePickerQuery& query) {
  // emptyPicker() is passed as the fallback value, together with a log tag and a message naming
  // the field.
  return store::detail::readOr<Json>("EntryEditor", "Failed to build the reference picker of " + query.fieldKey + ":",
                                     emptyPicker(), [&] {
                                       store::Database* db = store.database();
                                       // Without a database the picker is empty instead of an
                                       // error.
                                       return db == nullptr ? emptyPicker() : build(store, *db, query);
                                     });
}

}  // namespace lk::worlds
