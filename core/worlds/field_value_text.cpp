// Readable field values for documents.
#include "core/worlds/field_value_text.h"

#include "core/store/repository_support.h"
#include "core/text/js_number.h"
#include "core/text/js_string.h"
#include "core/time/date_format.h"

namespace lk::worlds {
namespace {

// Depth counts only array nesting; maps are never recursed into.
constexpr int kMaxDepth = 16;  // stored values are bounded in depth already; this keeps the walk finite

std::string join(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) {
    // Empty parts are skipped, so nulls and empty strings leave no stray "、".
    if (p.empty()) continue;
    if (!out.empty()) out += "、";
    out += p;
  }
  return out;
}

// A key that holds a non-string value is treated as absent.
std::optional<std::string> stringAt(const Json& map, const char* key) {
  const auto it = map.find(key);
  if (it != map.end() && it->is_string()) return it->get<std::string>();
  return std::nullopt;
}

// Falls back to missingReferenceText when there is no resolver or the resolver finds no title.
std::string titleOrMissing(const std::string& id, const FieldValueText& how) {
  if (auto title = how.entryTitle ? how.entryTitle(id) : std::nullopt) return *title;
  return missingReferenceText(id);
}

std::string plain(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  if (value.is_number()) return text::formatJsNumber(value.get<double>());
  return "";
}

std::string formatValue(const Json& value, const FieldValueText& how, int depth);

// Checks in order: date maps, then the first text key present, then an id lookup. The break stops
// at the first string id key even when it has no title, and the result is then how.fallback, not
// the missing-reference text.
std::string formatMap(const Json& value, const FieldValueText& how) {
  const std::string type = store::detail::stringOf(value, "type");
  if (type == "world_date") return time::formatWorldDate(value, how.monthNames);
  if (type == "world_date_range") return time::formatWorldDateRange(value, how.monthNames);
  for (const char* key : {"displaySnapshot", "label", "title", "name"}) {
    if (auto s = stringAt(value, key)) return *s;
  }
  for (const char* key : {"entryId", "id"}) {
    if (auto id = stringAt(value, key)) {
      if (auto title = how.entryTitle ? how.entryTitle(*id) : std::nullopt) return *title;
      break;
    }
  }
  return how.fallback;
}

std::string formatValue(const Json& value, const FieldValueText& how, int depth) {
  if (value.is_null()) return "";
  if (value.is_array()) {
    // At the depth limit, the whole nested array is replaced by how.fallback.
    if (depth >= kMaxDepth) return how.fallback;
    std::vector<std::string> parts;
    for (const auto& v : value) parts.push_back(formatValue(v, how, depth + 1));
    return join(parts);
  }
  if (value.is_object()) return formatMap(value, how);
  return plain(value);
}

// Differs from formatValue in that bare string ids are resolved, and unresolved ones get
// missingReferenceText; an empty id gives "".
std::string formatReference(const Json& value, const FieldValueText& how, int depth) {
  if (value.is_null()) return "";
  if (value.is_string()) {
    const auto& id = value.get_ref<const std::string&>();
    return id.empty() ? "" : titleOrMissing(id, how);
  }
  if (value.is_array()) {
    if (depth >= kMaxDepth) return how.fallback;
    std::vector<std::string> parts;
    for (const auto& v : value) parts.push_back(formatReference(v, how, depth + 1));
    return join(parts);
  }
  if (value.is_object()) {
    for (const char* key : {"entryId", "id"}) {
      if (auto id = stringAt(value, key)) return id->empty() ? "" : titleOrMissing(*id, how);
    }
    for (const char* key : {"title", "label"}) {
      if (auto s = stringAt(value, key)) return *s;
    }
  }
  // Numbers, booleans and maps without these keys are handed to formatValue at the same depth.
  return formatValue(value, how, depth);
}

}  // namespace

std::string missingReferenceText(const std::string& id) {
  // Ids longer than 18 UTF-16 units are cut to their first 8 units plus "…"; a 20-unit id shows 8
  // units and the ellipsis.
  const std::string shown = text::utf16Length(id) > 18 ? text::utf16Prefix(id, 8) + "…" : id;
  return "关联条目已不存在（" + shown + "）";
}

std::string formatFieldValue(const Json& field, const Json& value, const FieldValueText& how) {
  // An empty string is blank for every type, before any reference lookup.
  if (value.is_string() && value.get_ref<const std::string&>().empty()) return "";
  // The type is read straight from the field, so a field with no type is never treated as a
  // reference.
  if (store::detail::stringOf(field, "type") == "entryRef") return formatReference(value, how, 0);
  return formatValue(value, how, 0);
}

}  // namespace lk::worlds
