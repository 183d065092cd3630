// Entry import over the real server: the file uploaded as its own body and previewed under an id, the
// confirmation answering its progress line by line and announcing the first new entry, the refusals,
// and a failure half-way that leaves no entry, no index row and no event.
#include <gtest/gtest.h>

#include <sstream>

#include "core/worlds/world_library.h"
#include "server/entry_import_route.h"
#include "server/test_server.h"
#include "support/rpc_client.h"
#include "support/temp_dir.h"

namespace lk::testing {
namespace {

class EntryImportRoute : public ::testing::Test {
 protected:
  // Creates a world plus a module whose only field, when, is a world date, so each imported entry
  // also gets a time index row.
  EntryImportRoute() : server_(configFor(dir_)) {
    worlds::WorldInput input;
    input.name = "雾港";
    worldId_ = worlds::WorldLibrary(server_.app().store).createWorld(input)["id"];
    db().table("modules").add(Json{{"id", "mod_events"}, {"worldId", worldId_}, {"name", "事件"}, {"sortOrder", 9000},
                                   {"fields", Json::array({Json{{"key", "when"}, {"type", "worldDate"}}})}});
  }

  static server::ServerConfig configFor(const TempDir& dir) {
    server::ServerConfig config;
    config.dataDir = dir.path();
    return config;
  }
  store::Database& db() { return *server_.app().store.database(); }

  // The file is the raw request body; world, module and file name travel in the query string.
  httplib::Result upload(const std::string& body, const std::string& moduleId = "mod_events") {
    return server_.client()->Post(std::string(server::kEntryImportPreviewPath) + "?worldId=" + worldId_ + "&moduleId=" + moduleId +
                                      "&fileName=f.json",
                                  body, "application/json");
  }

  // Each item has a distinct title and an absolute day equal to its index.
  static std::string items(std::size_t n) {
    Json file = Json::array();
    for (std::size_t i = 0; i < n; ++i) {
      file.push_back(Json{{"title", "事件 " + std::to_string(i)},
                          {"fieldValues", Json{{"when", Json{{"type", "world_date"}, {"absoluteDay", std::to_string(i)}}}}}});
    }
    return file.dump();
  }

  TempDir dir_;
  TestServer server_;
  std::string worldId_;
};

TEST_F(EntryImportRoute, PreviewThenConfirmWritesWhatWasPreviewedAndAnnouncesIt) {
  // Opened before anything is written, so the import's announcement is not missed.
  EventReader events(server_.port());
  auto res = upload(items(600));
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200) << res->body;
  const Json preview = Json::parse(res->body)["result"];
  EXPECT_EQ(preview["entryCount"], 600);
  // The preview shows a capped number of entries but counts all 600.
  EXPECT_EQ(preview["entries"].size(), server::kShownPreviewEntries);
  EXPECT_EQ(preview["moduleName"], "事件");
  const std::string previewId = preview["previewId"];

  // A file changed after the preview changes nothing: the kept preview is what is written.
  auto confirm = server_.client()->Post(server::kEntryImportConfirmPath, Json{{"previewId", previewId}}.dump(), "application/json");
  ASSERT_TRUE(confirm);
  ASSERT_EQ(confirm->status, 200);
  std::vector<Json> lines;
  std::istringstream in(confirm->body);
  // The answer has one JSON object per line: progress lines first, then a final line holding the
  // result.
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
  ASSERT_GE(lines.size(), 2u);
  // Worked example: the first progress line reports 250 of 600, and the line just before the
  // result reports 600 of 600.
  EXPECT_EQ(lines[0]["progress"], Json({{"done", 250}, {"total", 600}}));
  EXPECT_EQ(lines[lines.size() - 2]["progress"], Json({{"done", 600}, {"total", 600}}));
  const Json result = lines.back()["result"];
  EXPECT_EQ(result["count"], 600);
  EXPECT_EQ(result["moduleName"], "事件");
  EXPECT_EQ(db().table("entries").where("moduleId", "mod_events").size(), 600u);
  // There is one time index row per imported entry, taken from its when date.
  EXPECT_EQ(db().table("temporalIndexes").where("worldId", worldId_).size(), 600u);

  // The whole import sends one event, naming the first new entry, not one event per entry.
  const auto got = events.waitFor(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]["kind"], "entry");
  EXPECT_EQ(got[0]["action"], "created");
  EXPECT_EQ(got[0]["entityId"], result["firstEntryId"]);

  // Each preview is written once.
  auto again = server_.client()->Post(server::kEntryImportConfirmPath, Json{{"previewId", previewId}}.dump(), "application/json");
  ASSERT_TRUE(again);
  // The first confirm consumes the preview. A second confirm answers ENTRY_IMPORT_EXPIRED and
  // writes nothing.
  EXPECT_EQ(Json::parse(again->body)["error"]["code"], "ENTRY_IMPORT_EXPIRED");
  EXPECT_EQ(db().table("entries").where("moduleId", "mod_events").size(), 600u);
}

TEST_F(EntryImportRoute, RefusedFilesAnswerTheirCodeAndKeepNoPreview) {
  struct Case {
    std::string name;
    std::string body;
    std::string module;
    std::string code;
  };
  // The refusals range from unreadable text to a body one byte over 64 MiB, and each answers its
  // own code.
  const std::vector<Case> cases = {
      {"not JSON", "hello", "mod_events", "ENTRY_FILE_UNREADABLE"},
      {"not UTF-8", "[{\"title\":\"\xC0\xAF\"}]", "mod_events", "ENTRY_FILE_UNREADABLE"},
      {"nothing recognised", R"({"items":[{"summary":"x"}]})", "mod_events", "ENTRY_IMPORT_EMPTY"},
      {"an unknown module", items(1), "mod_gone", "MODULE_NOT_FOUND"},
      {"over 64 MB", std::string(64u * 1024u * 1024u + 1, ' '), "mod_events", "PAYLOAD_TOO_LARGE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto res = upload(c.body, c.module);
    ASSERT_TRUE(res);
    EXPECT_NE(res->status, 200);
    EXPECT_EQ(Json::parse(res->body)["error"]["code"], c.code) << res->body.substr(0, 300);
  }
  // No refused upload leaves a preview behind.
  EXPECT_EQ(server_.app().entryImports.size(), 0u);
  EXPECT_TRUE(db().table("entries").where("moduleId", "mod_events").empty());
}

TEST_F(EntryImportRoute, AFailureHalfWayLeavesNoEntryNoIndexRowAndNoEvent) {
  auto res = upload(items(300));
  ASSERT_TRUE(res);
  const std::string previewId = Json::parse(res->body)["result"]["previewId"];
  // Subscribed before the confirm, so any event it sent would be queued in pending.
  const auto listener = server_.app().events.subscribe();
  std::mutex coreMutex;
  // Called directly instead of over HTTP, so the progress callback can throw part way through.
  EXPECT_THROW(server::confirmEntryImportPreview(server_.app(), coreMutex, previewId,
                                                 [](std::size_t done, std::size_t) {
                                                   // Throws after 280 of 300 entries. The confirm must
                                                   // undo everything, leaving no entries, no index rows
                                                   // and no event.
                                                   if (done == 280) throw std::runtime_error("the disk is full");
                                                 }),
               std::runtime_error);
  EXPECT_TRUE(db().table("entries").where("moduleId", "mod_events").empty());
  EXPECT_TRUE(db().table("temporalIndexes").where("worldId", worldId_).empty());
  EXPECT_TRUE(listener->pending.empty());
  // Unsubscribed so the listener stops collecting events.
  server_.app().events.unsubscribe(listener);
}

TEST_F(EntryImportRoute, TheSettingsOperationsAnswerOverRpc) {
  auto c = server_.client();
  // Turning a feature on creates its module and reports the change.
  Answer a = rpc(*c, "worldSettings.setFeature", {{"worldId", worldId_}, {"key", "law"}, {"enabled", true}});
  ASSERT_EQ(a.status, 200) << a.body.dump();
  EXPECT_TRUE(a.body["result"]["changed"].get<bool>());
  EXPECT_EQ(a.body["result"]["createdModule"]["name"], "律法与制度");
  // A blank name is refused with WORLD_NAME_REQUIRED.
  a = rpc(*c, "worldSettings.saveMeta", {{"worldId", worldId_}, {"name", " "}, {"description", ""}, {"genre", ""}, {"tagsText", ""}});
  EXPECT_EQ(a.body["error"]["code"], "WORLD_NAME_REQUIRED");
  a = rpc(*c, "worldSettings.view", {{"worldId", worldId_}});
  EXPECT_EQ(a.body["result"]["meta"]["name"], "雾港");
  a = rpc(*c, "worldSettings.importTemplate", {{"kind", "timeline"}});
  EXPECT_EQ(a.body["result"]["fileName"], "tidemark-timeline-event-import-template.json");
  a = rpc(*c, "worldSettings.openDataAddress", Json::object());
  // The data address answered is the configured protocol page origin.
  EXPECT_EQ(a.body["result"], server_.app().config.protocolPageOrigin);
}

}  // namespace
}  // namespace lk::testing
