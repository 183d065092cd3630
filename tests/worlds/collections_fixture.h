// A world for the setting pack tests: its default modules by name, entries with a chosen update time,
// relations, and collection folders and members written through the tree repository.
#pragma once

#include <map>
#include <string>

#include "core/store/tree_node_repository.h"
#include "worlds/worlds_fixture.h"

namespace lk::testing {

class CollectionsTest : public WorldsTest {
 protected:
  void SetUp() override;

  // An entry of the named module updated `minutes` after the start of the test clock.
  std::string entry(const std::string& id, const std::string& module, const std::string& title, int minutes,
                    const Json& extra = Json::object());
  void relate(const std::string& from, const std::string& to, const std::string& type,
              const std::string& fromRole = "", const std::string& toRole = "");
  std::string folder(const std::string& title, const std::string& parentId = "");
  std::string add(const std::string& folderId, const std::string& entryId);
  void setMainEntry(const std::string& folderId, const std::string& entryId);
  // Writes the record as given, bypassing the repository's rules (as an import can).
  void rawPut(const char* table, Json record);

  store::TreeNodeRepository tree() { return store::TreeNodeRepository(store); }

  std::string worldId;
  std::map<std::string, std::string> moduleOf;
};

}  // namespace lk::testing
