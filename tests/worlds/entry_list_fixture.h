// A small world for the entry list's tests: a character module with reference, number, select and
// text fields, a faction module, the hidden law module, a module folder tree with a main entry and a
// cyclic pair of folders, and entries whose values take every stored shape the filters read.
#pragma once

#include <string>
#include <vector>

#include "core/text/json.h"
#include "core/worlds/entry_list_query.h"
#include "worlds/worlds_fixture.h"

namespace lk::testing {

// Stores the fixture world "w1" (and the other world "w2") in the database.
void putEntryListWorld(store::Database& db);

class EntryListTest : public WorldsTest {
 protected:
  void SetUp() override;

  // The query from its JSON form with the fixture's world filled in.
  worlds::EntryListQuery query(Json json = Json::object()) const;
  // The ids the query displays, in order.
  std::vector<std::string> ids(const Json& json);
  Json page(const Json& json);
  // The stored entry.
  Json entry(const std::string& id);
  void putEntry(Json entry);

  const std::string worldId = "w1";
  const std::string otherWorldId = "w2";
};

}  // namespace lk::testing
