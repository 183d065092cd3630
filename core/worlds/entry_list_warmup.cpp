// Digesting the likely worlds at start.
#include "core/worlds/entry_list_warmup.h"

#include "core/common/log.h"
#include "core/store/repository_support.h"
#include "core/store/world_repository.h"
#include "core/worlds/entry_list_index.h"

namespace lk::worlds {

std::vector<std::string> worldsToWarm(store::Store& store, std::size_t count) {
  std::vector<std::string> out;
  if (count == 0 || !store.database()) return out;
  for (const auto& world : store::WorldRepository(store).listWorlds()) {
    if (out.size() == count) break;
    const std::string id = store::detail::stringOf(world, "id");
    if (!id.empty()) out.push_back(id);
  }
  return out;
}

std::vector<std::string> warmEntryListDigests(store::Store& store, std::size_t count) {
  const auto ids = worldsToWarm(store, count);
  // The most likely world last, so that it is the digest's most recently used one.
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    try {
      entryListRows(*store.database(), *it);
    } catch (const std::exception& e) {
      // Only a head start is lost: the first query of that world builds what it needs itself.
      log::warn("EntryListWarmup", "world " + *it + " was not prepared: " + e.what());
    }
  }
  return ids;
}

}  // namespace lk::worlds
