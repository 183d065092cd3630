// The entries an edited entry may point a relation or a career record at: the relation panel's target
// chooser (module filter, search, groups, summary line) and the career section's tree of targets.
#pragma once

#include <cstddef>
#include <string>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::graph {

// How many candidates one answer lists at most: a world may hold tens of thousands of entries, the
// chooser shows the newest and the totals, and the search narrows the rest.
inline constexpr std::size_t kDefaultTargetLimit = 200;
inline constexpr std::size_t kMaxTargetLimit = 1000;
inline constexpr std::size_t kCareerTargetLimit = 500;

struct RelationTargetQuery {
  std::string worldId;
  std::string entryId;       // the edited entry, never a candidate ("" or "new" while creating)
  std::string moduleFilter;  // "" for every module
  std::string search;        // matched trimmed and ignoring letter case
  std::string selectedId;    // the chosen target, reported back with whether the filters still show it
  std::size_t limit = kDefaultTargetLimit;
};

// Candidates are the world's entries other than the edited one, except those of hidden modules (the
// law module while its feature is off); an entry whose module is not stored stays a candidate under
// "未知模块". Newest updatedAt first, ties by id. Answers
// {moduleOptions: [{value "" "全部分类"}, {value moduleId, label name + "（" + n + "）"}...] (visible
//  modules with candidates, in module order, n counting the module's candidates before the search),
//  groups: [{moduleId, name, entries: [{id, title, moduleId, moduleName}]}] (the first `limit` of the
//  filtered candidates, grouped in visible module order, then one "未知模块" group with moduleId ""),
//  total (candidates), shown (filtered candidates), listed (entries in the groups), summary,
//  truncatedNotice ("" when every filtered candidate is listed), selected ({id, title, moduleName} or
//  null), selectedShown (whether the chosen target is among the filtered candidates)}.
// The search matches the title, summary, notes, module name or a tag. A world that is not stored
// gives no candidates; never throws.
Json relationTargetCandidates(store::Store& store, const RelationTargetQuery& query);

// The career section's picker: the candidates whose module is faction-like, or every candidate when
// none is. Answers {modules: [{moduleId, name, tree}] (visible module order, then each unknown module
// as "未知模块"; tree as assembleModuleTree builds it over the newest kCareerTargetLimit candidates),
// factionOnly, emptyText (when there is no candidate, else null), truncatedNotice}. Never throws.
Json careerTargets(store::Store& store, const std::string& worldId, const std::string& entryId);

}  // namespace lk::graph
