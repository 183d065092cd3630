// Each world's relation type catalogue as this device keeps it: a row of the device preference table,
// which world packages never carry and which goes away with its world.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/graph/relation_type_catalog.h"
#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::graph {

// The preference key of a world's catalogue: "lorekeep:relation-type-catalog:" + worldId.
std::string relationTypeCatalogKey(std::string_view worldId);

class RelationTypeCatalogStore {
 public:
  explicit RelationTypeCatalogStore(store::Store& store, NewRelationTypeId newId = newRelationTypeId)
      : store_(store), newId_(std::move(newId)) {}

  // The world's catalogue: the built-ins without a world id, without a database, or when nothing
  // readable (a non-empty JSON array) is stored; the stored list normalised otherwise. Never throws:
  // a failed read is logged and gives the built-ins.
  Json read(const std::string& worldId);

  // Stores the normalised list and returns it; without a world id ("") nothing is stored. The last
  // writer wins. No change events: the catalogue is not world content. Errors: INVALID_ARGUMENT for a
  // list the catalogue does not take (relation_type_input.h); WORLD_NOT_FOUND for any other id that
  // names no stored world; DB_UNAVAILABLE "IndexedDB is not available. Cannot save relation types."
  // without a database.
  Json write(const std::string& worldId, const Json& list);

  // The stored catalogue with the types that the relations use added, written back in the same
  // transaction and returned. A world that is not stored gets the merged list, and nothing is kept
  // for it. Errors: DB_UNAVAILABLE as write.
  Json mergeFromRelations(const std::string& worldId, const std::vector<Json>& relations);

  // Ensures the type against the stored catalogue (re-enabling it in the category, or adding it) and
  // stores the normalised result, all in one transaction, so a small change from the editor never
  // overwrites a newer list with a stale copy. Returns what was stored. Errors as write.
  Json ensure(const std::string& worldId, std::string_view name, std::string_view category);

  // Disables the types of these names in the stored catalogue, in one transaction; returns what was
  // stored. Errors as write.
  Json disable(const std::string& worldId, const std::vector<std::string>& names);

 private:
  enum class MissingWorld { Refuse, StoreNothing };

  // Reads, changes and writes the world's catalogue in one transaction.
  template <typename F>
  Json update(const std::string& worldId, MissingWorld missing, F&& change);

  store::Store& store_;
  NewRelationTypeId newId_;
};

}  // namespace lk::graph
