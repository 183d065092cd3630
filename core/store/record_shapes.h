// The kinds that the fields this program reads from worlds, modules, entries and relations must have
// when a write sets them. Records stay verbatim: fields the program does not know are never looked at.
#pragma once

#include "core/text/json.h"

namespace lk::store::detail {

enum class RecordKind { World, Module, Entry, Relation };

// Throws INVALID_ARGUMENT naming the first known field of the record (or of a patch for one) whose
// value is not of its kind: a text, a number, a flag, an object, a list of texts or a list of
// objects. An absent or null field passes, so a patch checks only what it sets.
void checkRecordShape(RecordKind kind, const Json& recordOrPatch);

}  // namespace lk::store::detail
