// The resume position of each world: which workspace routes are worth returning to, where the user
// last stopped, and the label of that place.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::worlds {

// The path of an address: the part before "?" or "#", without a scheme and host.
std::string_view routePath(std::string_view url);

// The world id of a path "/world/{id}" or "/world/{id}/…", URL-decoded; nothing for any other path
// or for an id that does not decode.
std::optional<std::string> parseWorldIdFromPath(std::string_view url);

// "/world/{id}/" followed by something, and not a form for something new ("/entries/new",
// "/modules/new", "/modules/new/schema"). The overview "/world/{id}" itself is never safe.
bool isSafeResumeRoute(std::string_view url);

// "/app" without a world; the stored route (query kept) when it belongs to the world and is safe;
// otherwise the world's overview "/world/{id}".
std::string getResumeUrl(const Json& world);

// The place a route names, by the first matching end of its path: "设定编辑", "时间线", …;
// "世界工作区" for any other path and "世界概览" for no route.
std::string getLocationLabel(std::string_view route);

// Remembers the address as the world's resume position when it is a safe workspace route: only
// lastVisitedRoute and lastVisitedAt change, a missing world is never created, no change is
// announced, and a failure is only logged. Returns whether the route was written.
bool recordVisit(store::Store& store, std::string_view url);

}  // namespace lk::worlds
