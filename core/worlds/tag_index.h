// The tag index of a world: every tag carried by its entries (compared by tag key), with counts, the
// modules and entries that carry it, a search, and the selected tag's detail; and the world-wide rename,
// merge and removal the index page sends back.
#pragma once

#include <string>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::worlds {

// {total, tags: [{key, name, count, moduleCount, latestUpdate}], selectedKey | null,
//  detail: {key, name, count, moduleCount, latestUpdate, modules: [{moduleId, name, count}],
//           entries: [{id, title, moduleId, moduleName, updatedAt}]} | null}.
// A tag's name is its first trimmed form met walking the entries newest `updatedAt` first; tags are
// ordered by count descending, then latest update descending, then key. `query` keeps the tags whose
// name, module names, or entry titles or summaries contain its lower-cased form. The detail is the tag
// with `selectedKey` when the world still carries it, else the first tag shown. Read-only.
// Errors: WORLD_NOT_FOUND; TAG_INDEX_LOAD_FAILED with the cause.
Json tagIndexView(store::Store& store, const std::string& worldId, const std::string& query,
                  const std::string& selectedKey);

// Renames (or merges) the tag on every entry of the world in one transaction. A blank new name, or one
// with the old tag's key, writes nothing. Returns {written: [ids], name: the new trimmed name, key}.
Json renameTag(store::Store& store, const std::string& worldId, const std::string& from, const std::string& to);

// Removes every tag with the key of `tag` from the world's entries in one transaction; {written, name}.
Json removeTag(store::Store& store, const std::string& worldId, const std::string& tag);

}  // namespace lk::worlds
