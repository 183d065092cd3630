// The entry list's four orders.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/worlds/entry_list_index.h"

namespace lk::worlds {

// "custom", "updated", "created" or "title"; anything else reads as "updated".
std::string normaliseSortMode(const std::string& mode);

// Sorts the rows so that at least the first `needed` are in their final order (all when needed is
// the size or more): custom = sortOrder ascending (missing last), createdAt ascending, title;
// updated = updatedAt descending; created = createdAt descending, updatedAt descending; title =
// title, updatedAt descending. Titles compare in Chinese order, time stamps as text; remaining ties
// keep the listing order (newest updatedAt, then ascending id).
void sortEntryRows(std::vector<const EntryListRow*>& rows, const std::string& mode, std::size_t needed);

}  // namespace lk::worlds
