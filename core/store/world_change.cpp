// Change events.
#include "core/store/world_change.h"

#include <array>

#include "core/common/core_error.h"
#include "core/common/input_bounds.h"

namespace lk::store {
namespace {

// Only these six kinds and three actions pass validation; any other string, in any other letter
// case, is rejected.
constexpr std::array<std::string_view, 6> kKinds = {"world", "module", "entry", "relation", "tree", "annotation"};
constexpr std::array<std::string_view, 3> kActions = {"created", "updated", "deleted"};

// True only for a JSON string equal byte for byte to one allowed value. A number, null or absent
// field gives false, so the callers' "Unknown" errors also cover fields that are missing.
template <std::size_t N>
bool oneOf(const Json& v, const std::array<std::string_view, N>& allowed) {
  if (!v.is_string()) return false;
  for (auto a : allowed) {
    if (v.get_ref<const std::string&>() == a) return true;
  }
  return false;
}

}  // namespace

Json worldChangeEvent(std::string_view kind, std::string_view action, std::string_view worldId,
                      std::string_view entityId) {
  // For example, ("tree", "updated", "w1") gives
  // {"kind":"tree","action":"updated","worldId":"w1"}, with no entityId key.
  Json e = {{"kind", kind}, {"action", action}, {"worldId", worldId}};
  if (!entityId.empty()) e["entityId"] = entityId;
  return e;
}

Json validWorldChangeEvent(const Json& event) {
  if (!event.is_object()) throw CoreError(codes::invalidArgument, "A change event must be an object.");
  // A missing field reads as null, so each check below rejects or allows its absence instead of
  // throwing on it.
  const Json kind = event.value("kind", Json());
  const Json action = event.value("action", Json());
  const Json worldId = event.value("worldId", Json());
  const Json entityId = event.value("entityId", Json());
  // The kind is checked before the action, so an event wrong in both reports the kind.
  if (!oneOf(kind, kKinds)) throw CoreError(codes::invalidArgument, "Unknown change kind.");
  if (!oneOf(action, kActions)) throw CoreError(codes::invalidArgument, "Unknown change action.");
  if (!worldId.is_string()) throw CoreError(codes::invalidArgument, "A change event needs a worldId.");
  // entityId may be absent or null, but not a number, object or other non-string.
  if (!entityId.is_null() && !entityId.is_string()) {
    throw CoreError(codes::invalidArgument, "A change event's entityId must be a string.");
  }
  // Every open page receives the event: its ids are bounded like the ids of records.
  requireTextWithin(worldId.get_ref<const std::string&>(), kMaxLabelLength, "A change event's worldId");
  if (entityId.is_string()) {
    requireTextWithin(entityId.get_ref<const std::string&>(), kMaxLabelLength, "A change event's entityId");
  }
  // Rebuilding through worldChangeEvent drops every other field, and also drops an empty entityId,
  // so {"entityId":""} comes back without that key.
  return worldChangeEvent(kind.get<std::string>(), action.get<std::string>(), worldId.get<std::string>(),
                          entityId.is_string() ? entityId.get<std::string>() : std::string());
}

}  // namespace lk::store
