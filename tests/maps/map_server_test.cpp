// World maps over the real server: an upload as RPC, its size bound answered by the core rather than
// the transport, and the image served as a file only with the session token.
#include <gtest/gtest.h>

#include "core/maps/map_image.h"
#include "server/test_server.h"
#include "support/rpc_client.h"
#include "support/temp_dir.h"

namespace lk::testing {
namespace {

// A fake PNG: the signature, then filler repeating every 251 bytes. Equal sizes give equal bytes,
// which the shared-picture test relies on.
std::string pngBytes(std::size_t size) {
  std::string bytes("\x89PNG\r\n\x1a\n", 8);
  while (bytes.size() < size) bytes.push_back(static_cast<char>(bytes.size() % 251));
  return bytes;
}

class MapServerTest : public ::testing::Test {
 protected:
  // The server is built from config(), which reads dir's path. This works because dir is declared
  // before server and so is constructed first.
  MapServerTest() : server(config()) {}
  server::ServerConfig config() {
    server::ServerConfig c;
    c.dataDir = dir.path();
    return c;
  }
  // Sends the picture as base64 inside the RPC body, so the request carries about four thirds of
  // the raw size.
  Answer upload(const std::string& worldId, const std::string& bytes) {
    auto c = server.client();
    return rpc(*c, "worldMaps.createMapFromUpload",
               {{"worldId", worldId}, {"fileName", "map.png"}, {"mimeType", "image/png"},
                {"base64", maps::base64Encode(bytes)}, {"width", 40}, {"height", 30}});
  }

  TempDir dir;
  TestServer server;
};

TEST_F(MapServerTest, UploadThenServeTheImageOnlyWithTheToken) {
  auto c = server.client();
  ASSERT_EQ(rpc(*c, "worldRepository.createWorld", {{"world", {{"id", "world_1"}, {"name", "w"}}}}).status, 200);
  const std::string bytes = pngBytes(5000);
  const Answer made = upload("world_1", bytes);
  ASSERT_EQ(made.status, 200) << made.body.dump();
  const std::string assetId = made.body["result"]["map"]["baseLayer"]["assetId"];
  const std::string mapId = made.body["result"]["map"]["id"];

  // Lists and the opened map never carry the image.
  const Answer listed = rpc(*c, "worldMaps.listMaps", {{"worldId", "world_1"}});
  // The whole answer is searched, so no member at any depth carries base64.
  EXPECT_EQ(listed.body.dump().find("base64"), std::string::npos);
  const Answer opened = rpc(*c, "worldMaps.openMap", {{"worldId", "world_1"}, {"mapId", mapId}});
  EXPECT_EQ(opened.body["result"]["layers"].size(), 1u);
  EXPECT_EQ(opened.body.dump().find("base64"), std::string::npos);

  struct Case {
    std::string name;
    bool token;
    std::string path;
    int status;
  };
  // A missing token answers 401. A valid token with the wrong world or an unknown asset answers
  // 404.
  const std::vector<Case> cases = {
      {"with token", true, "/rpc/map-images/world_1/" + assetId, 200},
      {"without token", false, "/rpc/map-images/world_1/" + assetId, 401},
      {"another world", true, "/rpc/map-images/world_2/" + assetId, 404},
      {"unknown asset", true, "/rpc/map-images/world_1/map_asset_nope", 404},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.name);
    auto client = server.client(cs.token);
    auto res = client->Get(cs.path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, cs.status);
    if (cs.status == 200) {
      EXPECT_EQ(res->body, bytes);
      EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
      // The declared type must not be second-guessed by the browser. The cache entry is private
      // and marked as unchanging, and it is keyed on the token header, so an answer given to one
      // token is not reused for a request without it.
      EXPECT_EQ(res->get_header_value("X-Content-Type-Options"), "nosniff");
      EXPECT_EQ(res->get_header_value("Cache-Control"), "private, max-age=31536000, immutable");
      EXPECT_EQ(res->get_header_value("Vary"), "X-Lorekeep-Token");
    } else {
      // A refusal must not carry the picture.
      EXPECT_NE(res->body, bytes);
    }
  }
}

TEST_F(MapServerTest, AWorldsRouteNeverServesAnotherWorldsMapOrPicture) {
  auto c = server.client();
  for (const char* w : {"world_a", "world_b"}) {
    ASSERT_EQ(rpc(*c, "worldRepository.createWorld", {{"world", {{"id", w}, {"name", w}}}}).status, 200);
  }
  // World B holds the same picture as world A and one of its own.
  const std::string shared = pngBytes(3000), own = pngBytes(4000);
  const Answer a = upload("world_a", shared), bShared = upload("world_b", shared), bOwn = upload("world_b", own);
  for (const Answer* made : {&a, &bShared, &bOwn}) ASSERT_EQ(made->status, 200) << made->body.dump();
  const auto assetOf = [](const Answer& made) { return made.body["result"]["map"]["baseLayer"]["assetId"].get<std::string>(); };
  const auto mapOf = [](const Answer& made) { return made.body["result"]["map"]["id"].get<std::string>(); };
  // The same bytes uploaded to two worlds still give two asset ids.
  EXPECT_NE(assetOf(a), assetOf(bShared)) << "a picture is stored once per world, never shared across worlds";

  struct Case {
    std::string name;
    std::string worldId;
    std::string assetId;
    std::string want;  // empty: refused
  };
  const std::vector<Case> cases = {
      {"A's picture through A", "world_a", assetOf(a), shared},
      {"B's copy through B", "world_b", assetOf(bShared), shared},
      {"B's own through B", "world_b", assetOf(bOwn), own},
      {"B's copy through A", "world_a", assetOf(bShared), ""},
      {"B's own through A", "world_a", assetOf(bOwn), ""},
      {"A's picture through B", "world_b", assetOf(a), ""},
      {"B's map id through A", "world_a", mapOf(bOwn), ""},
      {"A's picture through a missing world", "world_missing", assetOf(a), ""},
  };
  const auto check = [&](const std::vector<Case>& table) {
    for (const auto& cs : table) {
      SCOPED_TRACE(cs.name);
      auto res = c->Get("/rpc/map-images/" + cs.worldId + "/" + cs.assetId);
      ASSERT_TRUE(res);
      if (cs.want.empty()) {
        EXPECT_EQ(res->status, 404);
        // Every fake picture starts with the PNG signature, so finding PNG in a refusal would mean
        // picture bytes leaked.
        EXPECT_EQ(res->body.find("PNG"), std::string::npos) << "no picture bytes in a refusal";
      } else {
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->body, cs.want);
      }
    }
  };
  check(cases);

  // The map operations answer B's map through A as missing, and list only A's own.
  EXPECT_TRUE(rpc(*c, "worldMaps.openMap", {{"worldId", "world_a"}, {"mapId", mapOf(bOwn)}}).body["result"].is_null());
  const Answer listed = rpc(*c, "worldMaps.listMaps", {{"worldId", "world_a"}});
  ASSERT_EQ(listed.body["result"].size(), 1u);
  EXPECT_EQ(listed.body["result"][0]["id"], mapOf(a));
  // Deleting another world's map through world A is refused and removes nothing.
  EXPECT_EQ(rpc(*c, "worldMaps.deleteMap", {{"worldId", "world_a"}, {"mapId", mapOf(bShared)}}).body["error"]["code"], "MAP_NOT_FOUND");

  // Deleting B's map takes B's copy of the shared picture away and leaves A's.
  ASSERT_EQ(rpc(*c, "worldMaps.deleteMap", {{"worldId", "world_b"}, {"mapId", mapOf(bShared)}}).status, 200);
  // After B's map is deleted, only A's copy can still be served.
  check({{"A's picture after B's copy went", "world_a", assetOf(a), shared},
         {"B's deleted copy", "world_b", assetOf(bShared), ""},
         {"B's deleted copy through A", "world_a", assetOf(bShared), ""}});
}

TEST_F(MapServerTest, TheSizeBoundIsAnsweredWithItsMessageAndStoresNothing) {
  auto c = server.client();
  ASSERT_EQ(rpc(*c, "worldRepository.createWorld", {{"world", {{"id", "world_1"}, {"name", "w"}}}}).status, 200);
  // One byte over the bound: the transport lets the larger base64 body through, and the core
  // answers 400 with its own message.
  const Answer big = upload("world_1", pngBytes(maps::kMaxImageBytes + 1));
  EXPECT_EQ(big.status, 400);
  EXPECT_EQ(big.body["error"]["message"], maps::kTooLarge);
  // The refused upload stored no map.
  EXPECT_EQ(rpc(*c, "worldMaps.listMaps", {{"worldId", "world_1"}}).body["result"].size(), 0u);
  const Answer missing = upload("world_missing", pngBytes(100));
  EXPECT_EQ(missing.body["error"]["code"], "WORLD_NOT_FOUND");
  // Exactly at the bound the upload is accepted.
  EXPECT_EQ(upload("world_1", pngBytes(maps::kMaxImageBytes)).status, 200);
}

}  // namespace
}  // namespace lk::testing
