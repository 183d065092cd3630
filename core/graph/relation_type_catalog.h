// A world's relation type catalogue: the pure operations on it. A catalogue is a JSON array of
// relation type items {id, name, category, reverseName?, directional, description?, sortOrder?,
// enabled, …}; fields the catalogue does not know are kept as they are.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/json.h"

namespace lk::graph {

// Where fresh item ids come from; tests pass a counter.
using NewRelationTypeId = std::function<std::string()>;

// "reltype-" followed by a random lower-case UUID version 4.
std::string newRelationTypeId();

// The name trimmed and lower-cased: two names with one key are one type.
std::string relationTypeKey(std::string_view name);

// The built-ins overlaid with the items that carry a name, one item per key (a later item replaces an
// earlier one of its key), sorted by category, sortOrder (missing 999), name in Chinese collation and
// id. Each item keeps its own id, else the id of what it replaced, else a fresh one; its reverse name
// and direction fall back the same way (direction finally to true); enabled unless it says false; its
// category read as a category key; a sortOrder that is no number or a description that is no text is
// left out. Ids are unique afterwards: a built-in keeps its fixed id, and any
// other item whose id is already taken gets a fresh one. Anything that is not an array reads as empty.
Json normalizeRelationTypeCatalog(const Json& list, const NewRelationTypeId& newId = newRelationTypeId);

// The catalogue stored as JSON text: nothing, unparsable text, a non-array or an empty array give
// the built-ins; anything else is normalised.
Json catalogFromStoredText(const std::optional<std::string>& stored, const NewRelationTypeId& newId = newRelationTypeId);

// The catalogue with every type that the relations use and it lacks (by key), added as a directional,
// enabled type with the relation's category and sortOrder 999; normalised.
Json mergeRelationTypesFromRelations(const Json& catalog, const std::vector<Json>& relations,
                                     const NewRelationTypeId& newId = newRelationTypeId);

// A blank name changes nothing. A type of that key gets the category and is enabled again, in place;
// otherwise a new directional, enabled type with sortOrder 999 is added and the catalogue normalised.
Json ensureRelationType(const Json& catalog, std::string_view name, std::string_view category,
                        const NewRelationTypeId& newId = newRelationTypeId);

// The types with these names' keys marked enabled: false, in place. Types are never removed.
Json disableRelationTypes(const Json& catalog, const std::vector<std::string>& names);

// The category of the catalogue's type of that key (the built-ins' when there is no catalogue), else
// the fallback read as a category key.
std::string resolveRelationTypeCategory(std::string_view name, const Json& fallbackCategory, const Json* catalog);

// The catalogue type's directional flag when it has one; else false for the built-in names that read
// the same from both ends, true for every other name.
bool isDirectionalRelationType(std::string_view name, const Json* catalog);

// The catalogue type's trimmed reverse name when it has one; else the built-in reverse of that key.
std::optional<std::string> reverseRelationName(std::string_view name, const Json* catalog);

}  // namespace lk::graph
