// Test helpers for module schemas: fields written in a line, a stored world with one module and its
// entries, and the module editor's edits applied the way the interface sends them.
#pragma once

#include <string>
#include <vector>

#include "core/store/database.h"
#include "core/text/json.h"
#include "core/worlds/module_draft_edits.h"
#include "worlds/worlds_fixture.h"

namespace lk::testing {

// A field with id "f_{key}", the key, a label, a type and an order; options when given.
Json field(const std::string& key, const std::string& type, int order, Json options = nullptr);

// A by-field-value rule on the source key with the values.
Json ruleOn(const std::string& sourceKey, Json values, const std::string& op = "equals");

class ModuleSchemaTest : public WorldsTest {
 protected:
  // Stores world "w1" and module "m1" with the fields, then one entry per value map.
  void storeModule(const Json& fields, const std::vector<Json>& entryValues = {});
  Json storedModule() { return *db().table("modules").get("m1"); }
  Json entryValues(const std::string& entryId) { return db().table("entries").get(entryId)->at("fieldValues"); }

  // Applies edits to the draft in order (each confirmed), as the editor of the stored module would.
  Json edited(Json draft, const std::vector<Json>& edits);

  std::vector<std::string> entryIds;
};

}  // namespace lk::testing
