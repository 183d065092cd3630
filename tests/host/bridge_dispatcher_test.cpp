// The bridge's command table: what the page may ask of the host and what it is refused.
#include <gtest/gtest.h>

#include <vector>

#include "host/bridge_dispatcher.h"
#include "host/host_config.h"

namespace lk::host {
namespace {

// Records what the dispatcher's three effect callbacks were asked to do, so each case can check
// side effects as well as the reply.
struct Recorder {
  std::vector<std::string> opened;
  int drags = 0;
  int toggles = 0;
  // Left empty, the opener succeeds and returns an empty string; set, the opener records nothing
  // and returns this text, which the second test expects to see verbatim as the reply's error.
  std::string openerFailure;
};

BridgeDispatcher makeDispatcher(Recorder& r) {
  server::ServerConfig c;
  c.siteOrigin = "https://site.test";
  const HostConfig h = buildHostConfig(c);
  return BridgeDispatcher(h.identity.version, h.urlScope,
                          BridgeEffects{[&r](const std::string& url) {
                                          // Only a successful open is recorded, so an empty opened
                                          // list in a refused case shows the opener was never
                                          // reached.
                                          if (r.openerFailure.empty()) r.opened.push_back(url);
                                          return r.openerFailure;
                                        },
                                        [&r] { ++r.drags; }, [&r] { ++r.toggles; }});
}

TEST(BridgeDispatcher, AnswersGrantedCommandsAndRefusesTheRest) {
  struct Case {
    const char* name;
    const char* command;
    Json args;
    bool ok;
    Json value;
    const char* errorContains;
    std::vector<std::string> opened;
  };
  // Each case gives the expected ok flag, the value when granted, a substring of the error when
  // refused, and the URLs the opener must have received; null arguments are answered like an empty
  // object, while an array is refused before any command check.
  const Case cases[] = {
      {"version", "plugin:app|version", Json::object(), true, "0.3.174", "", {}},
      {"version without arguments", "plugin:app|version", nullptr, true, "0.3.174", "", {}},
      {"open the website", "plugin:opener|open_url", {{"url", "https://site.test/download"}}, true, nullptr, "",
       {"https://site.test/download"}},
      {"open a look-alike", "plugin:opener|open_url", {{"url", "https://site.test.evil.test/"}}, false, nullptr,
       "not allowed by the scope", {}},
      {"open mailto", "plugin:opener|open_url", {{"url", "mailto:a@site.test"}}, false, nullptr,
       "not allowed by the scope", {}},
      {"open tel", "plugin:opener|open_url", {{"url", "tel:123"}}, false, nullptr, "not allowed by the scope", {}},
      {"open without url", "plugin:opener|open_url", Json::object(), false, nullptr, "needs a url", {}},
      {"open with a number", "plugin:opener|open_url", {{"url", 5}}, false, nullptr, "needs a url", {}},
      {"open with a named application", "plugin:opener|open_url",
       {{"url", "https://site.test/"}, {"with", "firefox"}}, false, nullptr, "named application", {}},
      {"arguments not an object", "plugin:app|version", Json::array({1}), false, nullptr, "must be an object", {}},
      {"app name is not granted", "plugin:app|name", Json::object(), false, nullptr, "not allowed", {}},
      {"shell execute is not granted", "plugin:shell|execute", {{"program", "sh"}}, false, nullptr, "not allowed", {}},
      {"window close is not granted", "plugin:window|close", Json::object(), false, nullptr, "not allowed", {}},
      {"empty command", "", Json::object(), false, nullptr, "not allowed", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh Recorder per case keeps URLs opened in one case out of the next case's comparison.
    Recorder r;
    const BridgeReply reply = makeDispatcher(r).invoke(c.command, c.args);
    EXPECT_EQ(reply.ok, c.ok) << reply.error;
    if (c.ok) {
      EXPECT_EQ(reply.value, c.value);
    } else {
      // Only a key phrase is required, so the error wording may grow around it without breaking
      // the table.
      EXPECT_NE(reply.error.find(c.errorContains), std::string::npos) << reply.error;
    }
    EXPECT_EQ(r.opened, c.opened);
  }
}

// The URL is in scope, so the refusal can only come from the opener callback reporting that it
// failed.
TEST(BridgeDispatcher, ReportsAnOpenerThatCannotStart) {
  Recorder r;
  r.openerFailure = "the system browser could not be started: no such file";
  const BridgeReply reply = makeDispatcher(r).invoke("plugin:opener|open_url", {{"url", "https://site.test/"}});
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.error, r.openerFailure);
}

TEST(BridgeDispatcher, DragRegionGesturesReachTheWindow) {
  Recorder r;
  // The dispatcher is const here, so invoke has to work on a const object; each invoke fires its
  // effect once, hence one drag and two toggles.
  const BridgeDispatcher d = makeDispatcher(r);
  EXPECT_TRUE(d.invoke("plugin:window|start_dragging", Json::object()).ok);
  EXPECT_TRUE(d.invoke("plugin:window|internal_toggle_maximize", Json::object()).ok);
  EXPECT_TRUE(d.invoke("plugin:window|internal_toggle_maximize", Json::object()).ok);
  EXPECT_EQ(r.drags, 1);
  EXPECT_EQ(r.toggles, 2);
}

}  // namespace
}  // namespace lk::host
