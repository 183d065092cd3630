// Numbering the relation graph's entry ids.
#include "core/graph/graph_entry_slots.h"

namespace lk::graph {

std::uint32_t GraphEntrySlots::slotOf(std::string_view id) {
  if (const auto it = slots_.find(id); it != slots_.end()) return it->second;
  // A new id gets the current count, so slots run 0, 1, 2 in first-seen order with no gaps until
  // clear(). A string is built only for new ids.
  const auto slot = static_cast<std::uint32_t>(slots_.size());
  slots_.emplace(std::string(id), slot);
  return slot;
}

std::uint32_t GraphEntrySlots::find(std::string_view id) const {
  const auto it = slots_.find(id);
  return it == slots_.end() ? kNone : it->second;
}

}  // namespace lk::graph
