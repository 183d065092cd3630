// The entry card of the world dossier and the role badges of character entries.
#pragma once

#include <string>
#include <vector>

#include "core/exchange/readable_values.h"
#include "core/text/json.h"

namespace lk::exchange {

// The module's fields as a card lists them: objects of its `fields`, by `order` (missing 0), ties in
// list order.
std::vector<const Json*> fieldsForDocument(const Json& module);

// The badges block of a character entry: its role position ("主要人物", "次要人物", "NPC") and
// "高亮角色" when highlighted. Appended to out.
void renderRoleBadges(std::string& out, const Json& entry);

// One entry card: title, summary, role badges (character modules only), tags, the non-empty field
// values as a definition list in field order, notes. `fields` is fieldsForDocument(module).
void renderEntryCard(std::string& out, const Json& entry, bool characterModule, const std::vector<const Json*>& fields,
                     const ReadableValueContext& context);

// Tags as chips (class "tags", each "tag"); nothing for a missing or empty list.
void renderTagChips(std::string& out, const Json& tags);

}  // namespace lk::exchange
