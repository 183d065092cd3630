// Saving the entry editor: the entry, its outgoing relations and its dated-field index rows
// written in one transaction, then the editor draft removed.
#pragma once

#include <string>
#include <vector>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::worlds {

struct EntrySave {
  std::string worldId;
  // The stored entry to update; when creating, the id the page minted for the new entry (empty lets
  // the core mint one). The page keeps a minted id for the whole editor visit, so a retry after a
  // lost answer names the entry the first attempt created and updates it instead of adding a second.
  std::string entryId;
  bool create = false;
  // The editing state (title, summary, notes, tags, fieldValues, timeline and role settings,
  // eraIds); when creating, its moduleId places the entry.
  Json draft;
  Json relationDrafts;
  // The editor draft to remove after the commit; only this entry's own draft id or the new-entry
  // draft id of its world and module is removed, anything else is ignored.
  std::string draftId;
};

struct SavedEntry {
  Json entry;
  std::vector<Json> outgoing;
  bool created = false;
};

// Writes the entry (created with createdAt = updatedAt and the world's next sort position, or
// updated with updatedAt renewed; worldId and moduleId never change) and replaces all its outgoing
// relations by the saved form of the drafts (fromEntryId = the entry, createdAt = now), adding to the
// world's relation type catalogue the types they use that it lacks, in one transaction; then deletes
// the editor draft. Announce "entry" created/updated and "relation"
// updated for the entry id.
// Errors: ENTRY_EDITOR_INIT_FAILED when creating against a module that is not the world's;
// ENTRY_NOT_FOUND when the entry to update is not the world's; ENTRY_SAVE_FAILED for anything else
// (the cause in the message). On any error nothing was written and the draft stays.
SavedEntry saveEntry(store::Store& store, const EntrySave& save);

}  // namespace lk::worlds
