// What the relation graph is drawn from: a world's visible modules and entries, and its relations —
// the stored ones between visible entries followed by those its entry-reference fields make, a field
// reference dropped when a stored relation already says the same.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/text/json.h"

namespace lk::graph {

struct GraphEntry {
  std::string id;
  std::string moduleId;
  std::string title;
  std::string summary;
  std::string updatedAt;
  // What a search matches, lower-cased once when the entry is read.
  std::string lowerTitle;
  std::string lowerSummary;
  std::vector<std::string> lowerNotesAndTags;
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
  // Positions of the two ends in GraphSource::entries.
  std::size_t fromAt = 0;
  std::size_t toAt = 0;
  std::string trimmedType;   // the type as filters and repeats compare it
  // The type, role labels and note lower-cased once, for a search.
  std::string lowerType;
  std::string lowerFromRoleLabel;
  std::string lowerToRoleLabel;
  std::string lowerNote;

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

// A stored entry as the graph keeps it between answers: its graph texts, its title's sort key and, for
// entries of modules with reference fields, its field values.
struct GraphEntryRow {
  GraphEntry entry;
  std::string titleKey;
  Json fieldValues;  // null unless the entry's module has reference fields
};

// The graph source made from a world, its modules (all of them, in the world's order), its entries and
// its stored relations (any order; they are taken in id order). Reads nothing.
GraphSource assembleGraphSource(const Json& world, const std::vector<Json>& modules,
                                const std::vector<const GraphEntryRow*>& entries,
                                const std::vector<const GraphRelation*>& storedRelations);

// Sets the trimmed type and the lower-cased search texts of a relation read from the store.
void lowerRelationTexts(GraphRelation& r);

bool isReferenceRelation(std::string_view id, std::string_view note);

}  // namespace lk::graph
