// Test helpers for the entry editor: a world with its system modules, a second world, entries and
// relations written through the repositories, and counts of what is stored.
#pragma once

#include <map>
#include <string>

#include "core/text/json.h"
#include "worlds/worlds_fixture.h"

namespace lk::testing {

class EntryEditorTest : public WorldsTest {
 protected:
  void SetUp() override;

  std::string makeWorld(const std::string& name, std::map<std::string, std::string>& modules);
  std::string addEntry(const std::string& worldId, const std::string& moduleId, const std::string& title,
                       Json extra = Json::object());
  std::string relate(const std::string& worldId, const std::string& from, const std::string& to,
                     const std::string& type = "相识");
  std::size_t count(const char* table) { return rows(table).size(); }
  // Every stored record of the tables the editor writes, as one comparable value.
  Json snapshot();

  std::string worldId, otherWorldId;
  std::map<std::string, std::string> moduleOf, otherModuleOf;
};

}  // namespace lk::testing
