// Editor drafts in the database: stored verbatim with the editor's stamp, late arrivals of older
// drafts ignored, deletes that never fail the editor, the world cascade, and the RPC service.
#include <gtest/gtest.h>

#include <functional>

#include "core/common/core_error.h"
#include "core/store/editor_draft_repository.h"
#include "core/store/world_repository.h"
#include "server/test_server.h"
#include "store/store_fixture.h"

namespace lk::testing {
namespace {

// Builds a complete draft that upsert accepts, with worldId defaulting to "w", which SetUp
// creates. The payload mixes non-ASCII text, an integer and a float, so the verbatim checks cover
// each kind of value.
Json draft(const std::string& id, const std::string& updatedAt, const std::string& worldId = "w") {
  return Json{{"id", id},
              {"kind", "entryEditor"},
              {"worldId", worldId},
              {"targetId", "entry_1"},
              {"baseUpdatedAt", "2026-01-01T00:00:00.000Z"},
              {"payload", {{"draft", {{"title", "未存的标题"}, {"zeta", 1}, {"alpha", 2.5}}}, {"draftOutgoing", Json::array()}}},
              {"updatedAt", updatedAt}};
}

class EditorDraftRepositoryTest : public StoreTest {
 protected:
  // Creates both worlds before each test. The cascade test deletes "w" and expects the draft in
  // "w2" to survive.
  void SetUp() override {
    for (const char* w : {"w", "w2"}) db().table("worlds").put(world(w));
  }

  // Bound to the fixture's store. gtest builds a new fixture for each test, so each test starts
  // with a fresh repository.
  store::EditorDraftRepository drafts{store};
};

// upsert returns the stamp it kept, and the stored row text equals text::jsonStringify of the
// input, so nothing is added, dropped or reformatted. An unknown id and an empty id both read back
// as nullopt.
TEST_F(EditorDraftRepositoryTest, StoresTheDraftVerbatimWithTheEditorsStamp) {
  const Json d = draft("entry-editor:entry_1", "2026-05-01T08:00:00.000Z");
  EXPECT_EQ(drafts.upsert(d), "2026-05-01T08:00:00.000Z");
  EXPECT_EQ(*db().table("editorDrafts").getText("entry-editor:entry_1"), text::jsonStringify(d));
  EXPECT_EQ(drafts.getById("entry-editor:entry_1"), d);
  EXPECT_EQ(drafts.getById("entry-editor:none"), std::nullopt);
  EXPECT_EQ(drafts.getById(""), std::nullopt);

  // A draft with no updatedAt is stamped from the clock. peekNext is read before the write and
  // must equal the stamp that upsert assigns and returns.
  Json unstamped = draft("module-schema-editor:new:w", "");
  unstamped.erase("updatedAt");
  unstamped["kind"] = "moduleSchemaEditor";
  const std::string stamp = clock.peekNext();
  EXPECT_EQ(drafts.upsert(unstamped), stamp);
  EXPECT_EQ(drafts.getById("module-schema-editor:new:w")->at("updatedAt"), stamp);
}

// The row starts at .500. The cases run in order against that same row. Each case writes a marker
// so the test sees whether the body was replaced, not only the stamp.
TEST_F(EditorDraftRepositoryTest, AnOlderDraftArrivingLateDoesNotReplaceANewerOne) {
  struct Case {
    std::string name;
    std::string stamp;
    std::string wantStored;
  };
  drafts.upsert(draft("d", "2026-05-01T08:00:00.500Z"));
  const std::vector<Case> cases = {
      {"older", "2026-05-01T08:00:00.200Z", "2026-05-01T08:00:00.500Z"},
      {"same stamp: the last write wins", "2026-05-01T08:00:00.500Z", "2026-05-01T08:00:00.500Z"},
      {"newer", "2026-05-01T08:00:01.000Z", "2026-05-01T08:00:01.000Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json d = draft("d", c.stamp);
    d["payload"]["marker"] = c.name;
    EXPECT_EQ(drafts.upsert(d), c.wantStored);
    const Json stored = *drafts.getById("d");
    EXPECT_EQ(stored["updatedAt"], c.wantStored);
    // The marker must be present exactly when the write was accepted. An older stamp (.200) is
    // refused, while an equal stamp (.500) and a newer one are taken.
    EXPECT_EQ(stored["payload"].contains("marker") && stored["payload"]["marker"] == c.name, c.name != "older");
  }
}

// Each case breaks one rule: not an object, a missing or empty id, a kind upsert does not accept,
// or a non-string worldId or updatedAt.
TEST_F(EditorDraftRepositoryTest, RefusesDraftsWithoutTheirKeys) {
  struct Case {
    std::string name;
    std::function<void(Json&)> damage;
  };
  const std::vector<Case> cases = {
      {"not an object", [](Json& d) { d = Json::array(); }},
      {"no id", [](Json& d) { d.erase("id"); }},
      {"empty id", [](Json& d) { d["id"] = ""; }},
      {"unknown kind", [](Json& d) { d["kind"] = "mapEditor"; }},
      {"numeric world", [](Json& d) { d["worldId"] = 7; }},
      {"numeric stamp", [](Json& d) { d["updatedAt"] = 7; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json d = draft("d", "2026-05-01T08:00:00.000Z");
    c.damage(d);
    try {
      drafts.upsert(d);
      // Reached only if upsert returned normally instead of throwing.
      ADD_FAILURE() << "no error";
    } catch (const CoreError& e) {
      EXPECT_EQ(e.code(), "INVALID_ARGUMENT");
    }
    // Checked after every case. No damaged draft may leave a row, so validation runs before
    // anything is written.
    EXPECT_TRUE(rows("editorDrafts").empty());
  }
}

// An empty id and an unknown id both return false without throwing, and the one stored row is left
// alone.
TEST_F(EditorDraftRepositoryTest, DeletesNeverFailTheEditor) {
  drafts.upsert(draft("d", "2026-05-01T08:00:00.000Z"));
  EXPECT_FALSE(drafts.remove(""));
  EXPECT_FALSE(drafts.remove("other"));
  EXPECT_EQ(rows("editorDrafts").size(), 1u);

  // A temporary trigger aborts every delete with the message 'locked' to force a storage failure.
  // remove must log that message with the draft id and return false rather than throw.
  db().connection().exec(
      "CREATE TEMP TRIGGER keep BEFORE DELETE ON editorDrafts BEGIN SELECT RAISE(ABORT, 'locked'); END;");
  LogCapture log;
  EXPECT_FALSE(drafts.remove("d"));
  EXPECT_TRUE(log.contains("[EditorDraftRepository] Failed to delete editor draft d: locked"));
  db().connection().exec("DROP TRIGGER keep;");
  // Once the trigger is dropped, the same delete succeeds and reports true.
  EXPECT_TRUE(drafts.remove("d"));
  EXPECT_TRUE(rows("editorDrafts").empty());
}

// deleteWorld removes only drafts whose worldId matches. The draft in "w2" is the only one left.
TEST_F(EditorDraftRepositoryTest, DeletingAWorldDeletesItsDraftsOnly) {
  db().table("worlds").put(world("w"));
  drafts.upsert(draft("mine", "2026-05-01T08:00:00.000Z", "w"));
  drafts.upsert(draft("theirs", "2026-05-01T08:00:00.000Z", "w2"));
  store::WorldRepository(store).deleteWorld("w");
  EXPECT_EQ(idsOf(rows("editorDrafts")), (std::vector<std::string>{"theirs"}));
}

// The Store holds a null Database. Reads give nullopt, upsert throws DB_UNAVAILABLE with the save
// message, and remove returns false and logs a message that names delete instead of save.
TEST(EditorDraftRepositoryWithoutDatabase, ReadsNothingRefusesWritesAndSwallowsDeletes) {
  store::Store none(std::unique_ptr<store::Database>{});
  store::EditorDraftRepository drafts(none);
  LogCapture log;
  EXPECT_EQ(drafts.getById("d"), std::nullopt);
  try {
    drafts.upsert(draft("d", "2026-05-01T08:00:00.000Z"));
    ADD_FAILURE() << "no error";
  } catch (const CoreError& e) {
    EXPECT_EQ(e.code(), "DB_UNAVAILABLE");
    EXPECT_EQ(std::string(e.what()), "IndexedDB is not available. Cannot save editor draft.");
  }
  EXPECT_FALSE(drafts.remove("d"));
  EXPECT_TRUE(log.contains("Failed to delete editor draft d: IndexedDB is not available. Cannot delete editor draft."));
}

// Goes through the HTTP RPC layer. Each operation posts its JSON arguments to /rpc/<op>, and the
// reply wraps the value under "result" or the failure under "error".
TEST(EditorDraftRpc, RoundTripWithoutChangeEvents) {
  TempDir dir;
  server::ServerConfig config;
  config.dataDir = dir.path();
  TestServer server(config);
  auto events = server.app().events.subscribe();
  auto c = server.client();
  // A failed request yields a null Json, so the comparisons below fail instead of dereferencing a
  // missing response.
  const auto call = [&](const std::string& op, const Json& args) {
    auto res = c->Post("/rpc/" + op, args.dump(), "application/json");
    return res ? Json::parse(res->body) : Json();
  };
  server.app().store.database()->table("worlds").put(world("w"));
  const Json d = draft("entry-editor:entry_1", "2026-05-01T08:00:00.000Z");
  EXPECT_EQ(call("editorDraftRepository.upsert", {{"draft", d}}), (Json{{"result", "2026-05-01T08:00:00.000Z"}}));
  EXPECT_EQ(call("editorDraftRepository.getById", {{"id", "entry-editor:entry_1"}}), (Json{{"result", d}}));
  EXPECT_EQ(call("editorDraftRepository.delete", {{"id", "entry-editor:entry_1"}}), (Json{{"result", true}}));
  EXPECT_EQ(call("editorDraftRepository.getById", {{"id", "entry-editor:entry_1"}}), (Json{{"result", nullptr}}));
  // A draft that has only an id is refused with the same code the repository uses directly.
  EXPECT_EQ(call("editorDraftRepository.upsert", {{"draft", {{"id", "x"}}}})["error"]["code"], "INVALID_ARGUMENT");
  // With a zero timeout, the subscription yields only the keep-alive frame, so none of the draft
  // calls above published a change event.
  EXPECT_EQ(server.app().events.next(events, std::chrono::milliseconds(0)), std::string(": keep-alive\n\n"));
  server.app().events.unsubscribe(events);
}

}  // namespace
}  // namespace lk::testing
