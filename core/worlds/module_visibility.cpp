// Module visibility and module roles.
#include "core/worlds/module_visibility.h"

#include <set>

#include "core/store/repository_support.h"
#include "core/text/js_string.h"
#include "core/worlds/feature_catalog.h"
#include "core/worlds/system_modules.h"

namespace lk::worlds {

std::vector<Json> filterVisibleModules(const Json& world, const std::vector<Json>& modules) {
  // Law system modules are kept only while the world's law feature is on. All other modules are
  // always kept, in input order.
  const bool lawOn = isWorldFeatureEnabled(world, "law");
  std::vector<Json> out;
  for (const auto& m : modules) {
    if (lawOn || !isLawSystemModule(m)) out.push_back(m);
  }
  return out;
}

std::vector<Json> filterVisibleEntries(const Json& world, const std::vector<Json>& modules,
                                       const std::vector<Json>& entries) {
  std::set<std::string> visible;
  // Builds the set of visible module ids; entries whose moduleId is not in it, including entries
  // of unknown modules, are dropped.
  for (const auto& m : filterVisibleModules(world, modules)) visible.insert(store::detail::stringOf(m, "id"));
  std::vector<Json> out;
  for (const auto& e : entries) {
    if (visible.count(store::detail::stringOf(e, "moduleId"))) out.push_back(e);
  }
  return out;
}

bool isCharacterModule(const Json& module) {
  if (store::detail::stringOf(module, "colorTone") == "character") return true;
  // The name is lowercased before matching, so "Character" in any case counts, as do names
  // containing 人物 or 角色.
  const std::string name = text::toLower(store::detail::stringOf(module, "name"));
  return name.find("人物") != std::string::npos || name.find("角色") != std::string::npos ||
         name.find("character") != std::string::npos;
}

std::optional<Json> findCharacterModule(const std::vector<Json>& visibleModules, const std::vector<Json>& allModules) {
  // Searches the visible modules first, then all modules, so a hidden module can still be the
  // answer.
  for (const auto& m : visibleModules) {
    if (isCharacterModule(m)) return m;
  }
  for (const auto& m : allModules) {
    if (isCharacterModule(m)) return m;
  }
  return std::nullopt;
}

std::string toneOf(const Json& module) {
  // An empty or missing tone reads as "rule".
  const std::string tone = store::detail::stringOf(module, "colorTone");
  return tone.empty() ? "rule" : tone;
}

}  // namespace lk::worlds
