// The entry editor's draft ids, and what the editor's save takes from its draft: the one place where
// the pure rules for field values and relation drafts are applied before anything is stored.
#pragma once

#include <string>

#include "core/text/json.h"

namespace lk::worlds {

// "entry-editor:" + the entry id: the draft of a stored entry.
std::string entryDraftId(const std::string& entryId);
// "entry-editor:new:" + world id + ":" + module id: the one pending new-entry draft of a module.
std::string newEntryDraftId(const std::string& worldId, const std::string& moduleId);

// The fields a save writes from the editor's draft: title, summary and notes trimmed, copies of tags
// and eraIds, each field value in its stored form for the module's field of that key (empty values
// dropped, `tags`-type values as lists), and the timeline and role settings with their defaults.
// Kinds the entry record refuses are left as sent, so the entry write reports them; a field value
// past its bounds is refused with INVALID_ARGUMENT.
Json entryFieldsFromDraft(const Json& draft, const Json& module);

// The relation drafts exactly as the save writes them (trimmed, defaulted, blank targets and types
// dropped, in their canonical order).
Json savedRelationDrafts(const Json& relationDrafts);

}  // namespace lk::worlds
