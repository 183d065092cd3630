// What the relation graph is drawn from: a world's visible modules and entries, and its relations —
// the stored ones between visible entries followed by those its entry-reference fields make, a field
// reference dropped when a stored relation already says the same.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/store/database.h"
#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::graph {

struct GraphEntry {
  std::string id;
  std::string moduleId;
  std::string title;
  std::string summary;
  std::string updatedAt;
};

// A relation as the graph reads it: the texts its filters, readings and edges use. A reference
// relation is one whose id begins with "entry_ref:" or whose note begins with "来自字段引用：".
struct GraphRelation {
  std::string id;
  std::string from;
  std::string to;
  std::string type;          // as stored (untrimmed)
  Json storedCategory;       // relationTypeCategory as stored, null when absent
  std::string category;      // resolved against the catalogue
  std::string note;
  std::string fromRoleLabel;
  std::string toRoleLabel;
  std::string roleName;
  std::string termStatus;
  std::string termStartText;
  std::string termEndText;
  bool reference = false;

  // The relation-shaped record the reading and term rules take.
  Json record() const;
};

struct GraphSource {
  Json world;
  std::vector<Json> modules;                  // visible, in the world's module order
  std::vector<GraphEntry> entries;            // visible, newest updatedAt first, ties by id
  std::unordered_map<std::string, std::size_t> entryIndex;   // id -> position in entries
  std::unordered_map<std::string, std::size_t> moduleIndex;  // id -> position in modules
  std::vector<GraphRelation> relations;       // stored (id order) then reference, deduplicated
  // The first stored relation of each distinct type text, over all of the world's stored relations
  // (visible or not): what the catalogue merges in.
  std::vector<Json> typesInUse;
};

// The world's graph source, or nothing when the world is not stored or there is no database. Reads only.
std::optional<GraphSource> readGraphSource(store::Store& store, const std::string& worldId);

// Lower-cased notes and tags of the world's entries, for the entry search: id -> texts.
std::unordered_map<std::string, std::vector<std::string>> readEntrySearchTexts(store::Database& db,
                                                                               const std::string& worldId);

bool isReferenceRelation(std::string_view id, std::string_view note);

}  // namespace lk::graph
