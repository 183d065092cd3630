// The entry list's four orders.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/worlds/entry_list_index.h"

namespace lk::worlds {

// "custom", "updated", "created" or "title"; anything else reads as "updated".
std::string normaliseSortMode(const std::string& mode);

// Sorts the rows so that those from `from` up to `needed` are in their final order (all when from is 0
// and needed is the size or more); the rows before `from` are then the right ones in any order: custom = sortOrder ascending (missing last), createdAt ascending, title;
// updated = updatedAt descending; created = createdAt descending, updatedAt descending; title =
// title, updatedAt descending. Titles compare in Chinese order, time stamps as text; remaining ties
// keep the listing order (newest updatedAt, then ascending id).
void sortEntryRows(std::vector<const EntryListRow*>& rows, const std::string& mode, std::size_t needed,
                   std::size_t from = 0);

}  // namespace lk::worlds
