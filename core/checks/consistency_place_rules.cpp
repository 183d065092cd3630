// The rules of the map and wiki scopes: features whose map, layer or entry is gone, unnamed features,
// places on no map; wiki entries with empty summaries, dead links, and clashing titles and aliases.
#include <unordered_set>

#include "core/checks/consistency_rules.h"
#include "core/checks/consistency_values.h"

namespace lk::checks {
namespace {

std::string idOf(const Json& r) { return stringMember(r, "id").value_or(""); }

Issue sourced(const char* ruleId, const char* sourceType, const Json& source, const TextValues& values) {
  Issue issue = ruleIssue(ruleId, values);
  issue.sourceType = sourceType;
  issue.sourceId = idOf(source);
  return issue;
}

// A nullopt targetId leaves the target id unset while the target type is still set.
Issue targeted(Issue issue, const char* targetType, std::optional<std::string> targetId) {
  issue.targetType = targetType;
  issue.targetId = std::move(targetId);
  return issue;
}

// The distinct string ids of a list member, in order.
std::vector<std::string> distinctIds(const Json& record, const char* key) {
  std::vector<std::string> out;
  const Json* list = memberOf(record, key);
  if (!list || !list->is_array()) return out;
  std::unordered_set<std::string> seen;
  for (const auto& id : *list) {
    // Non-string ids are skipped and repeats dropped; e.g. ["a", 1, "b", "a"] gives a, b.
    if (id.is_string() && seen.insert(id.get<std::string>()).second) out.push_back(id.get<std::string>());
  }
  return out;
}

}  // namespace

void checkMaps(const CheckedWorld& w, std::vector<Issue>& out) {
  std::unordered_set<std::string> bound;
  for (const auto& feature : w.mapFeatures) {
    const std::string name = shownText(feature, "name", "未命名对象");
    const auto bindEntryId = stringMember(feature, "bindEntryId");
    // Bindings come from every feature, even one whose map or layer is missing, and are all
    // gathered before any entry is tested.
    if (bindEntryId && !bindEntryId->empty()) bound.insert(*bindEntryId);
    const auto mapId = stringMember(feature, "mapId");
    // An absent mapId raises too, with no target id; the layer check below works the same way.
    if (!mapId || !w.mapIds.count(*mapId)) {
      out.push_back(targeted(sourced("MAP_FEATURE_MAP_MISSING", "mapFeature", feature, {{"FN", name}}), "map", mapId));
    }
    const auto layerId = stringMember(feature, "layerId");
    if (!layerId || !w.mapLayerIds.count(*layerId)) {
      out.push_back(
          targeted(sourced("MAP_FEATURE_LAYER_MISSING", "mapFeature", feature, {{"FN", name}}), "mapLayer", layerId));
    }
    // The name check uses the raw member, while the texts above use shownText with its fallback
    // text.
    if (isEmptyValue(memberOf(feature, "name"))) out.push_back(sourced("MAP_FEATURE_NAME_EMPTY", "mapFeature", feature, {}));
    if (bindEntryId && !bindEntryId->empty() && !w.entry(*bindEntryId)) {
      out.push_back(
          targeted(sourced("MAP_FEATURE_ENTRY_MISSING", "mapFeature", feature, {{"FN", name}}), "entry", bindEntryId));
    }
  }
  for (const auto& entry : w.entries) {
    const Json* module = w.module(stringMember(entry, "moduleId").value_or(""));
    // Only entries of a location module with no feature bound to their id are reported; an entry
    // whose module is unknown is skipped.
    if (!module || !isLocationModule(*module) || bound.count(idOf(entry))) continue;
    Issue issue = sourced("LOCATION_ENTRY_NOT_ON_MAP", "entry", entry,
                          {{"ET", shownText(entry, "title", "未命名条目")}, {"module", concatText(memberOf(*module, "name"))}});
    // The target type is set with no target id, since no feature exists to name.
    issue.targetType = "mapFeature";
    out.push_back(std::move(issue));
  }
}

void checkWiki(const CheckedWorld& w, std::vector<Issue>& out) {
  std::unordered_map<std::string, const Json*> nameIndex;
  for (const auto& entry : w.entries) {
    const std::string key = nameKey(memberOf(entry, "title"));
    // A later entry with the same name key replaces an earlier one, so the clash issue names the
    // last such entry.
    if (!key.empty()) nameIndex[key] = &entry;
  }
  // Titles reserve one group per wiki entry; alias groups grow as needed.
  OrderedGroups titles(w.wikiEntries.size()), aliases;
  // The alias each wiki entry first gave for a key, as stored, by (wiki entry, key).
  std::unordered_map<std::string, std::string> firstAlias;
  for (const auto& wiki : w.wikiEntries) {
    const std::string shown = shownText(wiki, "title", "未命名词条");
    const std::string key = nameKey(memberOf(wiki, "title"));
    // A title whose name key is empty joins no group and is not compared with entries.
    if (!key.empty()) titles.add(key, &wiki);
    if (isEmptyValue(memberOf(wiki, "summary"))) out.push_back(sourced("WIKI_SUMMARY_EMPTY", "wikiEntry", wiki, {{"WT", shown}}));
    // Each missing related id raises its own issue, once per distinct id.
    for (const auto& id : distinctIds(wiki, "relatedEntryIds")) {
      if (w.entry(id)) continue;
      out.push_back(targeted(sourced("WIKI_RELATED_ENTRY_MISSING", "wikiEntry", wiki, {{"WT", shown}}), "entry", id));
    }
    for (const auto& id : distinctIds(wiki, "sourceFragmentIds")) {
      if (w.wikiFragmentIds.count(id)) continue;
      out.push_back(
          targeted(sourced("WIKI_SOURCE_FRAGMENT_MISSING", "wikiEntry", wiki, {{"WT", shown}}), "wikiFragment", id));
    }
    if (!key.empty()) {
      if (const auto it = nameIndex.find(key); it != nameIndex.end()) {
        out.push_back(targeted(sourced("WIKI_TITLE_DUPLICATE_ENTRY", "wikiEntry", wiki,
                                       {{"title", concatText(memberOf(wiki, "title"))}}),
                               "entry", idOf(*it->second)));
      }
    }
    const Json* list = memberOf(wiki, "aliases");
    // Wiki entries without an alias list stop here, after all their other checks.
    if (!list || !list->is_array()) continue;
    for (const auto& alias : *list) {
      const std::string aliasKey = nameKey(&alias);
      // A wiki entry's aliases join one after another, so one already in the group is its last member.
      if (aliasKey.empty() || aliases.lastJoined(aliasKey, &wiki)) continue;
      aliases.add(aliasKey, &wiki);
      // Keyed by id and alias key, so the duplicate issue can quote the alias as its first member
      // wrote it; emplace keeps the earliest text.
      firstAlias.emplace(idOf(wiki) + '\x1f' + aliasKey, jsToString(alias));
    }
  }
  for (std::size_t g = 0; g < titles.size(); ++g) {
    // A title group raises only with two or more members; it is sourced at the first wiki entry
    // met and its key is the signature hint.
    if (titles.count(g) < 2) continue;
    const auto members = titles.members(g);
    const Json& first = *members.front();
    Issue issue = sourced("WIKI_DUPLICATE_TITLE", "wikiEntry", first,
                          {{"first", concatText(memberOf(first, "title"))}, {"count", std::to_string(members.size())}});
    issue.relatedSourceIds = idsOf(members);
    issue.signatureHint = titles.key(g);
    out.push_back(std::move(issue));
  }
  for (std::size_t g = 0; g < aliases.size(); ++g) {
    if (aliases.count(g) < 2) continue;
    const auto members = aliases.members(g);
    const std::string& key = aliases.key(g);
    const Json& first = *members.front();
    // The hint is the alias key, so two alias groups sourced at the same wiki entry still give
    // different signatures.
    Issue issue = sourced("WIKI_ALIAS_DUPLICATE", "wikiEntry", first, {{"alias", firstAlias[idOf(first) + '\x1f' + key]}});
    issue.relatedSourceIds = idsOf(members);
    issue.signatureHint = key;
    out.push_back(std::move(issue));
  }
}

}  // namespace lk::checks
