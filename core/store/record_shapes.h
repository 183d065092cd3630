// The kinds of the fields this program reads from worlds, modules, entries, relations and the field
// definitions of modules: a write that sets one to another kind is refused, and a view that meets one
// stored with another kind reads it as missing. Records stay verbatim: fields the program does not
// know are never looked at.
#pragma once

#include "core/text/json.h"

namespace lk::store::detail {

// Field, OptionGroup and Condition are the field definitions in a module's `fields`, the groups in a
// field's `optionGroups` and a field's `visibilityCondition`.
enum class RecordKind { World, Module, Entry, Relation, Field, OptionGroup, Condition };

// Throws INVALID_ARGUMENT naming the first known field of the record (or of a patch for one) whose
// value is not of its kind: a text, a number, a flag, an object, a list of texts or a list of
// objects; the objects the program reads inside (a module's fields, their option groups and
// visibility rules) are checked the same way. An absent or null field passes, so a patch checks only
// what it sets.
void checkRecordShape(RecordKind kind, const Json& recordOrPatch);

// A copy of the record for a view: a known field of another kind is left out, a known list keeps
// only its elements of the right kind, and the objects read inside are read the same way. Unknown
// fields are copied as they are; anything but an object gives an empty object.
Json readRecordShape(RecordKind kind, const Json& record);

}  // namespace lk::store::detail
