// Which modules and entries a world shows, and the modules other pages look for by role: the law
// module hides with its feature switch; the character module is where a first role goes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/text/json.h"

namespace lk::worlds {

// Drops the law module while the world's "law" feature is off; every other module stays, in order.
std::vector<Json> filterVisibleModules(const Json& world, const std::vector<Json>& modules);
// The entries whose module is among the visible modules.
std::vector<Json> filterVisibleEntries(const Json& world, const std::vector<Json>& modules,
                                       const std::vector<Json>& entries);

// colorTone "character", or a name containing 人物, 角色 or character (any letter case).
bool isCharacterModule(const Json& module);
// The first visible character module, else the first character module of all; nothing when none.
std::optional<Json> findCharacterModule(const std::vector<Json>& visibleModules, const std::vector<Json>& allModules);

// The module's colorTone, "rule" when it has none.
std::string toneOf(const Json& module);

}  // namespace lk::worlds
