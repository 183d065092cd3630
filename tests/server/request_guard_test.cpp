// Refusals of the loopback server: foreign hosts and origins, missing tokens, wrong bodies.
#include <gtest/gtest.h>

#include "test_server.h"

namespace lk::testing {
namespace {

const httplib::Headers kJson = {{"Content-Type", "application/json"}};

TEST(RequestGuard, RefusesForeignHostsOriginsAndMissingTokens) {
  TestServer server;
  // The server's own host and port, as the accepted-origin case sends them.
  const std::string own = "127.0.0.1:" + std::to_string(server.port());
  struct Case {
    const char* name;
    httplib::Headers headers;
    bool withToken;
    int status;
    const char* code;
  };
  const Case cases[] = {
      {"rebinding host", {{"Host", "example.com"}}, true, 403, "FORBIDDEN"},
      {"own host on another port", {{"Host", "127.0.0.1:1"}}, true, 403, "FORBIDDEN"},
      {"foreign origin", {{"Origin", "https://evil.test"}}, true, 403, "FORBIDDEN"},
      {"look-alike origin", {{"Origin", "http://127.0.0.1." + std::to_string(server.port())}}, true, 403, "FORBIDDEN"},
      {"null origin", {{"Origin", "null"}}, true, 403, "FORBIDDEN"},
      {"no token", {}, false, 401, "UNAUTHORIZED"},
      {"wrong token", {{"X-Lorekeep-Token", "nope"}}, false, 401, "UNAUTHORIZED"},
      {"wrong cookie", {{"Cookie", "lorekeep_session=nope"}}, false, 401, "UNAUTHORIZED"},
      {"own origin", {{"Origin", "http://" + own}}, true, 200, nullptr},
      {"localhost name", {{"Host", "localhost:" + std::to_string(server.port())}}, true, 200, nullptr},
      // Cookies reach every server on 127.0.0.1, whatever its port: the right token in one opens nothing.
      {"token in a cookie", {{"Cookie", std::string("a=b; lorekeep_session=") + kTestToken}}, false, 401, "UNAUTHORIZED"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto client = server.client(c.withToken);
    httplib::Headers headers = c.headers;
    auto res = client->Post("/rpc/app.version", headers, "{}", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    // Every refusal names its code in the body and carries nosniff.
    if (c.code) {
      EXPECT_NE(res->body.find(c.code), std::string::npos) << res->body;
      EXPECT_EQ(res->get_header_value("X-Content-Type-Options"), "nosniff");
    } else {
      // The accepted answer is compared whole, so it may hold no other field.
      EXPECT_EQ(res->body, R"({"result":"0.3.174"})");
    }
  }
}

TEST(RequestGuard, StaticFilesNeedNoTokenButTheApiDoes) {
  TestServer server;
  auto anon = server.client(false);
  // The interface page is served to an anonymous client. Paths under /rpc and /api are not,
  // including the event stream and the catalogue.
  EXPECT_EQ(anon->Get("/")->status, 200);
  EXPECT_EQ(anon->Get("/rpc/_catalogue")->status, 401);
  EXPECT_EQ(anon->Get("/rpc/events")->status, 401);
  EXPECT_EQ(anon->Get("/api/anything")->status, 401);
  // Static files still refuse a foreign Host: a rebinding page must not read the interface either.
  EXPECT_EQ(anon->Get("/", {{"Host", "evil.test"}})->status, 403);
}

TEST(RequestGuard, MutationsMustBeJson) {
  TestServer server;
  auto client = server.client(true);
  // text/plain, form-urlencoded and multipart are the types a browser may post cross-origin
  // without a preflight. application/jsonp shows that the type is matched whole, not by prefix.
  for (const char* type : {"text/plain", "application/x-www-form-urlencoded", "multipart/form-data", "application/jsonp"}) {
    SCOPED_TRACE(type);
    auto res = client->Post("/rpc/app.version", "{}", type);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 415);
    EXPECT_NE(res->body.find("UNSUPPORTED_MEDIA_TYPE"), std::string::npos);
  }
  // A charset parameter on application/json is still accepted.
  EXPECT_EQ(client->Post("/rpc/app.version", "{}", "application/json; charset=utf-8")->status, 200);
  // OPTIONS is refused with 405 rather than answered.
  EXPECT_EQ(client->Options("/rpc/app.version")->status, 405);
}

TEST(RequestGuard, OversizedBodiesGetAClearError) {
  server::ServerConfig config;
  config.maxRpcBodyBytes = 1024;
  TestServer server(config);
  auto client = server.client(true);
  // 4096 bytes of padding plus ten of JSON, four times the 1024-byte limit.
  const std::string big = "{\"pad\":\"" + std::string(4096, 'x') + "\"}";
  auto res = client->Post("/rpc/app.version", big, "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 413);
  EXPECT_NE(res->body.find("PAYLOAD_TOO_LARGE"), std::string::npos);
}

TEST(RequestGuard, ARefusedBodyNeverSpoilsTheNextRequest) {
  TestServer server;
  auto client = server.client(false);
  // Keep-alive puts both requests on one connection, so the second must be read from its own bytes
  // and not from what is left of the refused body.
  client->set_keep_alive(true);
  // A small body and a 10 KB one, both sent without the token and refused with 401.
  for (const std::string body : {std::string("{}"), R"({"pad":")" + std::string(10000, 'x') + R"("})"}) {
    SCOPED_TRACE(body.size());
    auto refused = client->Post("/rpc/app.version", body, "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401);
    auto next = client->Post("/rpc/app.version", {{"X-Lorekeep-Token", kTestToken}}, "{}", "application/json");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, 200) << next->body;
  }
}

TEST(RequestGuard, TokenInTheAddressIsLeftToThePageAndNeverSetAsACookie) {
  TestServer server;
  auto client = server.client(false);
  // A right token and a wrong one in the query both get the interface page, since static files
  // need no token. The server neither sets a cookie from the token nor redirects.
  for (const std::string path : {std::string("/world/w1?token=") + kTestToken, std::string("/?token=guess")}) {
    SCOPED_TRACE(path);
    auto res = client->Get(path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_NE(res->body.find("<title>index</title>"), std::string::npos);
    EXPECT_FALSE(res->has_header("Set-Cookie"));
    EXPECT_FALSE(res->has_header("Location"));
  }
}

}  // namespace
}  // namespace lk::testing
