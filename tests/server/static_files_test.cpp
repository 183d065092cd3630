// Serving the embedded interface: fallback, content types, compression and security headers.
#include <gtest/gtest.h>

#include "server/embedded_files.h"
#include "test_server.h"

namespace lk::testing {
namespace {

// Packs the six-file interface, reads it back and checks path resolution. An extensionless path
// takes its .html page when one exists, and "/" or any unknown route falls back to /index.html.
TEST(EmbeddedFiles, PackRoundTripAndFallback) {
  const std::string pack = server::packEmbeddedFiles(smallInterface());
  const auto files = server::EmbeddedFiles::fromPack(pack);
  ASSERT_EQ(files.count(), smallInterface().size());
  // find returns the stored record, and decompress must give back the exact source text.
  EXPECT_EQ(server::EmbeddedFiles::decompress(*files.find("/assets/app-1234.js")), "export const answer = 42;");
  EXPECT_EQ(files.resolve("/about"), "/about.html");
  EXPECT_EQ(files.resolve("/"), "/index.html");
  EXPECT_EQ(files.resolve("/world/w1/entries"), "/index.html");
  // Bytes that are not a pack yield an empty file set rather than an error.
  EXPECT_EQ(server::EmbeddedFiles::fromPack("not a pack").count(), 0u);
  // A truncated pack is refused whole rather than served in part.
  EXPECT_EQ(server::EmbeddedFiles::fromPack(pack.substr(0, pack.size() - 3)).count(), 0u);
}

TEST(StaticFiles, RoutesContentTypesAndFallback) {
  TestServer server;
  struct Case {
    const char* path;
    int status;
    const char* contentType;
    const char* bodyContains;
  };
  // Each extension maps to its own Content-Type. The deep route /world/w1/entries/e2/edit is
  // served index.html with status 200, not 404.
  const Case cases[] = {
      {"/", 200, "text/html; charset=utf-8", "<title>index</title>"},
      {"/about", 200, "text/html; charset=utf-8", "<title>about</title>"},
      {"/world/w1/entries/e2/edit", 200, "text/html; charset=utf-8", "<title>index</title>"},
      {"/assets/app-1234.js", 200, "text/javascript; charset=utf-8", "answer"},
      {"/assets/runtime.wasm", 200, "application/wasm", ""},
      {"/media/font.woff2", 200, "font/woff2", "wOF2"},
      {"/assets/logo.png", 200, "image/png", "PNG"},
  };
  // No token is sent, because interface files are served without one.
  auto client = server.client(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto res = client->Get(c.path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    EXPECT_EQ(res->get_header_value("Content-Type"), c.contentType);
    // The wasm case uses an empty needle, and find("") is always 0, so that case checks only
    // status and headers.
    EXPECT_NE(res->body.find(c.bodyContains), std::string::npos);
    // The three security headers are expected on every static response, the fallback page
    // included.
    EXPECT_EQ(res->get_header_value("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(res->get_header_value("X-Frame-Options"), "DENY");
    EXPECT_FALSE(res->get_header_value("Content-Security-Policy").empty());
  }
}

TEST(StaticFiles, ProgramPathsNeverFallBackToTheInterface) {
  TestServer server;
  auto client = server.client(true);
  // Each of these prefixes, down to the bare /rpc/ and /api, must answer with a JSON NOT_FOUND
  // envelope. None may get the HTML fallback that unknown interface routes receive.
  for (const char* path : {"/rpc/nothing", "/rpc/", "/api/backup", "/local-llm/models/x.gguf", "/desktop/latest.json", "/api"}) {
    SCOPED_TRACE(path);
    auto res = client->Get(path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json; charset=utf-8");
    EXPECT_NE(res->body.find("\"NOT_FOUND\""), std::string::npos);
    // No <title> in the body confirms that index.html was not substituted.
    EXPECT_EQ(res->body.find("<title>"), std::string::npos);
  }
}

TEST(StaticFiles, BrotliPassesThroughOnlyWhenAccepted) {
  TestServer server;
  auto client = server.client(false);
  // The client accepts br and does not decompress. The body must therefore be the pack's
  // compressed bytes unchanged, marked Content-Encoding: br.
  auto br = client->Get("/assets/app-1234.js", {{"Accept-Encoding", "gzip, br"}});
  ASSERT_TRUE(br);
  EXPECT_EQ(br->get_header_value("Content-Encoding"), "br");
  // A second pack built from the same files supplies the expected bytes, so the comparison relies
  // on packing being repeatable for equal input.
  const auto files = server::EmbeddedFiles::fromPack(server::packEmbeddedFiles(smallInterface()));
  EXPECT_EQ(br->body, std::string(files.find("/assets/app-1234.js")->compressed));

  // br;q=0 names brotli but forbids it, so it counts as a refusal, like a missing br or an empty
  // header. Each must get the decompressed text with no Content-Encoding.
  for (const char* refusal : {"gzip", "br;q=0, gzip", ""}) {
    SCOPED_TRACE(refusal);
    auto plain = client->Get("/assets/app-1234.js", {{"Accept-Encoding", refusal}});
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->get_header_value("Content-Encoding").empty());
    EXPECT_EQ(plain->body, "export const answer = 42;");
  }
}

TEST(StaticFiles, ContentSecurityPolicyIsBuiltFromTheSiteOrigin) {
  server::ServerConfig config;
  // TestServer keeps a non-empty origin, so this origin replaces its default.
  config.siteOrigin = "https://worlds.example";
  TestServer server(config);
  auto res = server.client(false)->Get("/");
  ASSERT_TRUE(res);
  const std::string csp = res->get_header_value("Content-Security-Policy");
  // Each directive is matched as a substring. The img-src item ends with a semicolon, which
  // requires the configured origin to be the last source in that directive.
  for (const char* part : {"default-src 'self'", "object-src 'none'", "frame-src 'none'",
                           "script-src 'self' 'wasm-unsafe-eval'", "style-src 'self' 'unsafe-inline'",
                           "img-src 'self' data: blob: https://worlds.example;", "font-src 'self' data:",
                           "worker-src 'self' blob:", "form-action 'self'", "base-uri 'self'",
                           "media-src 'self' blob:"}) {
    SCOPED_TRACE(part);
    EXPECT_NE(csp.find(part), std::string::npos);
  }
  // connect-src is checked from its own position onward. Its sources must appear in this order:
  // self, the ipc scheme, both ipc.localhost origins, then the site origin.
  const auto connect = csp.substr(csp.find("connect-src"));
  EXPECT_NE(connect.find("'self' ipc: http://ipc.localhost https://ipc.localhost https://worlds.example"),
            std::string::npos);
  // The policy must not contain that fixed host name, only the configured origin.
  EXPECT_EQ(csp.find("lorekeep.app"), std::string::npos);
}

}  // namespace
}  // namespace lk::testing
