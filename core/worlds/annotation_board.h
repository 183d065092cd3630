// The annotation review board of a world: counters, the status, kind and search filters, and each
// annotation with the lines that describe its target and the address that locates it.
#pragma once

#include <string>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::worlds {

// {counts: {open, resolved, all}, status: "open"|"resolved"|"all", kind: one of the six or "all",
//  kinds: [{value, label}], items: [{id, kind, kindLabel, status, statusLabel, content, targetType, targetId,
//  targetTitle, targetLine, fieldLabel | null, locate, createdAt, updatedAt}]}, in annotation order.
// `status` other than resolved/all means open; `kind` other than the six means all; `query` keeps the
// annotations whose content, target title, target line, field label or kind label contains its
// lower-cased form. Read-only. Errors: WORLD_NOT_FOUND; INVALID_ARGUMENT for a query past its bound.
Json annotationBoard(store::Store& store, const std::string& worldId, const std::string& status,
                     const std::string& kind, const std::string& query);

// The page's kind label: 备注, 待补充, 待确认, 灵感, 修改建议, 设定依据; 备注 for anything else.
std::string annotationKindLabel(const std::string& kind);

}  // namespace lk::worlds
