// Refused writes over the real server: the code and its status reach the caller, no change event is
// published, and a reorder or a merge that finds no world answers without writing.
#include <gtest/gtest.h>

#include "server/test_server.h"
#include "store/store_fixture.h"
#include "support/rpc_client.h"

namespace lk::testing {
namespace {

// Every call goes over HTTP to a server running on a temporary data folder. Each refusal must
// arrive with its status and code, and must leave the stored rows and the event stream untouched.
TEST(WriteRefusalRpc, RefusalsCarryTheirCodeAndAnnounceNothing) {
  TempDir dir;
  server::ServerConfig config;
  config.dataDir = dir.path();
  TestServer server(config);
  // The seed rows are put straight into the database. That way no repository write runs before the
  // event subscription below.
  auto& db = *server.app().store.database();
  db.table("worlds").put(world("w"));
  db.table("modules").put(module("m", "w"));
  db.table("entries").put(entry("e1", "w", "m"));
  // The subscription is opened before any call. Any change event published by a case would
  // therefore be queued on it and caught by the final check.
  auto events = server.app().events.subscribe();
  auto client = server.client();

  struct Case {
    std::string name;
    std::string op;
    Json args;
    int status;
    Json want;  // the code of the error, or the result
  };
  Json tagsAsText = world("w_new");
  tagsAsText["tags"] = "英雄";
  // Refusals are listed with their status and error code. The two status-200 cases answer without
  // writing: one expects false, and for the other the number is compared with the size of the
  // result rather than with its content.
  const std::vector<Case> cases = {
      {"outgoing relations of an entry that is gone", "relationRepository.replaceOutgoing",
       {{"entryId", "e_gone"}, {"relations", {relation("r", "w", "e_gone", "e1")}}}, 422, "ENTRY_NOT_FOUND"},
      {"an entry of a world that is gone", "entryRepository.create", {{"entry", entry("e_new", "w_gone", "m")}}, 422,
       "WORLD_NOT_FOUND"},
      {"an entry of a module that is gone", "entryRepository.create", {{"entry", entry("e_new", "w", "m_gone")}}, 422,
       "MODULE_NOT_FOUND"},
      {"a module of a world that is gone", "moduleRepository.create", {{"module", module("m_new", "w_gone")}}, 422,
       "WORLD_NOT_FOUND"},
      {"a folder of a module that is gone", "treeNodeRepository.createFolder",
       {{"worldId", "w"}, {"moduleId", "m_gone"}, {"title", "类"}}, 422, "MODULE_NOT_FOUND"},
      {"a draft of a world that is gone", "editorDraftRepository.upsert",
       {{"draft", {{"id", "d"}, {"kind", "entryEditor"}, {"worldId", "w_gone"}}}}, 422, "WORLD_NOT_FOUND"},
      {"a catalogue of a world that is gone", "relationTypeCatalog.write",
       {{"worldId", "w_gone"}, {"catalog", Json::array()}}, 422, "WORLD_NOT_FOUND"},
      {"a type ensured in a world that is gone", "relationTypeCatalog.ensure",
       {{"worldId", "w_gone"}, {"name", "守护"}, {"category", "general"}}, 422, "WORLD_NOT_FOUND"},
      {"types disabled in a world that is gone", "relationTypeCatalog.disable",
       {{"worldId", "w_gone"}, {"names", {"伴侣"}}}, 422, "WORLD_NOT_FOUND"},
      {"a catalogue item of the wrong kind", "relationTypeCatalog.write",
       {{"worldId", "w"}, {"catalog", {{{"name", "守护"}, {"sortOrder", "1"}}}}}, 400, "INVALID_ARGUMENT"},
      {"a world whose tags are a text", "worldRepository.createWorld", {{"world", tagsAsText}}, 400, "INVALID_ARGUMENT"},
      {"a world whose id is longer than a label", "worldRepository.createWorld", {{"world", world(std::string(201, 'w'))}},
       400, "INVALID_ARGUMENT"},
      {"an announced change naming an overlong world", "worldChangeBus.emit",
       {{"event", {{"kind", "entry"}, {"action", "updated"}, {"worldId", std::string(201, 'w')}}}}, 400,
       "INVALID_ARGUMENT"},
      {"reordering the modules of a world that is gone", "moduleRepository.updateSortOrders",
       {{"worldId", "w_gone"}, {"ids", {"m"}}}, 200, false},
      {"a merge on load for a world that is gone", "relationTypeCatalog.read", {{"worldId", "w_gone"}, {"merge", true}},
       200, 29},
  };
  // Takes a snapshot of the six seeded tables as text, plus the number of device preferences. Any
  // row written, changed or removed by a case would alter the string.
  const auto stored = [&] {
    std::string out;
    for (const char* t : {"worlds", "modules", "entries", "relations", "treeNodes", "editorDrafts"}) {
      out += text::jsonStringify(Json(db.table(t).all()));
    }
    auto s = db.connection().prepare("SELECT count(*) FROM devicePreferences");
    s.step();
    return out + std::to_string(s.integer(0));
  };
  const std::string before = stored();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Answer a = rpc(*client, c.op, c.args);
    EXPECT_EQ(a.status, c.status) << a.body.dump();
    if (c.status == 200) {
      // A numeric want is checked against the result's size, and any other want against the result
      // itself.
      EXPECT_EQ(c.want.is_number() ? Json(a.body["result"].size()) : a.body["result"], c.want);
    } else {
      EXPECT_EQ(a.body["error"]["code"], c.want);
    }
    // Each case is compared with the same snapshot taken before the first case, so a write that
    // leaked from any earlier case would also fail here.
    EXPECT_EQ(stored(), before);
  }
  // With a zero wait, the next item on the subscription is the keep-alive line. This shows that no
  // change event was queued by any of the calls.
  EXPECT_EQ(server.app().events.next(events, std::chrono::milliseconds(0)), std::string(": keep-alive\n\n"));
  server.app().events.unsubscribe(events);
}

}  // namespace
}  // namespace lk::testing
