// Whether an editor's state differs from what is stored: the canonical forms of entries and their
// outgoing relations, and the dirty tests that decide between writing and dropping an editor draft.
// The editors ask at autosave time and use the same answer to enable their save buttons.
#pragma once

#include <string>

#include "core/text/json.h"

namespace lk::store {

// The role position an entry without one gets: "primary" -> "main", "tertiary" -> "npc", otherwise
// "secondary".
std::string derivedRolePosition(const Json& timelineImportance);

// worldId, moduleId, title, summary, notes ("" when missing), tags sorted, fieldValues without empty
// values (null, blank text, empty list or map: a save never stores them) and with its keys sorted, timelineImportance ("none"), timelineHighlighted (false), rolePosition (derived),
// roleHighlighted (false), eraIds sorted. Texts are kept untrimmed.
Json canonicalEntryForm(const Json& entry);

// Relation drafts as they would be saved: relationType and the optional texts trimmed (empty optional
// texts dropped), relationTypeCategory defaulting to "custom" and termStatus to "unknown", drafts
// without a target or a type dropped, ordered by the JSON text of their content.
Json normalizeRelationDrafts(const Json& drafts);

// Stored relations reduced to what the editor edits (missing texts "", category "custom", term status
// "unknown"), ordered by their JSON text.
Json canonicalRelations(const Json& relations);

// The entry editor's test. Without a stored entry (creating): any non-blank title, summary or notes,
// any tag, any non-empty field value, a timeline or role setting off its default, any era, or any
// relation draft that survives normalisation. With one: the canonical forms of entry and relations
// differ between the stored side and the editing side.
bool isEntryDraftDirty(const Json& storedEntry, const Json& storedOutgoing, const Json& draft, const Json& draftOutgoing);

// The module editor's test while creating: a non-blank name or description, any field, or any
// capability switched on.
bool isNewModuleDraftDirty(const Json& draft);

}  // namespace lk::store
