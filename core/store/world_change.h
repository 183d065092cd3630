// Change events: what changed ("world", "module", "entry", "relation", "tree", "annotation"), how
// ("created", "updated", "deleted"), in which world, and optionally which record.
#pragma once

#include <string>
#include <string_view>

#include "core/text/json.h"

namespace lk::store {

// {"kind", "action", "worldId"[, "entityId"]}; an empty entityId is left out.
Json worldChangeEvent(std::string_view kind, std::string_view action, std::string_view worldId,
                      std::string_view entityId = {});

// The event with only its four known fields, or INVALID_ARGUMENT naming what is wrong (an id longer
// than a label included).
Json validWorldChangeEvent(const Json& event);

}  // namespace lk::store
