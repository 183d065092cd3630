// Test helpers for module schemas.
#include "worlds/module_schema_fixture.h"

#include "core/worlds/module_schema_service.h"

namespace lk::testing {

// The options member is only written when options is non-null. A null leaves it absent, while
// Json::array() gives a field with an empty option list, and the tests rely on that difference.
Json field(const std::string& key, const std::string& type, int order, Json options) {
  Json f{{"id", "f_" + key}, {"key", key}, {"label", key + "名"}, {"type", type}, {"required", false}, {"order", order}};
  if (!options.is_null()) f["options"] = std::move(options);
  return f;
}

// Builds an enabled by-field-value rule, used as a field's visibilityCondition in the key tests.
Json ruleOn(const std::string& sourceKey, Json values, const std::string& op) {
  return Json{{"enabled", true}, {"mode", "byFieldValue"}, {"sourceFieldKey", sourceKey}, {"operator", op},
              {"values", std::move(values)}};
}

// World w1 and module m1 share one timestamp from the test clock. Each value map becomes an entry
// e1, e2 and so on, with sortOrder 1000, 2000 and so on, and its id is recorded in entryIds.
void ModuleSchemaTest::storeModule(const Json& fields, const std::vector<Json>& entryValues) {
  const std::string now = clock.clock().now();
  db().table("worlds").add({{"id", "w1"}, {"name", "界"}, {"description", ""}, {"tags", Json::array()},
                            {"sourceType", "user"}, {"featureSettings", Json::object()},
                            {"createdAt", now}, {"updatedAt", now}});
  db().table("modules").add({{"id", "m1"}, {"worldId", "w1"}, {"name", "人物"}, {"description", ""},
                             {"colorTone", "character"}, {"isSystem", false}, {"sortOrder", 1000},
                             {"fields", fields}, {"createdAt", now}, {"updatedAt", now}});
  for (std::size_t i = 0; i < entryValues.size(); ++i) {
    const std::string id = "e" + std::to_string(i + 1);
    db().table("entries").add({{"id", id}, {"worldId", "w1"}, {"moduleId", "m1"}, {"title", id},
                               {"summary", ""}, {"notes", ""}, {"tags", Json::array()},
                               {"fieldValues", entryValues[i]}, {"sortOrder", (i + 1) * 1000},
                               {"createdAt", now}, {"updatedAt", now}});
    entryIds.push_back(id);
  }
}

// "@name" stands for the id of the field's option group with that name, which the edits generate.
Json resolveGroup(const Json& draft, Json edit) {
  // Only a groupId starting with @ is rewritten; any other edit is passed through untouched.
  const std::string ref = edit.value("groupId", "");
  if (ref.empty() || ref[0] != '@') return edit;
  for (const auto& f : draft["fields"]) {
    if (f["id"] != edit["fieldId"]) continue;
    for (const auto& g : f.value("optionGroups", Json::array())) {
      // Groups are searched only in the field named by fieldId. If several groups share the name
      // the last one wins, and with no match the @name reference is left as it was.
      if (g["name"] == ref.substr(1)) edit["groupId"] = g["id"];
    }
  }
  return edit;
}

// Each edit is applied to the draft produced by the one before, and resolveGroup reads that
// current draft, so groups created by earlier edits can be referred to by name. A refusal records
// a test failure, but the loop still continues with the returned draft.
Json ModuleSchemaTest::edited(Json draft, const std::vector<Json>& edits) {
  worlds::ModuleSchemaService service(store);
  for (const auto& e : edits) {
    Json answer = service.edit("w1", "m1", draft, resolveGroup(draft, e), true);
    EXPECT_FALSE(answer.contains("refused")) << e.dump() << " refused: " << answer["refused"].dump();
    draft = answer["draft"];
  }
  return draft;
}

}  // namespace lk::testing
