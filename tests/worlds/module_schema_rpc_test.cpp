// The module schema over the real server: a module created and edited through moduleSchema, its
// change events after commit (the pruned entries announced too), refusals as error codes, and the
// module editor's dirty test under editorDraftRules.
#include <gtest/gtest.h>

#include "server/test_server.h"
#include "worlds/worlds_fixture.h"

namespace lk::testing {
namespace {

// Drives one module through the whole editor path over RPC. It is created from a blank draft, gets
// two entries, loses an option so that one entry is pruned, and meets three refused calls. Then it
// is emptied and deleted, and the change events are compared in order.
TEST(ModuleSchemaRpc, CreateEditPruneAndDeleteWithTheirEvents) {
  TempDir dir;
  server::ServerConfig config;
  config.dataDir = dir.path();
  TestServer server(config);
  auto c = server.client();
  const Answer world = rpc(*c, "worldLibrary.createWorld", {{"input", {{"name", "群岛"}}}});
  ASSERT_EQ(world.status, 200);
  const std::string w = world.body["result"]["id"];
  // Opened after the world exists, so the world's own event is not among the eight awaited at the
  // end, which begin with the module's creation.
  EventReader events(server.port());

  // The moduleId "new" yields a blank draft. The name is set directly on it, while the field goes
  // through an edit op.
  Json draft = rpc(*c, "moduleSchema.loadForEdit", {{"worldId", w}, {"moduleId", "new"}}).body["result"]["draft"];
  draft["name"] = "航船";
  Json answer = rpc(*c, "moduleSchema.edit",
                    {{"worldId", w}, {"moduleId", "new"}, {"draft", draft},
                     {"edit", {{"op", "addField"}, {"field", {{"label", "Hull Class"}, {"type", "singleSelect"}, {"options", {"轻型", "重型"}}}}}}})
                   .body["result"];
  // The key is derived from the label: "Hull Class" becomes "hull_class".
  ASSERT_EQ(answer["draft"]["fields"][0]["key"], "hull_class");
  // A new module's draft with a name and a field reads as dirty.
  EXPECT_TRUE(answer["view"]["dirty"]);
  const Answer created = rpc(*c, "moduleSchema.save", {{"worldId", w}, {"moduleId", "new"}, {"draft", answer["draft"]}});
  ASSERT_EQ(created.status, 200) << created.body.dump();
  const Json module = created.body["result"]["module"];
  const std::string m = module["id"];
  EXPECT_EQ(module["sortOrder"], 7000);  // after the seven default modules, the last at 6000
  // The stored module and the draft it was saved from must compare clean: whatever the save
  // normalised must not read as a pending change.
  EXPECT_FALSE(rpc(*c, "editorDraftRules.isModuleDraftDirty", {{"storedModule", module}, {"draft", answer["draft"]}})
                   .body["result"]
                   .get<bool>());

  // One entry per option: "重型" goes into entry_a, the value removed below, and "轻型" goes into
  // entry_b.
  for (const char* value : {"重型", "轻型"}) {
    const Answer e = rpc(*c, "entryRepository.create",
                         {{"entry", {{"id", std::string("entry_") + (value == std::string("重型") ? "a" : "b")},
                                     {"worldId", w}, {"moduleId", m}, {"title", value}, {"summary", ""}, {"notes", ""},
                                     {"tags", Json::array()}, {"fieldValues", {{"hull_class", value}}},
                                     {"createdAt", "2026-01-01T00:00:00.000Z"}, {"updatedAt", "2026-01-01T00:00:00.000Z"}}}});
    ASSERT_EQ(e.status, 200) << e.body.dump();
  }
  const Json loaded = rpc(*c, "moduleSchema.loadForEdit", {{"worldId", w}, {"moduleId", m}}).body["result"];
  EXPECT_EQ(loaded["entryCount"], 2);
  // removeOptions names the field by its id from the saved module, not by its key.
  const Json removed = rpc(*c, "moduleSchema.edit",
                           {{"worldId", w}, {"moduleId", m}, {"draft", loaded["draft"]},
                            {"edit", {{"op", "removeOptions"}, {"fieldId", module["fields"][0]["id"]}, {"options", {"重型"}}}}})
                           .body["result"];
  const Answer saved = rpc(*c, "moduleSchema.save", {{"worldId", w}, {"moduleId", m}, {"draft", removed["draft"]}});
  ASSERT_EQ(saved.status, 200);
  // Only entry_a held the removed option, so it alone is reported as pruned. Its hull_class key
  // goes entirely, leaving an empty object.
  EXPECT_EQ(saved.body["result"]["prunedEntryIds"], Json({"entry_a"}));
  const Json a = rpc(*c, "entryRepository.getById", {{"id", "entry_a"}}).body["result"];
  EXPECT_EQ(a["fieldValues"], Json::object());

  const Answer refused = rpc(*c, "moduleSchema.delete", {{"moduleId", m}});
  EXPECT_EQ(refused.status, 422);
  EXPECT_EQ(refused.body["error"]["code"], "MODULE_HAS_ENTRIES");
  // The first module listed for the world is a default one, and its delete is refused as a system
  // module.
  const std::string system = rpc(*c, "moduleRepository.listByWorld", {{"worldId", w}}).body["result"][0]["id"];
  EXPECT_EQ(rpc(*c, "moduleSchema.delete", {{"moduleId", system}}).body["error"]["code"], "SYSTEM_MODULE_DELETE_FORBIDDEN");
  // A copy of the first field under another id still carries the key hull_class, so two fields
  // share one key.
  Json dup = removed["draft"];
  dup["fields"].push_back(dup["fields"][0]);
  dup["fields"][1]["id"] = "field_twin";
  EXPECT_EQ(rpc(*c, "moduleSchema.save", {{"worldId", w}, {"moduleId", m}, {"draft", dup}}).body["error"]["code"],
            "FIELD_KEY_DUPLICATE");

  // With both entries gone, the MODULE_HAS_ENTRIES refusal no longer applies.
  for (const char* id : {"entry_a", "entry_b"}) ASSERT_EQ(rpc(*c, "entryRepository.delete", {{"id", id}}).status, 200);
  ASSERT_EQ(rpc(*c, "moduleSchema.delete", {{"moduleId", m}}).status, 200);

  const auto got = events.waitFor(8);
  auto event = [&](const char* kind, const char* action, const std::string& id) {
    return Json{{"kind", kind}, {"action", action}, {"worldId", w}, {"entityId", id}};
  };
  // Refused calls add no events. The module's update comes before the update of the entry that its
  // save pruned.
  const std::vector<Json> want = {
      event("module", "created", m), event("entry", "created", "entry_a"), event("entry", "created", "entry_b"),
      event("module", "updated", m), event("entry", "updated", "entry_a"), event("entry", "deleted", "entry_a"),
      event("entry", "deleted", "entry_b"), event("module", "deleted", m)};
  EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace lk::testing
