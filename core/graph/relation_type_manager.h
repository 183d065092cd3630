// The graph's relation type manager: the type it adds to its working copy of the catalogue, and the
// copy made ready and stored when the user saves it. Rows are edited by position, so a renamed type
// and the built-in that comes back under the old name never share an id.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/graph/relation_type_catalog.h"
#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::graph {

// "reltype-" + the time in milliseconds + "-" + 6 random base-36 characters.
std::string managerTypeId(std::int64_t millis);

// The copy with the name added: a blank name changes nothing; a type of that key (trimmed,
// lower-cased) is enabled again and given the category, where it is; otherwise a directional, enabled
// type with sortOrder 999 and a fresh id is appended. The copy is not normalised.
Json managerAddType(const Json& copy, std::string_view name, std::string_view category, const NewRelationTypeId& newId);

// The copy as it is stored: names, reverse names and descriptions trimmed (empty ones left out),
// items without a numeric sortOrder given their 1-based position, nameless items dropped, normalised
// (an id already held by another type is replaced with a fresh one).
Json prepareManagedCatalog(const Json& copy, const NewRelationTypeId& newId);

// Stores the prepared copy as the world's catalogue and returns it. Errors as
// RelationTypeCatalogStore::write (INVALID_ARGUMENT, WORLD_NOT_FOUND, DB_UNAVAILABLE); nothing is
// stored on any of them.
Json saveManagedCatalog(store::Store& store, const std::string& worldId, const Json& copy,
                        const NewRelationTypeId& newId = newRelationTypeId);

}  // namespace lk::graph
