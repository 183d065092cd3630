// The opener's URL scope: which addresses reach the system browser and which are refused.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "host/host_config.h"
#include "host/url_scope.h"

namespace lk::host {
namespace {

// The production shape: four https origins, one per role.
UrlScope productionScope() {
  // Built through buildHostConfig so the scope is the one the app derives from these settings.
  server::ServerConfig c;
  c.siteOrigin = "https://site.test";
  c.protocolPageOrigin = "https://pages.example";
  c.filingRegistryOrigins = {"https://registry-a.gov.test", "https://registry-b.gov.test"};
  return buildHostConfig(c).urlScope;
}

// Scheme, host and port must match a configured origin exactly while path, query and fragment are
// free; :443 counts as the https default, scheme and host compare case-insensitively, and an
// escaped dot in the host is decoded before comparing, whereas user parts, white space, a trailing
// dot, other schemes and relative forms are refused.
TEST(UrlScope, AdmitsOnlyExactHttpsHostsOfTheConfiguredRoles) {
  struct Case {
    const char* name;
    const char* url;
    bool want;
  };
  const Case cases[] = {
      {"site root", "https://site.test/", true},
      {"site without path", "https://site.test", true},
      {"site deep path, query and fragment", "https://site.test/a/b?x=1&y=%26#top", true},
      {"explicit default port", "https://site.test:443/x", true},
      {"upper-case scheme and host", "HTTPS://SITE.TEST/x", true},
      {"protocol page", "https://pages.example/protocol.html", true},
      {"first filing registry", "https://registry-a.gov.test/", true},
      {"second filing registry", "https://registry-b.gov.test/search?q=1", true},
      {"plain http of the site", "http://site.test/", false},
      {"other port", "https://site.test:8443/", false},
      {"port zero", "https://site.test:0/", false},
      {"look-alike suffix host", "https://site.test.evil.test/", false},
      {"look-alike prefix host", "https://evilsite.test/", false},
      {"sub-domain", "https://www.site.test/", false},
      {"trailing dot", "https://site.test./", false},
      {"site in the query of another host", "https://evil.test/?r=https://site.test/", false},
      {"site as user part", "https://site.test@evil.test/", false},
      {"user part before the site", "https://user@site.test/", false},
      {"backslash trick", "https://evil.test\\@site.test/", false},
      {"white space", "https://site.test/a b", false},
      {"leading space", " https://site.test/", false},
      {"newline", "https://site.test/\n", false},
      {"escaped dot in the host names the site, as browsers read it", "https://site%2Etest/", true},
      {"non-ASCII look-alike host", "https://sité.test/", false},
      {"mailto", "mailto:someone@site.test", false},
      {"tel", "tel:+861012345678", false},
      {"javascript", "javascript:alert(1)", false},
      {"file", "file:///etc/passwd", false},
      {"data", "data:text/html,hi", false},
      {"scheme-relative", "//site.test/", false},
      {"relative path", "/app/worlds", false},
      {"no host", "https:///site.test/", false},
      {"empty", "", false},
  };
  // The scope is built once and used const, so allows carries no state from one case to the next.
  const UrlScope scope = productionScope();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(scope.allows(c.url), c.want) << c.url;
  }
}

// admit returns the address it checked rather than a fresh rebuild: escapes in the query and the
// fragment pass through as given.
TEST(UrlScope, HandsOnTheCheckedAddressUnchanged) {
  const UrlScope scope = productionScope();
  EXPECT_EQ(scope.admit("https://site.test/a/b?x=%26&y=2#f"), "https://site.test/a/b?x=%26&y=2#f");
  // The host is handed on in the form it was compared in.
  EXPECT_EQ(scope.admit("https://site%2Etest/a%20b"), "https://site.test/a%20b");
}

// An http loopback origin admits only its own scheme, host and port: no port means the http
// default, which is not 8123, and the localhost name is not treated as 127.0.0.1.
TEST(UrlScope, LoopbackStandInOverHttpMatchesItsPortOnly) {
  server::ServerConfig c;
  c.siteOrigin = "http://127.0.0.1:8123";
  const UrlScope scope = buildHostConfig(c).urlScope;
  struct Case {
    const char* name;
    const char* url;
    bool want;
  };
  // The registry case shows a filing registry origin still reaches the scope although this config
  // sets only siteOrigin.
  const Case cases[] = {
      {"stand-in", "http://127.0.0.1:8123/desktop/latest.json", true},
      {"stand-in other port", "http://127.0.0.1:8124/", false},
      {"stand-in default port", "http://127.0.0.1/", false},
      {"https on the stand-in port", "https://127.0.0.1:8123/", false},
      {"localhost is another host", "http://localhost:8123/", false},
      {"production filing registry still allowed", "https://beian.miit.gov.cn/", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(scope.allows(c.url), c.want) << c.url;
  }
}

// An origin setting is scheme, host and optional port with at most a trailing slash; http is
// accepted only for loopback hosts such as localhost and [::1], and anything else throws
// CoreError.
TEST(ScopeOrigin, RefusesSettingsThatAreNotUsableOrigins) {
  struct Case {
    const char* name;
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"https origin", "https://site.test", true},
      {"https origin with slash", "https://site.test/", true},
      {"https with port", "https://site.test:8443", true},
      {"loopback http", "http://localhost:9000", true},
      {"loopback ipv6 http", "http://[::1]:9000", true},
      {"remote http", "http://site.test", false},
      {"with path", "https://site.test/api", false},
      {"with query", "https://site.test/?a=1", false},
      {"with user part", "https://me@site.test", false},
      {"no scheme", "site.test", false},
      {"ftp", "ftp://site.test", false},
      {"empty", "", false},
      {"space inside", "https://site .test", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.valid) {
      // The second argument is the setting's name, which the error message must repeat.
      EXPECT_NO_THROW(parseScopeOrigin(c.text, "LOREKEEP_SITE_ORIGIN"));
    } else {
      // A try block instead of EXPECT_THROW so the error code and message can be checked; another
      // exception type is not caught here and fails the test.
      try {
        parseScopeOrigin(c.text, "LOREKEEP_SITE_ORIGIN");
        ADD_FAILURE() << "accepted " << c.text;
      } catch (const CoreError& e) {
        EXPECT_EQ(e.code(), "HOST_CONFIG_INVALID");
        EXPECT_NE(std::string(e.what()).find("LOREKEEP_SITE_ORIGIN"), std::string::npos);
      }
    }
  }
}

}  // namespace
}  // namespace lk::host
