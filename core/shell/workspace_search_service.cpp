// The workspace search over a stored world.
#include "core/shell/workspace_search_service.h"

#include "core/store/entry_repository.h"
#include "core/store/module_repository.h"
#include "core/store/world_repository.h"
#include "core/text/js_string.h"
#include "core/worlds/module_visibility.h"

namespace lk::shell {

SearchResults searchStoredWorkspace(store::Store& store, const std::string& worldId, const std::string& query) {
  // A blank query returns before the store is read at all.
  if (text::isBlank(query)) return {};
  const auto world = store::WorldRepository(store).getWorldById(worldId);
  if (!world) return {};
  const auto modules = store::ModuleRepository(store).listByWorld(worldId);
  const auto entries = store::EntryRepository(store).listByWorld(worldId);
  // Entry filtering receives the full module list along with the world. The search itself gets
  // only the visible modules, for both module results and entry module names.
  const auto visibleModules = worlds::filterVisibleModules(*world, modules);
  return searchWorkspace(query, visibleModules, worlds::filterVisibleEntries(*world, modules, entries));
}

}  // namespace lk::shell
