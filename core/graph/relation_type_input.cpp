// Checks of the lists, names and categories callers hand the relation type catalogue.
#include "core/graph/relation_type_input.h"

#include <string>

#include "core/common/core_error.h"
#include "core/common/input_bounds.h"

namespace lk::graph {
namespace {

// Kind picks the check checkItem applies to a field: Label and Description must both be strings
// but are held to different length bounds, Flag must be a boolean and Number a number.
enum class Kind { Label, Description, Flag, Number };

struct ItemField {
  const char* name;
  Kind kind;
};

// Only these members are looked at, so an item with other keys passes as long as these are of the
// right kind.
constexpr ItemField kItemFields[] = {
    {"id", Kind::Label},          {"name", Kind::Label},      {"category", Kind::Label},
    {"reverseName", Kind::Label}, {"description", Kind::Description},
    {"directional", Kind::Flag},  {"enabled", Kind::Flag},    {"sortOrder", Kind::Number},
};

void checkItem(const Json& item, std::size_t index) {
  // Items are counted from 1 in messages, so the item at index 0 is reported as "Relation type 1".
  const std::string where = "Relation type " + std::to_string(index + 1);
  if (!item.is_object()) throw CoreError(codes::invalidArgument, where + " must be an object.");
  for (const auto& f : kItemFields) {
    const auto it = item.find(f.name);
    // An absent or null member is accepted, so only the present, non-null values are checked.
    if (it == item.end() || it->is_null()) continue;
    const std::string field = where + "'s " + f.name;
    switch (f.kind) {
      case Kind::Label:
      case Kind::Description:
        if (!it->is_string()) throw CoreError(codes::invalidArgument, field + " must be a string.");
        // A Label is held to kMaxLabelLength and a Description to kMaxDescriptionLength, and the
        // message names the member, e.g. "Relation type 3's name".
        requireTextWithin(it->get_ref<const std::string&>(),
                          f.kind == Kind::Label ? kMaxLabelLength : kMaxDescriptionLength, field);
        break;
      case Kind::Flag:
        if (!it->is_boolean()) throw CoreError(codes::invalidArgument, field + " must be true or false.");
        break;
      case Kind::Number:
        // Integers and fractions both pass, and no range is checked.
        if (!it->is_number()) throw CoreError(codes::invalidArgument, field + " must be a number.");
        break;
    }
  }
}

}  // namespace

void checkRelationTypeList(const Json& list) {
  if (!list.is_array()) throw CoreError(codes::invalidArgument, "A relation type catalogue must be a list.");
  // The count is checked before any item, so an oversized list fails without any of its items
  // being walked.
  requireCountWithin(list.size(), kMaxRelationTypes, "The relation type catalogue");
  // Items are checked in order and the first bad one throws, so only its error is reported.
  for (std::size_t i = 0; i < list.size(); ++i) checkItem(list[i], i);
}

void checkRelationTypeNameAndCategory(std::string_view name, std::string_view category) {
  // The name is checked before the category, so when both are too long only the name's error is
  // reported.
  requireTextWithin(name, kMaxLabelLength, "The relation type name");
  requireTextWithin(category, kMaxLabelLength, "The relation type category");
}

void checkRelationTypeNames(const std::vector<std::string>& names) {
  requireCountWithin(names.size(), kMaxRelationTypes, "The list of relation type names");
  // Every name is held to the label bound, and the message does not say which name failed.
  for (const auto& n : names) requireTextWithin(n, kMaxLabelLength, "A relation type name");
}

}  // namespace lk::graph
