// The known fields of records and their kinds.
#include "core/store/record_shapes.h"

#include <optional>
#include <span>
#include <string>

#include "core/common/core_error.h"

namespace lk::store::detail {
namespace {

// The six kinds a known field can hold. Only TextList and ObjectList are checked element by
// element; the other four are checked by the value's own JSON type.
enum class Shape { Text, Number, Flag, Object, TextList, ObjectList };

// Pairs a known field name with the kind its value must have. inner is set only on an Object or
// ObjectList field whose contents are checked against another kind's table.
struct FieldShape {
  const char* field;
  Shape shape;
  // The kind of the object, or of each object of the list, when the program reads inside it.
  std::optional<RecordKind> inner = std::nullopt;
};

// Every field here is one that a listing, a view or an index column reads; a value of another kind
// would reach each of those readers.
constexpr FieldShape kWorld[] = {
    {"name", Shape::Text},          {"description", Shape::Text},      {"genre", Shape::Text},
    {"tags", Shape::TextList},      {"sourceType", Shape::Text},       {"sourceId", Shape::Text},
    {"featureSettings", Shape::Object}, {"lastVisitedRoute", Shape::Text}, {"lastVisitedAt", Shape::Text},
    {"createdAt", Shape::Text},     {"updatedAt", Shape::Text},
};
// The fields list carries RecordKind::Field, so each object in it is checked against kField. That
// table goes on into kOptionGroup and kCondition, so checking reaches three levels below a module.
constexpr FieldShape kModule[] = {
    {"worldId", Shape::Text},       {"name", Shape::Text},         {"description", Shape::Text},
    {"colorTone", Shape::Text},     {"icon", Shape::Text},         {"groupName", Shape::Text},
    {"isSystem", Shape::Flag},      {"sortOrder", Shape::Number},
    {"fields", Shape::ObjectList, RecordKind::Field},
    {"capabilities", Shape::Object}, {"createdAt", Shape::Text},   {"updatedAt", Shape::Text},
};
// fieldValues has no inner kind: it must be an object, but nothing inside it is checked.
constexpr FieldShape kEntry[] = {
    {"worldId", Shape::Text},       {"moduleId", Shape::Text},      {"title", Shape::Text},
    {"summary", Shape::Text},       {"notes", Shape::Text},         {"tags", Shape::TextList},
    {"eraIds", Shape::TextList},    {"fieldValues", Shape::Object}, {"sortOrder", Shape::Number},
    {"rolePosition", Shape::Text},  {"createdAt", Shape::Text},     {"updatedAt", Shape::Text},
};
// Every relation field is text. Whether fromEntryId and toEntryId name real entries is checked by
// RelationRepository, not here.
constexpr FieldShape kRelation[] = {
    {"worldId", Shape::Text},          {"fromEntryId", Shape::Text},   {"toEntryId", Shape::Text},
    {"relationType", Shape::Text},     {"relationTypeCategory", Shape::Text},
    {"fromRoleLabel", Shape::Text},    {"toRoleLabel", Shape::Text},   {"createdAt", Shape::Text},
};
// The rows of a module's fields list. optionGroups and visibilityCondition lead one level further
// down.
constexpr FieldShape kField[] = {
    {"id", Shape::Text},              {"key", Shape::Text},            {"label", Shape::Text},
    {"type", Shape::Text},            {"placeholder", Shape::Text},    {"helpText", Shape::Text},
    {"groupName", Shape::Text},       {"referenceMode", Shape::Text},  {"calendarRole", Shape::Text},
    {"timelineDisplay", Shape::Text}, {"required", Shape::Flag},       {"advanced", Shape::Flag},
    {"filterable", Shape::Flag},      {"conditionable", Shape::Flag},  {"timeline", Shape::Flag},
    {"order", Shape::Number},         {"options", Shape::TextList},    {"allowedModuleIds", Shape::TextList},
    {"allowedPrecisions", Shape::TextList},
    {"optionGroups", Shape::ObjectList, RecordKind::OptionGroup},
    {"visibilityCondition", Shape::Object, RecordKind::Condition},
};
constexpr FieldShape kOptionGroup[] = {{"id", Shape::Text}, {"name", Shape::Text}, {"options", Shape::TextList}};
constexpr FieldShape kCondition[] = {
    {"enabled", Shape::Flag},  {"mode", Shape::Text},   {"tags", Shape::TextList},
    {"sourceFieldKey", Shape::Text}, {"operator", Shape::Text}, {"values", Shape::TextList},
};

// The element test for a list shape: strings for TextList, objects for any other shape. It is
// meaningful only for the two list shapes.
bool fitsItem(const Json& item, Shape listShape) { return listShape == Shape::TextList ? item.is_string() : item.is_object(); }

// For a list, one wrong element fails the whole value, while an empty array fits either list
// shape. For example, tags ["a", 1] fails TextList.
bool fits(const Json& v, Shape shape) {
  switch (shape) {
    case Shape::Text: return v.is_string();
    case Shape::Number: return v.is_number();
    case Shape::Flag: return v.is_boolean();
    case Shape::Object: return v.is_object();
    case Shape::TextList:
    case Shape::ObjectList:
      if (!v.is_array()) return false;
      for (const auto& item : v) {
        if (!fitsItem(item, shape)) return false;
      }
      return true;
  }
  return false;
}

// The words that follow "must be" in the error message. For example, Flag gives "... must be true
// or false."
const char* describe(Shape shape) {
  switch (shape) {
    case Shape::Text: return "a string";
    case Shape::Number: return "a number";
    case Shape::Flag: return "true or false";
    case Shape::Object: return "an object";
    case Shape::TextList: return "a list of strings";
    case Shape::ObjectList: return "a list of objects";
  }
  return "";
}

// The noun that opens the error message, as in "The module's sortOrder must be a number."
const char* nounOf(RecordKind kind) {
  switch (kind) {
    case RecordKind::World: return "world";
    case RecordKind::Module: return "module";
    case RecordKind::Entry: return "entry";
    case RecordKind::Relation: return "relation";
    case RecordKind::Field: return "field";
    case RecordKind::OptionGroup: return "option group";
    case RecordKind::Condition: return "condition";
  }
  return "";
}

// Returns a span over the constexpr table for the kind. A kind outside the switch gets an empty
// span, so nothing about it is checked or filtered.
std::span<const FieldShape> shapesOf(RecordKind kind) {
  switch (kind) {
    case RecordKind::World: return kWorld;
    case RecordKind::Module: return kModule;
    case RecordKind::Entry: return kEntry;
    case RecordKind::Relation: return kRelation;
    case RecordKind::Field: return kField;
    case RecordKind::OptionGroup: return kOptionGroup;
    case RecordKind::Condition: return kCondition;
  }
  return {};
}

}  // namespace

// A non-object is let through here; the write itself refuses it, for example through RecordTable's
// id check.
void checkRecordShape(RecordKind kind, const Json& recordOrPatch) {
  if (!recordOrPatch.is_object()) return;
  for (const auto& f : shapesOf(kind)) {
    const auto it = recordOrPatch.find(f.field);
    // Null is treated like an absent field, so a patch that sets a field to null passes this
    // check.
    if (it == recordOrPatch.end() || it->is_null()) continue;
    // The first mismatch in table order throws. For example, {"sortOrder": "3"} on a Module gives
    // "The module's sortOrder must be a number."
    if (!fits(*it, f.shape)) {
      throw CoreError(codes::invalidArgument,
                      std::string("The ") + nounOf(kind) + "'s " + f.field + " must be " + describe(f.shape) + ".");
    }
    // The check descends only after fits has passed. An Object field is then an object, and every
    // element of an ObjectList is an object, so the recursion sees objects only.
    if (!f.inner) continue;
    if (f.shape == Shape::Object) {
      checkRecordShape(*f.inner, *it);
    } else {
      for (const auto& item : *it) checkRecordShape(*f.inner, item);
    }
  }
}

// The lenient counterpart of checkRecordShape for reading: nothing throws, and wrong values are
// filtered out of a copy instead.
Json readRecordShape(RecordKind kind, const Json& record) {
  if (!record.is_object()) return Json::object();
  // Works on a copy, so fields outside the table pass through untouched and only known fields are
  // edited in place.
  Json out = record;
  for (const auto& f : shapesOf(kind)) {
    const auto it = out.find(f.field);
    // Only an absent field is skipped. Unlike checkRecordShape, a null fits no shape, so a null
    // known field is erased.
    if (it == out.end()) continue;
    if (!fits(*it, f.shape)) {
      // A list with some wrong elements keeps the right ones. For example, tags ["a", 1, "b"]
      // becomes ["a", "b"]. A list field that is not an array at all is dropped.
      if ((f.shape == Shape::TextList || f.shape == Shape::ObjectList) && it->is_array()) {
        Json kept = Json::array();
        for (const auto& item : *it) {
          if (fitsItem(item, f.shape)) kept.push_back(item);
        }
        *it = std::move(kept);
      } else {
        // The iterator is invalid after erase, so the loop moves straight on.
        out.erase(it);
        continue;
      }
    }
    // After filtering, every remaining ObjectList element is an object, so each one is cleaned
    // recursively and replaced in place.
    if (!f.inner) continue;
    if (f.shape == Shape::Object) {
      *it = readRecordShape(*f.inner, *it);
    } else {
      for (auto& item : *it) item = readRecordShape(*f.inner, item);
    }
  }
  return out;
}

}  // namespace lk::store::detail
