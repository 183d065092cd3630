// The entry editor over the real server: open, save, a refused save, delete, undo and the deletion of
// incoming relations through the entryEditor service, with the change events each publishes only
// after its commit.
#include <gtest/gtest.h>

#include "server/test_server.h"
#include "worlds/worlds_fixture.h"

namespace lk::testing {
namespace {

// Runs against a real server on a temporary data directory. Every call goes through the rpc
// client, and change events are checked at the end as one ordered list.
TEST(EntryEditorRpc, OpenSaveRefuseDeleteAndUndoWithTheirEvents) {
  TempDir dir;
  server::ServerConfig config;
  config.dataDir = dir.path();
  TestServer server(config);
  auto c = server.client();
  const std::string w = rpc(*c, "worldLibrary.createWorld", {{"input", {{"name", "群岛"}}}}).body["result"]["id"];
  const Json modules = rpc(*c, "moduleRepository.listByWorld", {{"worldId", w}}).body["result"];
  // Takes the first two modules of the freshly created world. This relies on a new world coming
  // with at least two modules.
  const std::string m = modules[0]["id"], m2 = modules[1]["id"];
  // The reader is opened before any mutating call so that every published event is captured in
  // order.
  EventReader events(server.port());

  // Opening "new" without a moduleId is refused. The second open supplies one and returns the
  // draftId that every later save sends.
  const Answer refusedOpen = rpc(*c, "entryEditor.openEntryEditor", {{"worldId", w}, {"entryId", "new"}});
  EXPECT_EQ(refusedOpen.body["error"]["code"], "ENTRY_CREATE_MODULE_ID_REQUIRED");
  const Answer opened = rpc(*c, "entryEditor.openEntryEditor", {{"worldId", w}, {"entryId", "new"}, {"moduleId", m}});
  ASSERT_EQ(opened.status, 200) << opened.body.dump();
  const std::string newDraftId = opened.body["result"]["draftId"];

  // Every save sends the title " 港口 " with spaces. The stored title is trimmed, as the check on
  // the first result shows, so both entries end up titled 港口.
  auto save = [&](const std::string& id, bool create, const std::string& moduleId, Json relations) {
    return rpc(*c, "entryEditor.saveEntry",
               {{"worldId", w}, {"entryId", id}, {"create", create},
                {"draft", {{"worldId", w}, {"moduleId", moduleId}, {"title", " 港口 "}}},
                {"relationDrafts", std::move(relations)}, {"draftId", newDraftId}});
  };
  // The target has to exist before entry_page can point a relation at it.
  const Answer target = save("entry_harbour", true, m2, Json::array());
  ASSERT_EQ(target.status, 200) << target.body.dump();
  const Answer first = save("entry_page", true, m, Json::array({{{"toEntryId", "entry_harbour"}, {"relationType", "驻地"}}}));
  ASSERT_EQ(first.status, 200) << first.body.dump();
  EXPECT_EQ(first.body["result"]["entry"]["title"], "港口");
  EXPECT_EQ(first.body["result"]["outgoing"].size(), 1u);
  // A relation to nowhere refuses the whole save and announces nothing.
  const Answer refused = save("entry_page", false, m, Json::array({{{"toEntryId", "entry_gone"}, {"relationType", "x"}}}));
  EXPECT_EQ(refused.status, 422);
  EXPECT_EQ(refused.body["error"]["code"], "ENTRY_SAVE_FAILED");

  const Json reopened =
      rpc(*c, "entryEditor.openEntryEditor", {{"worldId", w}, {"entryId", "entry_harbour"}}).body["result"];
  // The harbour's incoming relation comes from entry_page, so the related title 港口 is entry_page's
  // title.
  ASSERT_EQ(reopened["incoming"].size(), 1u);
  EXPECT_EQ(reopened["relatedEntries"][0]["title"], "港口");

  // The harbour's deletion also removed one relation, and it returns an undo token used to restore
  // the entry.
  const Answer deleted = rpc(*c, "entryEditor.deleteEntry", {{"worldId", w}, {"entryId", "entry_harbour"}});
  ASSERT_EQ(deleted.status, 200) << deleted.body.dump();
  EXPECT_EQ(deleted.body["result"]["relations"], 1);
  const Answer restored = rpc(*c, "entryEditor.restoreDeletedEntry",
                              {{"worldId", w}, {"undoToken", deleted.body["result"]["undoToken"]}});
  ASSERT_EQ(restored.status, 200) << restored.body.dump();
  // After the restore, the incoming relation is back.
  const Json incoming = rpc(*c, "relationRepository.listIncoming", {{"entryId", "entry_harbour"}}).body["result"];
  ASSERT_EQ(incoming.size(), 1u);
  // The same relation id is sent twice, yet entry_page is reported only once as a source.
  const Answer cut = rpc(*c, "entryEditor.deleteIncoming",
                         {{"worldId", w}, {"entryId", "entry_harbour"}, {"ids", {incoming[0]["id"], incoming[0]["id"]}}});
  ASSERT_EQ(cut.status, 200) << cut.body.dump();
  EXPECT_EQ(cut.body["result"]["sourceEntryIds"], Json({"entry_page"}));

  auto event = [&](const char* kind, const char* action, const std::string& id) {
    return Json{{"kind", kind}, {"action", action}, {"worldId", w}, {"entityId", id}};
  };
  // Each successful save publishes an entry event followed by a relation "updated" event, even
  // when no relations were sent. Deletion publishes entry and relation "deleted" events. The
  // restore replays "created" and "updated". Cutting the incoming relation publishes one relation
  // "deleted" event keyed by the source entry, entry_page.
  const std::vector<Json> want = {
      event("entry", "created", "entry_harbour"), event("relation", "updated", "entry_harbour"),
      event("entry", "created", "entry_page"),    event("relation", "updated", "entry_page"),
      event("entry", "deleted", "entry_harbour"), event("relation", "deleted", "entry_harbour"),
      event("entry", "created", "entry_harbour"), event("relation", "updated", "entry_harbour"),
      event("relation", "deleted", "entry_page")};
  EXPECT_EQ(events.waitFor(want.size()), want);
}

}  // namespace
}  // namespace lk::testing
