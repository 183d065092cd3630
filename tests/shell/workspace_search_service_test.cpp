// The search over a stored world sees only what the world shows: the law module follows its switch.
#include <gtest/gtest.h>

#include "core/shell/workspace_search_service.h"
#include "core/store/database.h"
#include "core/store/entry_repository.h"
#include "core/store/module_repository.h"
#include "core/store/world_repository.h"

namespace lk::shell {
namespace {

std::vector<std::string> titles(const SearchResults& r) {
  std::vector<std::string> out;
  for (const auto& s : r.results) out.push_back(s.title);
  return out;
}

TEST(WorkspaceSearchService, HidesTheLawModuleWhileItsFeatureIsOff) {
  store::Store store(store::Database::openMemory());
  const std::string now = "2026-01-01T00:00:00.000Z";
  // Builds the world record with the law switch set as given. featureSettings is the only part
  // that varies.
  auto world = [&](bool lawOn) {
    return Json{{"id", "w1"}, {"name", "世界"}, {"featureSettings", {{"law", lawOn}}}, {"createdAt", now}, {"updatedAt", now}};
  };
  store::WorldRepository(store).createWorld(world(false));
  store::ModuleRepository modules(store);
  modules.create({{"id", "m1"}, {"worldId", "w1"}, {"name", "地点"}, {"fields", Json::array()}, {"sortOrder", 1000}, {"createdAt", now}, {"updatedAt", now}});
  // The law module is the system module with id law. Its entry e2 is what the switch hides.
  modules.create({{"id", "law"}, {"worldId", "w1"}, {"name", "律法与制度"}, {"isSystem", true}, {"fields", Json::array()}, {"sortOrder", 6500}, {"createdAt", now}, {"updatedAt", now}});
  store::EntryRepository entries(store);
  entries.create({{"id", "e1"}, {"worldId", "w1"}, {"moduleId", "m1"}, {"title", "王城"}, {"fieldValues", Json::object()}, {"createdAt", now}, {"updatedAt", now}});
  entries.create({{"id", "e2"}, {"worldId", "w1"}, {"moduleId", "law"}, {"title", "王法"}, {"fieldValues", Json::object()}, {"createdAt", now}, {"updatedAt", now}});

  // Both titles contain 王, but with the switch off e2's module is filtered out, leaving only 王城.
  EXPECT_EQ(titles(searchStoredWorkspace(store, "w1", "王")), std::vector<std::string>{"王城"});
  // Querying the law module's own name finds nothing, so the module itself is hidden too, not just
  // its entries.
  EXPECT_TRUE(searchStoredWorkspace(store, "w1", "律法").results.empty());

  // Changing the switch in storage is enough, because each search reads the world again; both
  // titles now match.
  store::WorldRepository(store).updateWorld("w1", {{"featureSettings", {{"law", true}}}});
  EXPECT_EQ(titles(searchStoredWorkspace(store, "w1", "王")), (std::vector<std::string>{"王城", "王法"}));
  // An unknown world id gives empty results rather than an error.
  EXPECT_TRUE(searchStoredWorkspace(store, "missing", "王").results.empty());
}

}  // namespace
}  // namespace lk::shell
