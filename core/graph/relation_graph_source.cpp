// Making the relation graph's source from the rows kept of a world: visible modules and entries in
// their orders, stored relations between visible entries, then the field references not already said.
#include "core/graph/relation_graph_source.h"

#include <algorithm>
#include <unordered_set>

#include "core/graph/field_reference_links.h"
#include "core/text/js_string.h"
#include "core/worlds/field_types.h"
#include "core/worlds/module_visibility.h"

namespace lk::graph {
namespace {

constexpr std::string_view kReferenceId = "entry_ref:";
constexpr std::string_view kReferenceNote = "来自字段引用：";

// The reference relations of the visible entries, made by the field reference link rule. The texts
// of a field (its type, note and their lower-cased forms) are made once per field, not per link.
std::vector<GraphRelation> referenceRelations(const std::vector<Json>& modules,
                                              const std::vector<const GraphEntryRow*>& rows) {
  std::vector<FieldReferenceSource> sources;
  sources.reserve(rows.size());
  for (const GraphEntryRow* row : rows) {
    sources.push_back({row->entry.id, row->entry.moduleId, row->entry.title,
                       row->fieldValues.is_object() ? &row->fieldValues : nullptr, row->titleKey});
  }
  const Json moduleList(modules);
  std::unordered_map<const Json*, GraphRelation> fieldTexts;  // by field: the texts every link of it shares
  std::vector<GraphRelation> out;
  for (auto& l : fieldReferenceLinkList(sources, moduleList)) {
    auto texts = fieldTexts.find(l.field);
    if (texts == fieldTexts.end()) {
      GraphRelation t;
      t.type = text::textOf(*l.field, "label");
      t.note = "来自字段引用：" + text::textOf(*l.module, "name") + " / " + t.type;
      t.id = text::textOf(*l.field, "key");  // the key, for the ids below
      t.reference = true;
      lowerRelationTexts(t);
      texts = fieldTexts.emplace(l.field, std::move(t)).first;
    }
    GraphRelation r = texts->second;
    r.id = "entry_ref:" + rows[l.source]->entry.id + ":" + texts->second.id + ":" + l.targetId;
    r.from = rows[l.source]->entry.id;
    r.to = std::move(l.targetId);
    r.fromSlot = rows[l.source]->entry.slot;
    r.toSlot = rows[l.target]->entry.slot;
    out.push_back(std::move(r));
  }
  return out;
}

// A stored relation's ends and trimmed type: a field reference saying the same is dropped.
struct SameRelation {
  std::size_t from = 0;
  std::size_t to = 0;
  std::string_view type;
  bool operator==(const SameRelation& o) const { return from == o.from && to == o.to && type == o.type; }
};

struct SameRelationHash {
  std::size_t operator()(const SameRelation& k) const {
    return std::hash<std::string_view>{}(k.type) ^ (k.from * 0x9E3779B97F4A7C15ULL) ^ (k.to * 0xC2B2AE3D27D4EB4FULL);
  }
};

}  // namespace

Json GraphRelation::record() const {
  Json r{{"id", id}, {"fromEntryId", from}, {"toEntryId", to}, {"relationType", type}};
  if (!storedCategory.is_null()) r["relationTypeCategory"] = storedCategory;
  const std::pair<const char*, const std::string*> optional[] = {
      {"note", &note},           {"fromRoleLabel", &fromRoleLabel}, {"toRoleLabel", &toRoleLabel},
      {"roleName", &roleName},   {"termStatus", &termStatus},       {"termStartText", &termStartText},
      {"termEndText", &termEndText}};
  for (const auto& [key, value] : optional) {
    if (!value->empty()) r[key] = *value;
  }
  return r;
}

bool isReferenceRelation(std::string_view id, std::string_view note) {
  return id.substr(0, kReferenceId.size()) == kReferenceId || note.substr(0, kReferenceNote.size()) == kReferenceNote;
}

void lowerRelationTexts(GraphRelation& r) {
  r.trimmedType = text::jsTrim(r.type);
  r.lowerType = text::toLower(r.type);
  r.lowerFromRoleLabel = text::toLower(r.fromRoleLabel);
  r.lowerToRoleLabel = text::toLower(r.toRoleLabel);
  r.lowerNote = text::toLower(r.note);
}

std::size_t GraphSource::entryAt(std::string_view id) const {
  const std::uint32_t slot = slots ? slots->find(id) : GraphEntrySlots::kNone;
  return slot < entryAtSlot.size() ? entryAtSlot[slot] : kNoEntry;
}

GraphSource assembleGraphSource(GraphRows& rows) {
  GraphSource g;
  g.world = *rows.world;
  g.modules = worlds::filterVisibleModules(g.world, *rows.modules);
  for (std::size_t i = 0; i < g.modules.size(); ++i) g.moduleIndex.emplace(text::textOf(g.modules[i], "id"), i);

  // The entries come in the order the world's entries are listed in: most recently updated first.
  std::vector<const GraphEntryRow*> visible;
  visible.reserve(rows.entries->size());
  g.moduleOfEntry.reserve(rows.entries->size());
  g.entriesPerModule.assign(g.modules.size(), 0);
  for (const GraphEntryRow* row : *rows.entries) {
    const auto module = g.moduleIndex.find(row->entry.moduleId);
    if (module == g.moduleIndex.end()) continue;
    visible.push_back(row);
    g.moduleOfEntry.push_back(module->second);
    ++g.entriesPerModule[module->second];
  }
  g.slots = rows.slots;
  g.entryAtSlot.assign(rows.slots->size(), GraphSource::kNoEntry);
  g.entries.reserve(visible.size());
  for (const GraphEntryRow* row : visible) {
    std::size_t& at = g.entryAtSlot[row->entry.slot];
    if (at == GraphSource::kNoEntry) at = g.entries.size();
    g.entries.push_back(&row->entry);
  }
  const auto place = [&](GraphRelation& r) {
    r.fromAt = r.fromSlot < g.entryAtSlot.size() ? g.entryAtSlot[r.fromSlot] : GraphSource::kNoEntry;
    r.toAt = r.toSlot < g.entryAtSlot.size() ? g.entryAtSlot[r.toSlot] : GraphSource::kNoEntry;
    return r.fromAt != GraphSource::kNoEntry && r.toAt != GraphSource::kNoEntry;
  };

  // The reference relations are keyed rather than the stored ones (usually far fewer); every one a
  // stored relation says again is dropped.
  std::vector<GraphRelation>& references = *rows.references;
  if (rows.referencesChanged) references = referenceRelations(g.modules, visible);
  for (GraphRelation& r : references) place(r);
  const auto keyOf = [](const GraphRelation& r) { return SameRelation{r.fromAt, r.toAt, r.trimmedType}; };
  std::unordered_set<SameRelation, SameRelationHash> referenceKeys, repeatedKeys;
  referenceKeys.reserve(references.size());
  for (const GraphRelation& r : references) referenceKeys.insert(keyOf(r));

  std::unordered_set<std::string_view> seenTypes;
  g.relations.reserve(rows.storedRelations->size() + references.size());
  for (GraphRelation* r : *rows.storedRelations) {
    if (seenTypes.insert(r->type).second) {
      Json t{{"relationType", r->type}};
      if (!r->storedCategory.is_null()) t["relationTypeCategory"] = r->storedCategory;
      g.typesInUse.push_back(std::move(t));
    }
    if (!place(*r)) continue;
    g.relations.push_back(r);
    if (!referenceKeys.empty() && referenceKeys.count(keyOf(*r))) repeatedKeys.insert(keyOf(*r));
  }
  for (GraphRelation& r : references) {
    if (!repeatedKeys.count(keyOf(r))) g.relations.push_back(&r);
  }
  return g;
}

}  // namespace lk::graph
