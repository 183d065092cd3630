// Option editing of a select field: flat options, the switch between flat and grouped options of a
// multiSelect field, and option groups with names unique in the field and options unique across them.
// These change one field; the clean-up of other fields' rules is the module draft's business.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/text/json.h"

namespace lk::worlds {

// Makes the id of a new option group.
using GroupIdMaker = std::function<std::string()>;

inline constexpr const char* kDefaultOptionGroup = "默认分组";

// What an option edit did: refused (with the reason for the user) or applied; `removed` lists the
// options that left the field.
struct OptionEdit {
  bool changed = false;
  std::string refusal;
  std::vector<std::string> removed;
};

// Adds a trimmed option. An empty one, or one the list has (compared case-insensitively when
// caseInsensitive, as the new-field form does; exactly on a stored field), changes nothing.
OptionEdit addOption(Json& field, const std::string& option, bool caseInsensitive);
// Removes the options (exact, trimmed) from the flat list.
OptionEdit removeOptions(Json& field, const std::vector<std::string>& options);
// Replaces the flat list with the trimmed, non-empty, distinct options given.
OptionEdit replaceOptions(Json& field, const Json& options);

// "grouped": existing groups stay, otherwise the flat options become one group "默认分组" (an empty
// one when there are none); flat options go. "flat": the groups' options, distinct in first-seen
// order, become the flat list; groups go.
OptionEdit setOptionMode(Json& field, const std::string& mode, const GroupIdMaker& newGroupId);

// A group with the trimmed name; refused when empty or when another group has it (case-insensitive).
OptionEdit addOptionGroup(Json& field, const std::string& name, const GroupIdMaker& newGroupId);
// Renames a group; refused when another group of the field has the name (case-insensitive).
OptionEdit renameOptionGroup(Json& field, const std::string& groupId, const std::string& name);
// Removes a group with its options; removing the last one leaves an empty "默认分组".
OptionEdit removeOptionGroup(Json& field, const std::string& groupId, const GroupIdMaker& newGroupId);
// Adds a trimmed option to a group; nothing when empty or when any group has it (case-insensitive).
OptionEdit addGroupedOption(Json& field, const std::string& groupId, const std::string& option);
// Removes an option from a group.
OptionEdit removeGroupedOption(Json& field, const std::string& groupId, const std::string& option);

// The options of the group with that id, empty when there is none.
std::vector<std::string> groupOptions(const Json& field, const std::string& groupId);

}  // namespace lk::worlds
