// Making and converting field definitions.
#include "core/worlds/field_builder.h"

#include <algorithm>
#include <limits>
#include <set>

#include "core/crypto/random.h"
#include "core/text/js_string.h"
#include "core/worlds/age_text.h"
#include "core/worlds/field_keys.h"
#include "core/worlds/field_types.h"

namespace lk::worlds {
namespace {

// The digits 0-9 and then a-z, indexed 0 to 35.
constexpr const char* kDigits36 = "0123456789abcdefghijklmnopqrstuvwxyz";

// Writes the value in base 36, most significant digit first. Zero and negative values both give
// "0". For example, 71 = 1*36 + 35 gives "1z".
std::string base36(std::int64_t v) {
  if (v <= 0) return "0";
  std::string out;
  while (v > 0) {
    out.insert(out.begin(), kDigits36[v % 36]);
    v /= 36;
  }
  return out;
}

// The value is trimmed first. When nothing is left, the key is erased rather than stored as "".
void setOptionalText(Json& field, const char* key, const Json& partial) {
  const std::string v = text::jsTrim(textOf(partial, key));
  if (v.empty()) {
    field.erase(key);
  } else {
    field[key] = v;
  }
}

// Options of the groups, then of the flat list, each once, in first-seen order.
std::vector<std::string> flattenedOptions(const Json& field) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  // The set deduplicates across the group lists and the flat list, and non-string options are
  // skipped.
  auto take = [&](const Json& list) {
    if (!list.is_array()) return;
    for (const auto& o : list) {
      if (o.is_string() && seen.insert(o.get<std::string>()).second) out.push_back(o.get<std::string>());
    }
  };
  const auto groups = field.find("optionGroups");
  if (groups != field.end() && groups->is_array()) {
    for (const auto& g : *groups) {
      if (g.is_object()) take(g.value("options", Json()));
    }
  }
  take(field.value("options", Json()));
  return out;
}

bool hasGroups(const Json& field) {
  const auto it = field.find("optionGroups");
  return it != field.end() && it->is_array() && !it->empty();
}

// A missing or non-numeric order counts as infinity, so sortByOrder places such fields last.
double orderOf(const Json& f) {
  const auto it = f.find("order");
  return it != f.end() && it->is_number() ? it->get<double>() : std::numeric_limits<double>::infinity();
}

}  // namespace

// Gives prefix_ followed by the base-36 clock milliseconds (0 when the time does not parse), then
// _ and six characters drawn from random bytes taken mod 36. For example, prefix "x" at
// millisecond 71 gives "x_1z_" and then six characters.
std::string timeStampedId(std::string_view prefix, const store::Clock& clock) {
  const auto millis = parseIsoMillis(clock.now()).value_or(0);
  std::string out(prefix);
  out += "_" + base36(millis) + "_";
  for (unsigned char b : crypto::randomBytes(6)) out += kDigits36[b % 36];
  return out;
}

// The new field's id comes from clock.newId. An unknown type becomes "text", key and label are
// trimmed, and required and advanced are true only for a JSON true.
Json buildField(const Json& partial, const Json& fields, const store::Clock& clock) {
  const std::string given = textOf(partial, "type");
  const std::string type = isKnownFieldType(given) ? given : "text";
  Json field{{"id", clock.newId("field")},
             {"key", text::jsTrim(textOf(partial, "key"))},
             {"label", text::jsTrim(textOf(partial, "label"))},
             {"type", type},
             {"required", partial.value("required", Json()) == true}};
  for (const char* key : {"placeholder", "helpText", "groupName"}) setOptionalText(field, key, partial);
  field["advanced"] = partial.value("advanced", Json()) == true;
  if (isSelectType(type)) {
    // A multiSelect with non-empty groups keeps the given groups as they are. Every other select
    // type gets the flattened, deduplicated options.
    if (type == "multiSelect" && hasGroups(partial)) {
      field["optionGroups"] = partial["optionGroups"];
    } else {
      field["options"] = Json(flattenedOptions(partial));
    }
  }
  if (isDateType(type)) {
    // timeline stays on unless the partial says exactly false, and an empty calendarRole becomes
    // "custom".
    field["timeline"] = partial.value("timeline", Json()) != false;
    const std::string role = textOf(partial, "calendarRole");
    field["calendarRole"] = role.empty() ? "custom" : role;
    field["allowedPrecisions"] = Json(readPrecisions(partial));
    if (partial.contains("timelineDisplay") && partial["timelineDisplay"].is_string()) {
      field["timelineDisplay"] = partial["timelineDisplay"];
    }
  }
  if (type == "entryRef") {
    Json ids = Json::array();
    for (const auto& id : partial.value("allowedModuleIds", Json::array())) {
      // Only non-empty string module ids are kept.
      if (id.is_string() && !id.get_ref<const std::string&>().empty()) ids.push_back(id);
    }
    field["allowedModuleIds"] = ids;
    field["referenceMode"] = textOf(partial, "referenceMode") == "multiple" ? "multiple" : "single";
  }
  if (partial.contains("visibilityCondition") && partial["visibilityCondition"].is_object()) {
    field["visibilityCondition"] = partial["visibilityCondition"];
  }
  field["filterable"] = isFilterableType(type);
  field["conditionable"] = isConditionableType(type);
  // order is one past the current count, so the new field lands after the existing ones. When
  // fields is not an array, order is 1.
  field["order"] = static_cast<std::int64_t>((fields.is_array() ? fields.size() : 0) + 1);
  return field;
}

// The empty editor form. Its defaults match what buildField gives for an empty partial.
Json blankFieldForm() {
  return Json{{"label", ""}, {"key", ""}, {"type", "text"}, {"required", false}, {"advanced", false},
              {"placeholder", ""}, {"helpText", ""}, {"groupName", ""}, {"options", Json::array()},
              {"timeline", true}, {"calendarRole", "custom"}, {"allowedPrecisions", Json(allPrecisions())},
              {"timelineDisplay", ""}, {"allowedModuleIds", Json::array()}, {"referenceMode", "single"}};
}

// Works on a copy and removes the keys the new type does not use. filterable and conditionable
// stay true only when the old field had true and the new type allows them, so a conversion never
// turns them on.
Json convertFieldType(const Json& field, const std::string& newType) {
  Json out = field;
  out["type"] = newType;
  if (isSelectType(newType)) {
    // A multiSelect with groups keeps its groups and drops the flat options. Every other select
    // type is flattened and loses its groups.
    if (newType == "multiSelect" && hasGroups(field)) {
      out.erase("options");
    } else {
      out["options"] = Json(flattenedOptions(field));
      out.erase("optionGroups");
    }
  } else {
    out.erase("options");
    out.erase("optionGroups");
  }
  if (isDateType(newType)) {
    if (!out.contains("timeline") || !out["timeline"].is_boolean()) out["timeline"] = true;
    if (textOf(out, "calendarRole").empty()) out["calendarRole"] = "custom";
    // Normalises any stored precisions through readPrecisions, so the result is never empty.
    out["allowedPrecisions"] = Json(readPrecisions(out));
  } else {
    for (const char* key : {"timeline", "calendarRole", "allowedPrecisions", "timelineDisplay"}) out.erase(key);
  }
  if (newType == "entryRef") {
    if (!out.contains("allowedModuleIds") || !out["allowedModuleIds"].is_array()) out["allowedModuleIds"] = Json::array();
    if (textOf(out, "referenceMode") != "multiple") out["referenceMode"] = "single";
  } else {
    out.erase("allowedModuleIds");
    out.erase("referenceMode");
  }
  out["filterable"] = isFilterableType(newType) && field.value("filterable", Json()) == true;
  out["conditionable"] = isConditionableType(newType) && field.value("conditionable", Json()) == true;
  return out;
}

std::vector<std::string> optionsLostByTypeChange(const Json& field, const std::string& newType) {
  // Options are lost only when a select type changes to a non-select type, and every flattened
  // option counts as lost.
  if (!isSelectType(fieldTypeOf(field)) || isSelectType(newType)) return {};
  return flattenedOptions(field);
}

std::vector<std::string> readPrecisions(const Json& field) {
  const auto& all = allPrecisions();
  const auto it = field.find("allowedPrecisions");
  // A missing, non-array or empty list means all precisions.
  if (it == field.end() || !it->is_array() || it->empty()) return all;
  std::set<std::string> given;
  for (const auto& p : *it) {
    if (p.is_string()) given.insert(p.get<std::string>());
  }
  // A list of exactly those four values, in any order, also gives the full list.
  if (it->size() == 4 && given == std::set<std::string>{"exact_day", "month", "year", "unknown"}) return all;
  std::vector<std::string> out;
  // The known precisions that were given, in allPrecisions order. Unknown strings are dropped, and
  // when nothing known remains the result is the full list.
  for (const auto& p : all) {
    if (given.count(p)) out.push_back(p);
  }
  return out.empty() ? all : out;
}

// Returns false for an unknown precision or for removing the last remaining one. A precision
// already in the requested state returns true without a write. Any other change is written in
// allPrecisions order.
bool togglePrecision(Json& field, const std::string& precision, bool on) {
  const auto& all = allPrecisions();
  if (std::find(all.begin(), all.end(), precision) == all.end()) return false;
  auto current = readPrecisions(field);
  const bool has = std::find(current.begin(), current.end(), precision) != current.end();
  if (on == has) return true;
  if (!on && current.size() == 1) return false;
  std::vector<std::string> next;
  for (const auto& p : all) {
    const bool keep = p == precision ? on : std::find(current.begin(), current.end(), p) != current.end();
    if (keep) next.push_back(p);
  }
  field["allowedPrecisions"] = Json(next);
  return true;
}

// Object fields get 1..n in list order. Non-objects are skipped and do not use up a number.
void renumber(Json& fields) {
  if (!fields.is_array()) return;
  std::int64_t n = 0;
  for (auto& f : fields) {
    if (f.is_object()) f["order"] = ++n;
  }
}

void sortByOrder(Json& fields) {
  if (!fields.is_array()) return;
  std::vector<Json> list(fields.begin(), fields.end());
  // The sort is stable, so equal orders keep their list order and fields without an order go last.
  // renumber then closes any gaps.
  std::stable_sort(list.begin(), list.end(), [](const Json& a, const Json& b) { return orderOf(a) < orderOf(b); });
  fields = Json::array();
  for (auto& f : list) fields.push_back(std::move(f));
  renumber(fields);
}

}  // namespace lk::worlds
