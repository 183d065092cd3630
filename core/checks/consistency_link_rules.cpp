// The rules of the relation and timeline scopes: broken ends, empty types, self-links and duplicates of
// relations; dangling temporal index rows, reversed ranges, and births or deaths out of order.
#include <unordered_map>
#include <unordered_set>

#include "core/checks/consistency_rules.h"
#include "core/checks/consistency_values.h"

namespace lk::checks {
namespace {

std::string idOf(const Json& r) { return stringMember(r, "id").value_or(""); }
std::string textMember(const Json& r, const char* key) {
  const Json* v = memberOf(r, key);
  // An absent member reads as empty; any present value, string or not, goes through jsToString.
  return v ? jsToString(*v) : "";
}

// FT and TT: the entry's title as stored (an empty title stays empty), "未知条目" for a missing entry.
std::string endTitle(const CheckedWorld& w, const std::string& entryId) {
  const Json* e = w.entry(entryId);
  return e ? textMember(*e, "title") : "未知条目";
}

Issue relationIssue(const char* ruleId, const Json& relation, const TextValues& values) {
  Issue issue = ruleIssue(ruleId, values);
  issue.sourceType = "relation";
  issue.sourceId = idOf(relation);
  return issue;
}

// TL: displaySnapshot, else fieldLabel, else "未命名时间"; only an absent value falls through.
std::string rowTitle(const Json& row) {
  if (const Json* v = memberOf(row, "displaySnapshot")) return jsToString(*v);
  if (const Json* v = memberOf(row, "fieldLabel")) return jsToString(*v);
  return "未命名时间";
}

// The row's name in the birth and death texts: fieldLabel, else displaySnapshot, else "某个时间字段".
std::string rowLabel(const Json& row) {
  if (const Json* v = memberOf(row, "fieldLabel")) return jsToString(*v);
  if (const Json* v = memberOf(row, "displaySnapshot")) return jsToString(*v);
  return "某个时间字段";
}

Issue rowIssue(const char* ruleId, const Json& row, const char* targetType, const char* targetKey) {
  Issue issue = ruleIssue(ruleId, {{"TL", rowTitle(row)}});
  issue.sourceType = "temporalIndex";
  issue.sourceId = idOf(row);
  issue.targetType = targetType;
  // targetId stays unset when the row lacks the key, which prints as "none" in the signature.
  if (const Json* v = memberOf(row, targetKey)) issue.targetId = jsToString(*v);
  return issue;
}

// A non-empty string id that the set lacks.
bool namesMissing(const Json& row, const char* key, const std::unordered_set<std::string>& ids) {
  const auto id = stringMember(row, key);
  // An absent or empty id counts as not missing, so a row without that reference raises nothing.
  return id && !id->empty() && !ids.count(*id);
}

std::unordered_set<std::string> keysWithRole(const Json& module, const char* role) {
  std::unordered_set<std::string> out;
  const Json* fields = memberOf(module, "fields");
  if (!fields || !fields->is_array()) return out;
  for (const auto& f : *fields) {
    // Comparing optionals means a field with no string calendarRole never matches.
    if (stringMember(f, "calendarRole") == std::optional<std::string>(role)) {
      if (const Json* key = memberOf(f, "key")) out.insert(jsToString(*key));
    }
  }
  return out;
}

struct RoleKeys {
  std::unordered_set<std::string> birth;
  std::unordered_set<std::string> death;
};

// The birth and death keys of each module, read once per module rather than once per entry.
class RoleKeysByModule {
 public:
  const RoleKeys& of(const Json& module) {
    // Keyed by the module record's address, so the cache holds only while those records stay where
    // they are.
    auto [it, inserted] = keys_.try_emplace(&module);
    if (inserted) it->second = {keysWithRole(module, "birth"), keysWithRole(module, "death")};
    return it->second;
  }

 private:
  std::unordered_map<const Json*, RoleKeys> keys_;
};

void checkBirthAndDeath(const CheckedWorld& w, const OrderedGroups& byEntry, std::size_t group,
                        RoleKeysByModule& roleKeys, std::vector<Issue>& out) {
  const std::string& entryId = byEntry.key(group);
  const Json* entry = w.entry(entryId);
  // An unknown entry, or an entry whose own module is unknown, leaves no birth or death fields to
  // compare.
  if (!entry) return;
  const Json* module = w.module(textMember(*entry, "moduleId"));
  if (!module) return;
  const RoleKeys& keys = roleKeys.of(*module);
  // Without a birth or death field there is nothing to compare.
  if (keys.birth.empty() && keys.death.empty()) return;
  const Json* birthRow = nullptr;
  const Json* deathRow = nullptr;
  std::vector<const Json*> others;
  for (const Json* row : byEntry.members(group)) {
    const std::string key = textMember(*row, "fieldKey");
    const bool birth = keys.birth.count(key) > 0, death = keys.death.count(key) > 0;
    // Only the first birth row and first death row in join order count; a key in both sets makes
    // its row both, and keeps it out of others.
    if (birth && !birthRow) birthRow = row;
    if (death && !deathRow) deathRow = row;
    if (!birth && !death) others.push_back(row);
  }
  const auto birth = birthRow ? readNumber(memberOf(*birthRow, "absoluteDayStart")) : std::nullopt;
  std::optional<double> death;
  if (deathRow) {
    const Json* start = memberOf(*deathRow, "absoluteDayStart");
    // Death falls back to absoluteDayEnd only when absoluteDayStart is absent, not when it is
    // present but yields no number.
    death = readNumber(start ? start : memberOf(*deathRow, "absoluteDayEnd"));
  }
  const std::string title = shownText(*entry, "title", "未命名条目");
  auto raise = [&](const char* ruleId, const Json& row) {
    Issue issue = ruleIssue(ruleId, {{"ET", title}, {"rowLabel", rowLabel(row)}});
    issue.sourceType = "entry";
    issue.sourceId = entryId;
    issue.targetType = "temporalIndex";
    issue.targetId = idOf(row);
    out.push_back(std::move(issue));
  };
  if (birth) {
    for (const Json* row : others) {
      const auto start = readNumber(memberOf(*row, "absoluteDayStart"));
      // At most one birth issue per entry, for the first other row that starts earlier; e.g. birth
      // 100 and rows starting 120, 90, 80 flag only the row at 90.
      if (start && *start < *birth) {
        raise("TIMELINE_BIRTH_AFTER_EVENT", *row);
        break;
      }
    }
  }
  if (death) {
    for (const Json* row : others) {
      const auto start = readNumber(memberOf(*row, "absoluteDayStart"));
      // Likewise at most one death issue; e.g. death 50 and rows starting 40, 60, 70 flag only the
      // row at 60, and rows with no readable start are passed over.
      if (start && *start > *death) {
        raise("TIMELINE_DEATH_BEFORE_EVENT", *row);
        break;
      }
    }
  }
}

// The name key of each relation type, worked out once per distinct type text.
class TypeKeys {
 public:
  const std::string& of(const Json* type) {
    // Non-string types are not cached: their key goes into scratch_, which the next call
    // overwrites, so the reference must be used before calling again.
    if (!type || !type->is_string()) {
      scratch_ = nameKey(type);
      return scratch_;
    }
    const auto& text = type->get_ref<const std::string&>();
    auto it = keys_.find(text);
    // The cache is keyed by raw type text, so nameKey runs once per distinct text even when texts
    // share a key.
    if (it == keys_.end()) it = keys_.emplace(text, nameKey(type)).first;
    return it->second;
  }

 private:
  std::unordered_map<std::string, std::string> keys_;
  std::string scratch_;
};

}  // namespace

void checkRelations(const CheckedWorld& w, std::vector<Issue>& out) {
  // Sized for one group per relation, the most there can be.
  OrderedGroups groups(w.relations.size());
  TypeKeys typeKeys;
  for (const auto& relation : w.relations) {
    const std::string from = textMember(relation, "fromEntryId");
    const std::string to = textMember(relation, "toEntryId");
    const bool fromExists = w.entry(from) != nullptr, toExists = w.entry(to) != nullptr;
    auto withEntryTarget = [&](Issue issue, const char* key) {
      issue.targetType = "entry";
      // targetId is set only when the relation has that member, so an absent end leaves it unset.
      if (memberOf(relation, key)) issue.targetId = textMember(relation, key);
      return issue;
    };
    if (!fromExists) out.push_back(withEntryTarget(relationIssue("RELATION_FROM_ENTRY_MISSING", relation, {}), "fromEntryId"));
    if (!toExists) out.push_back(withEntryTarget(relationIssue("RELATION_TO_ENTRY_MISSING", relation, {}), "toEntryId"));
    const Json* type = memberOf(relation, "relationType");
    if (isEmptyValue(type)) {
      out.push_back(relationIssue("RELATION_TYPE_EMPTY", relation, {{"FT", endTitle(w, from)}, {"TT", endTitle(w, to)}}));
    }
    const Json* fromValue = memberOf(relation, "fromEntryId");
    const Json* toValue = memberOf(relation, "toEntryId");
    // Compares the raw JSON values, so ids must match in type too; two absent ends are no
    // self-link though textMember reads both as empty.
    if (fromValue && toValue && *fromValue == *toValue) {
      out.push_back(withEntryTarget(relationIssue("RELATION_SELF_LINK", relation, {{"FT", endTitle(w, from)}}), "fromEntryId"));
    }
    // The type enters by its name key while the ends enter as exact text, so relations whose types
    // share a key count as duplicates.
    groups.add(from + "::" + to + "::" + typeKeys.of(type), &relation);
  }
  for (std::size_t g = 0; g < groups.size(); ++g) {
    // A lone relation raises nothing; the issue is sourced at the first relation met and lists
    // every member's id in join order.
    if (groups.count(g) < 2) continue;
    const auto members = groups.members(g);
    const Json& first = *members.front();
    Issue issue = relationIssue("RELATION_DUPLICATE", first,
                                {{"FT", endTitle(w, textMember(first, "fromEntryId"))},
                                 {"TT", endTitle(w, textMember(first, "toEntryId"))},
                                 {"count", std::to_string(members.size())}});
    issue.relatedSourceIds = idsOf(members);
    out.push_back(std::move(issue));
  }
}

void checkTimeline(const CheckedWorld& w, std::vector<Issue>& out) {
  OrderedGroups byEntry(w.indexRows.size());
  for (const auto& row : w.indexRows) {
    std::string entryId = textMember(row, "entryId");
    // A row can raise several of these issues at once; each check is independent of the others.
    if (!w.entry(entryId)) out.push_back(rowIssue("TIMELINE_ENTRY_MISSING", row, "entry", "entryId"));
    if (!w.module(textMember(row, "moduleId"))) out.push_back(rowIssue("TIMELINE_MODULE_MISSING", row, "module", "moduleId"));
    if (namesMissing(row, "calendarSystemId", w.calendarSystemIds)) {
      out.push_back(rowIssue("TIMELINE_CALENDAR_SYSTEM_MISSING", row, "calendarSystem", "calendarSystemId"));
    }
    if (namesMissing(row, "calendarRegimeId", w.calendarRegimeIds)) {
      out.push_back(rowIssue("TIMELINE_CALENDAR_REGIME_MISSING", row, "calendarRegime", "calendarRegimeId"));
    }
    const auto start = readNumber(memberOf(row, "absoluteDayStart"));
    const auto end = readNumber(memberOf(row, "absoluteDayEnd"));
    // Only a readable start after a readable end raises; e.g. start 200 and end 150 raise, and a
    // missing end raises nothing.
    if (start && end && *start > *end) out.push_back(rowIssue("TIMELINE_RANGE_REVERSED", row, "entry", "entryId"));
    // Rows join their entry's group even when the entry is missing; checkBirthAndDeath skips such
    // groups.
    byEntry.add(std::move(entryId), &row);
  }
  // One cache for the whole pass, so each module's role keys are read once.
  RoleKeysByModule roleKeys;
  // Entries are checked in the order their first row appears.
  for (std::size_t g = 0; g < byEntry.size(); ++g) checkBirthAndDeath(w, byEntry, g, roleKeys, out);
}

}  // namespace lk::checks
