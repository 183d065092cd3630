// Formatting of field values for the world dossier.
#include "core/exchange/readable_values.h"

#include "core/exchange/readable_html.h"
#include "core/text/js_string.h"
#include "core/time/date_format.h"

namespace lk::exchange {
namespace {

// Only null and "" count as empty. An empty array or object goes on and formats to "" through
// joinList or to the fallback sentence.
bool isEmpty(const Json& value) { return value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty()); }

const std::string* stringMember(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

// Null when the context carries no title index, so every reference then falls to its missing or
// complex text.
const std::string_view* titleOf(const ReadableValueContext& context, std::string_view id) {
  if (!context.titles) return nullptr;
  const auto it = context.titles->find(id);
  return it == context.titles->end() ? nullptr : &it->second;
}

std::string referenceById(const std::string& id, const ReadableValueContext& context) {
  // An empty id gives "", which joinList skips without a separator.
  if (id.empty()) return {};
  const std::string_view* title = titleOf(context, id);
  return title ? std::string(*title) : missingReferenceText(id);
}

// Elements that format to "" are skipped, so ["a", "", "b"] gives "A、B" with no doubled separator.
template <typename Format>
std::string joinList(const Json& list, const ReadableValueContext& context, Format format) {
  std::string out;
  for (const Json& element : list) {
    std::string text = format(element, context);
    if (text.empty()) continue;
    if (!out.empty()) out += "、";
    out += text;
  }
  return out;
}

// The entryId, else the id, of a map when it is a string.
const std::string* referencedId(const Json& object) {
  if (const std::string* id = stringMember(object, "entryId")) return id;
  return stringMember(object, "id");
}

}  // namespace

std::string missingReferenceText(std::string_view id) {
  // Length is counted in UTF-16 units. An 18-unit id is shown whole; a 19-unit id becomes its
  // first 8 units followed by "…".
  std::string shown = text::utf16Length(id) > 18 ? text::utf16Prefix(id, 8) + "…" : std::string(id);
  return "关联条目已不存在（" + shown + "）";
}

std::string formatEntryReferenceValue(const Json& value, const ReadableValueContext& context) {
  if (isEmpty(value)) return {};
  // Nested arrays recurse, so their elements are joined into the same flat list.
  if (value.is_array()) return joinList(value, context, formatEntryReferenceValue);
  if (value.is_string()) return referenceById(value.get_ref<const std::string&>(), context);
  if (value.is_object()) {
    // An entryId or id wins over a stored title. An id absent from the index gives the
    // missing-reference text, not the title.
    if (const std::string* id = referencedId(value)) return referenceById(*id, context);
    if (const std::string* title = stringMember(value, "title")) return *title;
    if (const std::string* label = stringMember(value, "label")) return *label;
  }
  // Numbers, booleans and objects without these members are formatted as any other value.
  return formatValue(value, context);
}

std::string formatValue(const Json& value, const ReadableValueContext& context) {
  if (isEmpty(value)) return {};
  if (value.is_array()) return joinList(value, context, formatValue);
  if (value.is_object()) {
    const std::string* type = stringMember(value, "type");
    static const time::MonthNameResolver none;
    // An empty resolver stands in when the context has none, so month names fall back to whatever
    // formatWorldDate does without names.
    const time::MonthNameResolver& months = context.monthNames ? *context.monthNames : none;
    if (type && *type == "world_date") return time::formatWorldDate(value, months);
    if (type && *type == "world_date_range") return time::formatWorldDateRange(value, months);
    for (const char* key : {"displaySnapshot", "label", "title", "name"})
      if (const std::string* text = stringMember(value, key); text && !text::isBlank(*text)) return *text;
    // An id with no title in the index gives the fallback sentence here, not the missing-reference
    // text that entryRef fields show.
    if (const std::string* id = referencedId(value))
      if (const std::string_view* title = titleOf(context, *id)) return std::string(*title);
    return kComplexValueText;
  }
  return plainText(value);
}

std::string formatFieldValue(const Json& field, const Json& value, const ReadableValueContext& context) {
  // Only the field's type chooses the formatter; the value's own shape is handled inside each.
  if (textView(field, "type") == "entryRef") return formatEntryReferenceValue(value, context);
  return formatValue(value, context);
}

}  // namespace lk::exchange
