// What the entry list's pipeline leaves for the page answer: the visible modules with their rows,
// the displayed rows, the corrected query and the tree placement; shared by the pipeline and the
// page view only.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/text/json.h"
#include "core/worlds/entry_list_index.h"
#include "core/worlds/entry_list_query.h"
#include "core/worlds/entry_list_tree.h"

namespace lk::worlds {

// A visible module with its rows (an empty list when it has no entries).
struct VisibleModule {
  std::string id;
  const Json* module;
  const std::vector<const EntryListRow*>* rows;
  bool character;
};

struct EntryListResult {
  Json world;
  std::vector<Json> modules;
  std::vector<Json> visibleModules;
  std::unordered_map<std::string, const Json*> moduleById;   // every module of the world
  std::vector<VisibleModule> groups;                         // in visible module order
  std::size_t visibleCount = 0;
  EntryListWorldRows* rows = nullptr;
  std::vector<const EntryListRow*> displayed;
  std::shared_ptr<const ModuleTreePlacement> tree;
  EntryListQuery corrected;

  const VisibleModule* group(const std::string& moduleId) const {
    for (const auto& g : groups) {
      if (g.id == moduleId) return &g;
    }
    return nullptr;
  }
  bool isVisibleEntry(const std::string& id) const {
    for (const auto& g : groups) {
      for (const EntryListRow* row : *g.rows) {
        if (row->id == id) return true;
      }
    }
    return false;
  }
};

namespace entry_list_detail {

// The module's field with that key, or null.
const Json* fieldOf(const Json& module, const std::string& key);
// Whether the field is marked filterable.
bool isFilterable(const Json* field);
// The module's fields ordered by `order` (missing 0), ties in list order.
std::vector<const Json*> fieldsInOrder(const Json& module);

}  // namespace entry_list_detail

}  // namespace lk::worlds
