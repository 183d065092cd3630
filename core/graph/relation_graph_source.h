// What the relation graph is drawn from: a world's visible modules and entries, and its relations —
// the stored ones between visible entries followed by those its entry-reference fields make, a field
// reference dropped when a stored relation already says the same.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/graph/graph_entry_slots.h"
#include "core/text/json.h"

namespace lk::graph {

struct GraphEntry {
  std::string id;
  std::string moduleId;
  std::string title;
  std::string summary;
  std::string updatedAt;
  std::uint32_t slot = GraphEntrySlots::kNone;  // the id's number among the kept ids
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
  // The numbers of the two ends' ids among the kept ids.
  std::uint32_t fromSlot = GraphEntrySlots::kNone;
  std::uint32_t toSlot = GraphEntrySlots::kNone;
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

// The source points at the kept rows instead of copying them, so that making it again after a save
// costs the orders and positions, not the texts. The rows must outlive it; the relations' end
// positions and categories are written into the kept rows, which only the current source reads.
struct GraphSource {
  static constexpr std::size_t kNoEntry = SIZE_MAX;

  Json world;
  std::vector<Json> modules;                  // visible, in the world's module order
  std::vector<const GraphEntry*> entries;     // visible, newest updatedAt first, ties by id
  std::unordered_map<std::string, std::size_t> moduleIndex;  // id -> position in modules
  std::vector<std::size_t> moduleOfEntry;     // position in modules of each entry's module
  std::vector<std::size_t> entriesPerModule;  // how many visible entries each module holds
  std::vector<GraphRelation*> relations;      // stored (id order) then reference, deduplicated
  // The first stored relation of each distinct type text, over all of the world's stored relations
  // (visible or not): what the catalogue merges in.
  std::vector<Json> typesInUse;
  const GraphEntrySlots* slots = nullptr;
  std::vector<std::size_t> entryAtSlot;       // id number -> position in entries, or kNoEntry
  Json categoriesFrom;                        // the catalogue the relations' categories were resolved with

  // The position of a visible entry, or kNoEntry.
  std::size_t entryAt(std::string_view id) const;
};

// A stored entry as the graph keeps it between answers: its graph texts, its title's sort key and, for
// entries of modules with reference fields, its field values.
struct GraphEntryRow {
  GraphEntry entry;
  std::string titleKey;
  Json fieldValues;  // null unless the entry's module has reference fields
};

// What the source is made from: rows kept between answers. Every id of the entries and relation ends
// has its number in `slots`.
struct GraphRows {
  const Json* world = nullptr;
  const std::vector<Json>* modules = nullptr;       // all of the world's, in its order
  const std::vector<const GraphEntryRow*>* entries = nullptr;  // newest updatedAt first, ties by id
  const std::vector<GraphRelation*>* storedRelations = nullptr;  // in id order
  const GraphEntrySlots* slots = nullptr;
  // The field reference relations of the visible entries; made again (and kept here) when
  // `referencesChanged`, otherwise taken as they are.
  std::vector<GraphRelation>* references = nullptr;
  bool referencesChanged = true;
};

// The graph source made from the kept rows. Reads nothing.
GraphSource assembleGraphSource(GraphRows& rows);

// Sets the trimmed type and the lower-cased search texts of a relation read from the store.
void lowerRelationTexts(GraphRelation& r);

bool isReferenceRelation(std::string_view id, std::string_view note);

}  // namespace lk::graph
