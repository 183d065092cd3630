// Deleting incoming relations from the entry editor.
#include "core/worlds/entry_editor_incoming.h"

#include <set>

#include "core/common/input_bounds.h"
#include "core/store/references.h"
#include "core/store/repository_support.h"
#include "core/text/js_string.h"

namespace lk::worlds {

// Blank ids after trimming and repeated ids are dropped, and so are relations that do not point at
// this entry in this world. Only the rest are removed, all inside one transaction.
DeletedIncoming deleteIncoming(store::Store& store, const std::string& worldId, const std::string& entryId,
                               const std::vector<std::string>& relationIds) {
  // The count limit is checked before any database access, so a list of more than 5000 ids is
  // refused without opening a transaction.
  requireCountWithin(relationIds.size(), 5000, "ids");
  store::Database& db = store::detail::writable(store, "delete relations");
  return db.transaction([&] {
    store::detail::requireEntry(db, entryId, worldId);
    auto relations = db.table("relations");
    DeletedIncoming out;
    std::set<std::string> seen, sources;
    for (const auto& raw : relationIds) {
      const std::string id = text::jsTrim(raw);
      // The id is trimmed before the duplicate check, so " r1" followed by "r1" counts as one id.
      if (id.empty() || !seen.insert(id).second) continue;
      const auto r = relations.get(id);
      if (!r || store::detail::stringOf(*r, "toEntryId") != entryId || store::detail::stringOf(*r, "worldId") != worldId) {
        continue;
      }
      relations.remove(id);
      out.relationIds.push_back(id);
      const std::string source = store::detail::stringOf(*r, "fromEntryId");
      // Sources are recorded once each, in the order first met. For example, r1 and r2 both from
      // A, then r3 from B, give [A, B].
      if (sources.insert(source).second) out.sourceEntryIds.push_back(source);
    }
    return out;
  });
}

}  // namespace lk::worlds
