// The world dossier's deliveries over the real server: the Word download, the print page kept under
// a random id and opened without the token, its fallback download; and the store that keeps the pages.
#include <gtest/gtest.h>

#include <regex>

#include "server/print_page_store.h"
#include "server/readable_document_route.h"
#include "server/test_server.h"
#include "support/rpc_client.h"
#include "support/temp_dir.h"

namespace lk::testing {
namespace {

// The name holds & and ', so both the file names and the HTML escaping are exercised. The title
// check expects &amp; and &#39;.
constexpr const char* kWorldName = "星&海'书院";
// sanitizeFileName keeps & and ' in the file name.
constexpr const char* kFileBase = "星&海'书院-world-document";
// The script's comment holds </script>, so inlining it must escape that tag. The fallback download
// expects <\/script>.
constexpr const char* kScript = "(function(){ /* print </script> guard */ window.print(); })();";

// The HTTP library's client hands some header values over percent-decoded; decoding here compares
// the name whichever way it arrives (the name itself holds no '%').
std::string percentDecoded(const std::string& s) {
  // Each % with at least two characters after it is read as two hex digits, so %26 becomes &. A %
  // nearer the end is copied as is. The bytes of a multi-byte UTF-8 name are rebuilt one at a
  // time.
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
      // Skips the two digits, and the loop's own increment then moves past them.
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

std::map<std::string, std::string> interfaceWithPrintScript() {
  // Adds the script the print page references to smallInterface's files, so the server can serve
  // it at /print-page.js and inline it into the download.
  auto files = smallInterface();
  files["/print-page.js"] = kScript;
  return files;
}

class ReadableDocumentRoute : public ::testing::Test {
 protected:
  // dir_ is declared before server_ and so is built first, which configFor relies on when it reads
  // dir_.path() here.
  ReadableDocumentRoute() : server_(configFor(dir_), interfaceWithPrintScript()) {
    auto c = server_.client();
    // The world goes through the RPC; the module and entry are written straight into their tables.
    // The entry title holds angle brackets, so the page test can check that they are escaped.
    const Answer created = rpc(*c, "worldRepository.createWorld", {{"world", {{"id", "w1"}, {"name", kWorldName}}}});
    EXPECT_EQ(created.status, 200) << created.body.dump();
    auto& db = *server_.app().store.database();
    db.table("modules").put({{"id", "m1"}, {"worldId", "w1"}, {"name", "人物"}, {"sortOrder", 0}, {"fields", Json::array()}});
    db.table("entries").put({{"id", "e1"}, {"worldId", "w1"}, {"moduleId", "m1"}, {"title", "<苏>明"}});
  }

  static server::ServerConfig configFor(const TempDir& dir) {
    server::ServerConfig config;
    config.dataDir = dir.path();
    return config;
  }

  // The print page's answer for the world, as the outcomes page asks it.
  Json preparePage(bool mobile) {
    auto c = server_.client();
    // The world id is in the path. The body carries only the mobile flag, which decides whether
    // the page prints by itself.
    auto res = c->Post("/rpc/readable-documents/w1/print-page", Json{{"mobile", mobile}}.dump(), "application/json");
    EXPECT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;
    // parse throws on a body that is not JSON.
    return Json::parse(res->body)["result"];
  }

  TempDir dir_;
  TestServer server_;
};

TEST_F(ReadableDocumentRoute, WordDownloadCarriesTheOfficeFormUnderItsUtf8Name) {
  auto c = server_.client();
  auto res = c->Get("/rpc/readable-documents/w1/word");
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200) << res->body;
  // Exact strings are compared, so spacing matters: this type has no space before charset, while
  // the print page's text/html has one.
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/msword;charset=utf-8");
  // The header carries an ASCII filename and a filename* with the UTF-8 name. Decoding lets the
  // comparison hold whether the library hands the value over encoded or not.
  EXPECT_EQ(percentDecoded(res->get_header_value("Content-Disposition")),
            std::string("attachment; filename=\"world-document.doc\"; filename*=UTF-8''") + kFileBase + ".doc");
  EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
  EXPECT_NE(res->body.find("xmlns:o=\"urn:schemas-microsoft-com:office:office\""), std::string::npos);
  EXPECT_NE(res->body.find("xmlns:w=\"urn:schemas-microsoft-com:office:word\""), std::string::npos);
  // The Word form is HTML with the Office namespaces, and its title shows the world name escaped
  // for HTML.
  EXPECT_NE(res->body.find("<title>星&amp;海&#39;书院 - 世界观文档</title>"), std::string::npos) << res->body.substr(0, 600);
}

TEST_F(ReadableDocumentRoute, RefusalsOfTheDocumentRoutes) {
  struct Case {
    const char* name;
    const char* method;
    const char* path;
    bool withToken;
    std::string host;  // empty: the client's own
    std::string body;
    int wantStatus;
    const char* wantCode;
  };
  // Same port, foreign name, so only the host name differs from an accepted request.
  const std::string foreignHost = "evil.test:" + std::to_string(server_.port());
  // The unknown ids have the right shape, 64 hex digits, but were never issued. The bare page path
  // gets 404 even without a token, and the download path gets 404 even with one. The 5000-byte
  // padding is over what this route takes under the fixture's default config.
  const std::vector<Case> cases = {
      {"word without the token", "GET", "/rpc/readable-documents/w1/word", false, "", "", 401, "UNAUTHORIZED"},
      {"word of a missing world", "GET", "/rpc/readable-documents/nope/word", true, "", "", 422, "WORLD_NOT_FOUND"},
      {"word under a foreign host", "GET", "/rpc/readable-documents/w1/word", true, foreignHost, "", 403, "FORBIDDEN"},
      {"print page without the token", "POST", "/rpc/readable-documents/w1/print-page", false, "", "{}", 401, "UNAUTHORIZED"},
      {"print page of a missing world", "POST", "/rpc/readable-documents/nope/print-page", true, "", "{}", 422,
       "WORLD_NOT_FOUND"},
      {"print page with a text for mobile", "POST", "/rpc/readable-documents/w1/print-page", true, "",
       R"({"mobile":"yes"})", 400, "INVALID_ARGUMENT"},
      {"print page with a body that is no object", "POST", "/rpc/readable-documents/w1/print-page", true, "", "[1]", 400,
       "INVALID_ARGUMENT"},
      {"print page with a broken body", "POST", "/rpc/readable-documents/w1/print-page", true, "", "{", 400,
       "INVALID_ARGUMENT"},
      {"print page with a body too large", "POST", "/rpc/readable-documents/w1/print-page", true, "",
       "{\"pad\":\"" + std::string(5000, 'x') + "\"}", 413, "PAYLOAD_TOO_LARGE"},
      {"unknown print page", "GET", "/print-pages/0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef", false,
       "", "", 404, "NOT_FOUND"},
      {"fallback of an unknown print page", "GET",
       "/rpc/print-pages/0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef/download", true, "", "", 404,
       "NOT_FOUND"},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto c = server_.client(tc.withToken);
    httplib::Headers headers;
    // An explicit Host replaces the client's own only when the case names one.
    if (!tc.host.empty()) headers.emplace("Host", tc.host);
    auto res = std::string(tc.method) == "GET" ? c->Get(tc.path, headers) : c->Post(tc.path, headers, tc.body, "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, tc.wantStatus) << res->body;
    // Parses without throwing and reads /error/code, with an empty string as the default.
    EXPECT_EQ(Json::parse(res->body, nullptr, false).value("/error/code"_json_pointer, std::string()), tc.wantCode) << res->body;
  }
}

TEST_F(ReadableDocumentRoute, PrintPageOpensWithoutTheTokenUnderItsRandomId) {
  struct Case {
    const char* name;
    bool mobile;
    bool wantAutoPrint;
  };
  // The two cases differ only in the mobile flag and in whether the page carries the auto-print
  // marker.
  for (const Case& tc : {Case{"desktop prints by itself", false, true}, Case{"phone waits for the button", true, false}}) {
    SCOPED_TRACE(tc.name);
    const Json answer = preparePage(tc.mobile);
    const std::string address = answer.value("address", "");
    // The address is a path, not a full URL, ending in 64 lowercase hex digits.
    EXPECT_TRUE(std::regex_match(address, std::regex("/print-pages/[0-9a-f]{64}"))) << address;
    EXPECT_EQ(answer["pageName"], std::string(kWorldName) + "-world-document.pdf");
    EXPECT_EQ(answer["fallbackFileName"], std::string(kWorldName) + "-world-document.html");
    // The download sits under /rpc, so unlike the page it needs the token, as the last check in
    // this loop shows.
    EXPECT_EQ(answer["downloadAddress"], "/rpc" + address + "/download");

    // A new window sends no token: the id alone opens the page, with the normal security policy.
    auto res = server_.client(false)->Get(address);
    // Sent without the token, as a newly opened window would send it; the random id alone must
    // open the page.
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
    const std::string csp = res->get_header_value("Content-Security-Policy");
    // The policy allows scripts from the server itself and WebAssembly compilation, but not
    // unsafe-hashes. So the page may only load /print-page.js and must hold no inline script.
    EXPECT_NE(csp.find("script-src 'self' 'wasm-unsafe-eval';"), std::string::npos) << csp;
    EXPECT_EQ(csp.find("unsafe-hashes"), std::string::npos);
    EXPECT_NE(res->body.find("lk-print-toolbar"), std::string::npos);
    EXPECT_NE(res->body.find("<script src=\"/print-page.js\"></script>"), std::string::npos);
    EXPECT_EQ(res->body.find("<script>"), std::string::npos) << "no inline script";
    // The auto-print marker is present exactly when the page was prepared for desktop.
    EXPECT_EQ(res->body.find("data-lk-auto-print=\"true\"") != std::string::npos, tc.wantAutoPrint);
    EXPECT_NE(res->body.find("&lt;苏&gt;明"), std::string::npos);

    // The Host check still holds for the page.
    httplib::Headers foreign{{"Host", "evil.test:" + std::to_string(server_.port())}};
    // The same address under a foreign Host gets 403, so knowing the random id does not get past
    // the Host check.
    auto refused = server_.client(false)->Get(address, foreign);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);

    // The fallback: the same page as a download, its script inline (a file from disk has no server).
    auto download = server_.client()->Get(answer.value("downloadAddress", ""));
    ASSERT_TRUE(download);
    ASSERT_EQ(download->status, 200) << download->body;
    EXPECT_EQ(download->get_header_value("Content-Type"), "text/html;charset=utf-8");
    EXPECT_EQ(percentDecoded(download->get_header_value("Content-Disposition")),
              std::string("attachment; filename=\"world-document.html\"; filename*=UTF-8''") + kFileBase + ".html");
    // The download carries the script inline, with newlines around it and the </script> in its
    // comment written as <\/script>.
    EXPECT_EQ(download->body.find("src=\"/print-page.js\""), std::string::npos);
    EXPECT_NE(download->body.find("<script>\n(function(){ /* print <\\/script> guard */ window.print(); })();\n</script>"),
              std::string::npos);
    EXPECT_NE(download->body.find("lk-print-toolbar"), std::string::npos);
    // Without the token the download path is refused, even though the page itself opens without
    // one.
    auto noToken = server_.client(false)->Get(answer.value("downloadAddress", ""));
    ASSERT_TRUE(noToken);
    EXPECT_EQ(noToken->status, 401);
  }
}

TEST_F(ReadableDocumentRoute, EveryExportKeepsItsOwnPage) {
  // Two exports of the same world get different ids, and the first stays reachable after the
  // second is made.
  const std::string first = preparePage(false).value("address", "");
  const std::string second = preparePage(false).value("address", "");
  EXPECT_NE(first, second);
  for (const auto& address : {first, second}) {
    auto res = server_.client(false)->Get(address);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
  }
}

TEST(PrintPageStore, PagesExpireAndTheOldestMakesRoom) {
  auto now = std::chrono::steady_clock::time_point{};
  // The clock is injected: the lambda reads now by reference, so the test moves time by changing
  // it.
  server::PrintPageStore store([&] { return now; });
  std::vector<std::string> ids;
  // Fills the store, keeping page i at second i.
  for (std::size_t i = 0; i < server::PrintPageStore::kMaxPages; ++i) {
    ids.push_back(store.keep({"page " + std::to_string(i), "f.html"}));
    now += std::chrono::seconds(1);
  }
  EXPECT_EQ(store.size(), server::PrintPageStore::kMaxPages);
  // Every id is distinct, and each is 64 lowercase hex digits.
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
  for (const auto& id : ids) EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{64}"))) << id;

  // One more: the oldest goes, the rest stay.
  const std::string extra = store.keep({"extra", "f.html"});
  // The extra page went past kMaxPages, so the page kept first, ids[0], was dropped, while ids[1]
  // kept its content.
  EXPECT_EQ(store.find(ids[0]), nullptr);
  ASSERT_NE(store.find(ids[1]), nullptr);
  EXPECT_EQ(store.find(ids[1])->html, "page 1");
  EXPECT_EQ(store.find(extra)->html, "extra");
  EXPECT_EQ(store.size(), server::PrintPageStore::kMaxPages);
  // A string that is not an issued id finds nothing.
  EXPECT_EQ(store.find("not-an-id"), nullptr);

  // Past its lifetime a page is gone; a younger one lives on until its own.
  now += server::PrintPageStore::kLifetime - std::chrono::seconds(server::PrintPageStore::kMaxPages - 1);
  // Worked through with N = kMaxPages: now was N, and adding kLifetime - (N - 1) makes it
  // kLifetime + 1. ids[1], kept at 1, is exactly kLifetime old and already gone, so a page expires
  // when its age reaches kLifetime. extra, kept at N, is kLifetime + 1 - N old and survives when N
  // > 1.
  EXPECT_EQ(store.find(ids[1]), nullptr);
  EXPECT_NE(store.find(extra), nullptr);
  // Adding N more makes extra kLifetime + 1 old, so nothing is left and size counts no expired
  // page.
  now += std::chrono::seconds(server::PrintPageStore::kMaxPages);
  EXPECT_EQ(store.size(), 0u);
}

TEST(PrintPageStore, PagesTogetherStayWithinTheirBytes) {
  auto now = std::chrono::steady_clock::time_point{};
  // Pages of 100 bytes with a 6-byte name: three fit in 320 bytes, a fourth pushes the oldest out.
  server::PrintPageStore store([&] { return now; }, 320);
  // Each page counts 106 bytes: 100 bytes of HTML plus the file name. Three make 318, within 320,
  // and a fourth makes 424.
  const auto page = [](char c) { return server::PrintPage{std::string(100, c), "f.html"}; };
  const std::string a = store.keep(page('a'));
  const std::string b = store.keep(page('b'));
  const std::string c = store.keep(page('c'));
  EXPECT_EQ(store.size(), 3u);
  const std::string d = store.keep(page('d'));
  // The fourth page pushed out the oldest, a, and only a.
  EXPECT_EQ(store.find(a), nullptr);
  for (const auto& id : {b, c, d}) EXPECT_NE(store.find(id), nullptr);
  // A page larger than the bound is still kept, alone.
  const std::string huge = store.keep({std::string(1000, 'h'), "f.html"});
  // At 1000 + 6 bytes this page is past 320 on its own: every other page goes, and this one is
  // still kept.
  EXPECT_EQ(store.size(), 1u);
  ASSERT_NE(store.find(huge), nullptr);
  EXPECT_EQ(store.find(huge)->html.size(), 1000u);
  // Expired pages give their bytes back.
  now += server::PrintPageStore::kLifetime;
  // After a full lifetime the huge page is gone too. Three new pages then fit only because its
  // 1006 bytes no longer count.
  EXPECT_EQ(store.size(), 0u);
  for (char ch : {'x', 'y', 'z'}) store.keep(page(ch));
  EXPECT_EQ(store.size(), 3u);
}

TEST(PrintPageScript, InlinedOnlyWhereThePageReferencesIt) {
  struct Case {
    const char* name;
    std::string page;
    std::string want;
  };
  // Only the exact reference with its closing tag is replaced, by an inline script between
  // newlines. Other scripts, plain pages and an unclosed reference come back unchanged.
  const std::vector<Case> cases = {
      {"reference replaced", "<body><script src=\"/print-page.js\"></script><p>x</p>",
       "<body><script>\nprint();\n</script><p>x</p>"},
      {"other scripts left alone", "<script src=\"/other.js\"></script>", "<script src=\"/other.js\"></script>"},
      {"no script", "<p>plain</p>", "<p>plain</p>"},
      {"unclosed reference left alone", "<script src=\"/print-page.js\">", "<script src=\"/print-page.js\">"},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    EXPECT_EQ(server::withInlinePrintScript(tc.page, "print();"), tc.want);
  }
  // Any </ in the script is written as <\/, not only </script>, so the inlined text cannot end the
  // script tag early.
  EXPECT_EQ(server::withInlinePrintScript("<script src=\"/print-page.js\"></script>", "a('</b>')"),
            "<script>\na('<\\/b>')\n</script>");
}

}  // namespace
}  // namespace lk::testing
