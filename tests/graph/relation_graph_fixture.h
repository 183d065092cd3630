// A small world for relation graph tests on a real SQLite database: three ordered modules (people
// with a faction reference field, factions, places), entries whose update times give the entry order,
// and relations written through the repositories.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/graph/relation_graph_query.h"
#include "core/store/database.h"
#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::testing {

class RelationGraphTest : public ::testing::Test {
 protected:
  RelationGraphTest();
  // The same world in the given store (a database file, for tests with several connections).
  explicit RelationGraphTest(std::unique_ptr<store::Store> given);

  // An entry of the module ("人物", "势力" or "地点") updated `minute` minutes after a fixed start,
  // so that a larger minute comes earlier in the entry order.
  std::string entry(const std::string& module, const std::string& title, int minute, Json extra = Json::object());
  std::string relate(const std::string& from, const std::string& to, const std::string& type, Json extra = Json::object());
  Json view(const Json& query = Json::object());
  graph::RelationGraphQuery query(const Json& q = Json::object()) const;
  // Titles of the nodes, in node order.
  std::vector<std::string> nodeTitles(const Json& view) const;
  // "from→to type" of each edge, by titles, in edge order.
  std::vector<std::string> edgeTexts(const Json& view) const;
  std::string titleOf(const std::string& id) const { return titles_.at(id); }
  std::string stored(const char* sql);

  std::unique_ptr<store::Store> store;
  const std::string worldId = "world_graph";
  std::map<std::string, std::string> moduleOf;  // name -> id

 private:
  std::map<std::string, std::string> titles_;
  int ids_ = 0;
};

}  // namespace lk::testing
