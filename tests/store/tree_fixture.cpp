// Test helpers for tree nodes.
#include "store/tree_fixture.h"

#include "core/text/json.h"

namespace lk::testing {
namespace {

Json with(Json node, const Json& extra) {
  for (auto it = extra.begin(); it != extra.end(); ++it) node[it.key()] = it.value();
  return node;
}

// The defaults place the node at the root of module m's tree in world w, at sortOrder 1000.
Json base(const std::string& id, const char* nodeType) {
  return Json{{"id", id},          {"worldId", "w"},      {"treeType", "moduleEntryTree"},
              {"scopeType", "module"}, {"scopeId", "m"}, {"nodeType", nodeType},
              {"title", "节点 " + id}, {"parentId", nullptr}, {"sortOrder", 1000},
              {"createdAt", "2026-01-01T00:00:00.000Z"},      {"updatedAt", "2026-01-01T00:00:00.000Z"}};
}

// scopeId is copied from worldId here, before extra is applied. A worldId passed only in extra
// therefore leaves scopeId at "w".
Json collection(Json node) {
  node["treeType"] = "worldEntryCollection";
  node["scopeType"] = "world";
  node["scopeId"] = node["worldId"];
  return node;
}

}  // namespace

Json folderNode(const std::string& id, Json extra) { return with(base(id, "folder"), extra); }

Json entryNode(const std::string& id, const std::string& refId, Json extra) {
  Json n = base(id, "entry");
  n["refType"] = "entry";
  n["refId"] = refId;
  return with(n, extra);
}

Json collectionFolder(const std::string& id, Json extra) { return with(collection(base(id, "folder")), extra); }

Json collectionEntry(const std::string& id, const std::string& refId, Json extra) {
  Json n = collection(base(id, "entry"));
  n["refType"] = "entry";
  n["refId"] = refId;
  return with(n, extra);
}

// Only CoreError is caught; any other exception leaves this helper.
std::string errorCode(const std::function<void()>& call) {
  try {
    call();
  } catch (const CoreError& e) {
    return e.code();
  }
  return {};
}

// Writes straight to the table without repository checks, so tests can store states the repository
// would refuse, such as parent cycles.
void TreeTest::put(const std::vector<Json>& nodes) {
  auto table = db().table("treeNodes");
  for (const auto& n : nodes) table.put(n);
}

std::map<std::string, Json> TreeTest::positions() {
  std::map<std::string, Json> out;
  // A node without sortOrder maps to a null Json.
  for (const auto& n : rows("treeNodes")) out[n["id"].get<std::string>()] = n.value("sortOrder", Json());
  return out;
}

// The whole table becomes one string, so a before/after comparison catches a change to any node.
std::string TreeTest::snapshot() { return text::jsonStringify(Json(rows("treeNodes"))); }

}  // namespace lk::testing
