// Test helpers for tree nodes: node builders with the defaults of a module tree, and a store test
// that reads positions back and proves that a listing wrote nothing.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/common/core_error.h"
#include "core/store/tree_node_repository.h"
#include "store/store_fixture.h"

namespace lk::testing {

// A folder of module "m" in world "w" unless extra says otherwise; createdAt defaults to a fixed day.
Json folderNode(const std::string& id, Json extra = Json::object());
// An entry node filing entry refId, of module "m" in world "w" unless extra says otherwise.
Json entryNode(const std::string& id, const std::string& refId, Json extra = Json::object());
// The same in the world's collections.
Json collectionFolder(const std::string& id, Json extra = Json::object());
Json collectionEntry(const std::string& id, const std::string& refId, Json extra = Json::object());

// The code of the CoreError the call throws, "" when it throws none.
std::string errorCode(const std::function<void()>& call);

class TreeTest : public StoreTest {
 protected:
  void put(const std::vector<Json>& nodes);
  Json node(const std::string& id) { return row("treeNodes", id); }
  // id -> sortOrder of every stored node.
  std::map<std::string, Json> positions();
  // The whole treeNodes table as text, to prove that a refused write changed nothing.
  std::string snapshot();

  store::TreeNodeRepository tree{store};
};

}  // namespace lk::testing
