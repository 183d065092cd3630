// What a caller may hand a relation type catalogue: items of the right kinds, within the catalogue's
// size and text bounds. Each check throws INVALID_ARGUMENT with a message naming the item and field.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/text/json.h"

namespace lk::graph {

// Far beyond the 29 built-ins and what a world's dictionary grows to by hand.
inline constexpr std::size_t kMaxRelationTypes = 2000;

// A whole list to store: an array of at most kMaxRelationTypes objects whose `id`, `name`,
// `category`, `reverseName` and `description` are strings, `directional` and `enabled` flags and
// `sortOrder` a number, when present and not null; names, ids, categories and reverse names are
// labels, descriptions longer texts (core/common/input_bounds.h).
void checkRelationTypeList(const Json& list);

// A type name and category as ensureRelationType takes them.
void checkRelationTypeNameAndCategory(std::string_view name, std::string_view category);

// The names to disable: at most kMaxRelationTypes labels.
void checkRelationTypeNames(const std::vector<std::string>& names);

}  // namespace lk::graph
