// The rules of the entry and field scopes: names, modules and summaries of entries, and the values of
// their fields against the module's field definitions.
#include <algorithm>
#include <unordered_set>

#include "core/checks/consistency_rules.h"
#include "core/checks/consistency_values.h"
#include "core/worlds/entry_field_values.h"

namespace lk::checks {

namespace {

// The fallback title handed to shownText, so issue texts always carry some title for an entry that
// has none.
const std::string kUnnamedEntry = "未命名条目";

std::string idOf(const Json& r) { return stringMember(r, "id").value_or(""); }
std::string entryTitle(const Json& entry) { return shownText(entry, "title", kUnnamedEntry); }
// Any JSON value is turned to text with jsToString and a missing member gives "", so a numeric
// moduleId is looked up and grouped as its text form.
std::string moduleIdOf(const Json& entry) {
  const Json* m = memberOf(entry, "moduleId");
  return m ? jsToString(*m) : "";
}

Issue entryIssue(const char* ruleId, const Json& entry, const TextValues& values) {
  Issue issue = ruleIssue(ruleId, values);
  issue.sourceType = "entry";
  issue.sourceId = idOf(entry);
  return issue;
}

// Compares whole JSON values, so the string "1" does not match the number 1 in a list. Callers
// check nonEmptyList first, so the list is never null here.
bool listHas(const Json* list, const Json& value) {
  return std::find(list->begin(), list->end(), value) != list->end();
}

// A missing, non-array or empty options list means no list check, so any string passes a select
// field.
bool nonEmptyList(const Json* value) { return value && value->is_array() && !value->empty(); }

// The issue a non-empty value of the field raises by its type, if any.
void checkTypedValue(const CheckedWorld& w, const Json& entry, const Json& field, const std::string& key,
                     const Json& value, std::vector<Issue>& out) {
  // A field with no type gives "", which matches no branch below, so its value raises nothing.
  const std::string type = stringMember(field, "type").value_or("");
  // Most values raise nothing: their texts are only made for an issue.
  auto texts = [&] { return TextValues{{"label", concatText(memberOf(field, "label"))}, {"ET", entryTitle(entry)}}; };
  auto raise = [&](const char* ruleId, TextValues values) {
    Issue issue = entryIssue(ruleId, entry, values);
    issue.targetType = "field";
    issue.targetId = key;
    return issue;
  };
  const Json* options = memberOf(field, "options");
  if (type == "number") {
    if (!readNumber(&value)) out.push_back(raise("FIELD_NUMBER_INVALID", texts()));
  } else if (type == "singleSelect") {
    if (!value.is_string() || (nonEmptyList(options) && !listHas(options, value))) {
      TextValues v = texts();
      v.emplace_back("value", jsToString(value));
      out.push_back(raise("FIELD_SINGLE_SELECT_INVALID", v));
    }
  } else if (type == "multiSelect") {
    // One issue per field however many elements are bad; an empty array passes.
    bool bad = !value.is_array();
    if (!bad) {
      for (const auto& element : value) {
        if (!element.is_string() || (nonEmptyList(options) && !listHas(options, element))) bad = true;
      }
    }
    if (bad) out.push_back(raise("FIELD_MULTI_SELECT_INVALID", texts()));
  } else if (type == "tags") {
    if (!value.is_array()) out.push_back(raise("FIELD_TAGS_INVALID", texts()));
  } else if (type == "entryRef") {
    // Missing and out-of-module references are gathered apart and give at most one issue each,
    // targeting the first id and listing all of them. For refs [a, b, c] with a absent and c in a
    // module not allowed, one issue targets a and another targets c.
    std::vector<std::string> missing, outside;
    const Json* allowed = memberOf(field, "allowedModuleIds");
    for (const auto& id : worlds::readReferenceIds(value)) {
      const Json* target = w.entry(id);
      if (!target) {
        missing.push_back(id);
      } else if (nonEmptyList(allowed) && !listHas(allowed, Json(moduleIdOf(*target)))) {
        outside.push_back(id);
      }
    }
    if (!missing.empty()) {
      TextValues v = texts();
      v.emplace_back("count", std::to_string(missing.size()));
      Issue issue = entryIssue("FIELD_ENTRY_REF_MISSING", entry, v);
      issue.targetType = "entry";
      issue.targetId = missing.front();
      issue.relatedSourceIds = missing;
      out.push_back(std::move(issue));
    }
    if (!outside.empty()) {
      Issue issue = entryIssue("FIELD_ENTRY_REF_MODULE_INVALID", entry, texts());
      issue.targetType = "entry";
      issue.targetId = outside.front();
      issue.relatedSourceIds = outside;
      out.push_back(std::move(issue));
    }
  } else if (type == "worldDate") {
    // The value must be an object whose type is "world_date" and whose absoluteDay reads as a
    // number.
    if (!value.is_object() || stringMember(value, "type") != std::optional<std::string>("world_date") ||
        !readNumber(memberOf(value, "absoluteDay"))) {
      out.push_back(raise("FIELD_WORLD_DATE_INVALID", texts()));
    }
  } else if (type == "worldDateRange") {
    // A malformed range returns at once, so its order is never checked as well.
    if (!value.is_object() || stringMember(value, "type") != std::optional<std::string>("world_date_range")) {
      out.push_back(raise("FIELD_WORLD_DATE_RANGE_INVALID", texts()));
      return;
    }
    // A side that is absent or has no numeric absoluteDay gives nullopt, and the reversal test
    // then does not fire; equal start and end days pass.
    auto dayOf = [&](const char* side) -> std::optional<double> {
      const Json* date = memberOf(value, side);
      return date ? readNumber(memberOf(*date, "absoluteDay")) : std::nullopt;
    };
    const auto start = dayOf("start"), end = dayOf("end");
    if (start && end && *start > *end) out.push_back(raise("FIELD_WORLD_DATE_RANGE_REVERSED", texts()));
  }
}

}  // namespace

void checkEntries(const CheckedWorld& w, std::vector<Issue>& out) {
  OrderedGroups inModule(w.entries.size()), byName(w.entries.size());
  for (const auto& entry : w.entries) {
    const Json* title = memberOf(entry, "title");
    // An entry with an empty title still gets its module and summary checks; its empty name key
    // keeps it out of both duplicate groupings below.
    if (isEmptyValue(title)) out.push_back(entryIssue("ENTRY_TITLE_EMPTY", entry, {}));
    const std::string moduleId = moduleIdOf(entry);
    if (!w.module(moduleId)) {
      Issue issue = entryIssue("ENTRY_MODULE_MISSING", entry, {{"ET", entryTitle(entry)}});
      issue.targetType = "module";
      // Without a moduleId member the issue keeps the default targetId; with one, even an empty or
      // unknown id is named.
      if (memberOf(entry, "moduleId")) issue.targetId = moduleId;
      out.push_back(std::move(issue));
    }
    if (isEmptyValue(memberOf(entry, "summary"))) {
      out.push_back(entryIssue("ENTRY_SUMMARY_EMPTY", entry, {{"ET", entryTitle(entry)}}));
    }
    std::string key = nameKey(title);
    if (key.empty()) continue;
    // The unit separator cannot occur in a module id or a trimmed key, so the pair stays unambiguous.
    inModule.add(moduleId + '\x1f' + key, &entry);
    byName.add(std::move(key), &entry);
  }
  // The group's first member is the issue's source and gives the title shown; every member's id
  // goes into relatedSourceIds.
  auto duplicate = [&](const char* ruleId, const std::vector<const Json*>& members) {
    const Json& first = *members.front();
    Issue issue = entryIssue(ruleId, first,
                             {{"first", concatText(memberOf(first, "title"))}, {"count", std::to_string(members.size())}});
    issue.relatedSourceIds = idsOf(members);
    out.push_back(std::move(issue));
  };
  for (std::size_t g = 0; g < inModule.size(); ++g) {
    if (inModule.count(g) >= 2) duplicate("ENTRY_DUPLICATE_NAME_IN_MODULE", inModule.members(g));
  }
  // A name group is reported across modules only when it spans at least two distinct module ids.
  // Three entries named the same in modules A, A and B give an in-module issue with count 2 and an
  // across-modules issue with count 3.
  for (std::size_t g = 0; g < byName.size(); ++g) {
    if (byName.count(g) < 2) continue;
    const auto members = byName.members(g);
    std::unordered_set<std::string> modules;
    for (const Json* m : members) modules.insert(moduleIdOf(*m));
    if (modules.size() >= 2) duplicate("ENTRY_DUPLICATE_NAME_ACROSS_MODULES", members);
  }
}

void checkFields(const CheckedWorld& w, std::vector<Issue>& out) {
  for (const auto& entry : w.entries) {
    const Json* module = w.module(moduleIdOf(entry));
    // Entries whose module is missing are skipped here, so their fields are never checked.
    if (!module) continue;
    const Json* fields = memberOf(*module, "fields");
    if (!fields || !fields->is_array()) continue;
    const Json* values = memberOf(entry, "fieldValues");
    // A fieldValues member that is not an object counts as absent, so every required field of the
    // entry is reported empty.
    if (values && !values->is_object()) values = nullptr;
    for (const auto& field : *fields) {
      if (!field.is_object()) continue;
      const Json* keyValue = memberOf(field, "key");
      // A field without a key uses the literal text "undefined" both to look up its value and as
      // the issue's targetId.
      const std::string key = keyValue ? jsToString(*keyValue) : "undefined";
      const Json* value = values ? memberOf(*values, key.c_str()) : nullptr;
      // An empty required field raises only the required issue; continue skips the typed check.
      if (isTruthy(memberOf(field, "required")) && isEmptyValue(value)) {
        Issue issue = entryIssue("FIELD_REQUIRED_EMPTY", entry,
                                 {{"ET", entryTitle(entry)},
                                  {"label", concatText(memberOf(field, "label"))},
                                  {"module", concatText(memberOf(*module, "name"))}});
        issue.targetType = "field";
        issue.targetId = key;
        out.push_back(std::move(issue));
        continue;
      }
      // An optional field left empty is never checked by type.
      if (isEmptyValue(value)) continue;
      checkTypedValue(w, entry, field, key, *value, out);
    }
  }
}

}  // namespace lk::checks
