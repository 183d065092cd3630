// The entry list's four orders.
#include "core/worlds/entry_list_sort.h"

#include <algorithm>

namespace lk::worlds {
namespace {


// The listing order every sort falls back to.
int listingCompare(const EntryListRow& a, const EntryListRow& b) {
  if (a.updatedAt != b.updatedAt) return a.updatedAt > b.updatedAt ? -1 : 1;
  return a.id.compare(b.id);
}

int customCompare(const EntryListRow& a, const EntryListRow& b) {
  if (a.sortOrder.has_value() != b.sortOrder.has_value()) return a.sortOrder ? -1 : 1;
  if (a.sortOrder && *a.sortOrder != *b.sortOrder) return *a.sortOrder < *b.sortOrder ? -1 : 1;
  if (a.createdAt != b.createdAt) return a.createdAt < b.createdAt ? -1 : 1;
  if (const int t = a.titleKey.compare(b.titleKey); t != 0) return t;
  return listingCompare(a, b);
}

int createdCompare(const EntryListRow& a, const EntryListRow& b) {
  if (a.createdAt != b.createdAt) return a.createdAt > b.createdAt ? -1 : 1;
  return listingCompare(a, b);
}

int titleCompare(const EntryListRow& a, const EntryListRow& b) {
  if (const int t = a.titleKey.compare(b.titleKey); t != 0) return t;
  return listingCompare(a, b);
}

}  // namespace

std::string normaliseSortMode(const std::string& mode) {
  return mode == "custom" || mode == "created" || mode == "title" ? mode : "updated";
}

void sortEntryRows(std::vector<const EntryListRow*>& rows, const std::string& mode, std::size_t needed,
                   std::size_t from) {
  int (*compare)(const EntryListRow&, const EntryListRow&) = &listingCompare;
  if (mode == "custom") compare = &customCompare;
  if (mode == "created") compare = &createdCompare;
  if (mode == "title") compare = &titleCompare;
  const auto less = [compare](const EntryListRow* a, const EntryListRow* b) { return compare(*a, *b) < 0; };
  // Only the rows of the requested window need their final place: a first page of a large world costs
  // a partial sort, a later window a selection of its start and a partial sort of the rest.
  needed = std::min(needed, rows.size());
  from = std::min(from, needed);
  const auto start = rows.begin() + static_cast<std::ptrdiff_t>(from);
  if (from > 0) std::nth_element(rows.begin(), start, rows.end(), less);
  if (needed == rows.size() && from == 0) {
    std::sort(rows.begin(), rows.end(), less);
  } else {
    std::partial_sort(start, rows.begin() + static_cast<std::ptrdiff_t>(needed), rows.end(), less);
  }
}

}  // namespace lk::worlds
