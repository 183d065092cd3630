// The --dump-config and --dump-menu documents: the window, identity, scope and policy settings, and
// the exact menu, as a reader of the dumps sees them.
#include <gtest/gtest.h>

#include "host/config_dump.h"

namespace lk::host {
namespace {

// The site origin carries a trailing slash so the dump can show it normalised away; the two
// registry origins become extra scope entries.
server::ServerConfig sampleServerConfig() {
  server::ServerConfig c;
  c.siteOrigin = "https://site.test/";
  c.protocolPageOrigin = "https://pages.example";
  c.filingRegistryOrigins = {"https://registry-a.gov.test", "https://registry-b.gov.test"};
  c.dataDir = "/data/lorekeep";
  c.opener = "open-it";
  return c;
}

TEST(ConfigDump, WindowAndIdentitySettings) {
  // Each case is a JSON pointer into the dump and the value expected there; at() fails the test if
  // a member is missing, so the null max sizes must be emitted as JSON null rather than left out.
  const Json j = configToJson(buildHostConfig(sampleServerConfig()));
  struct Case {
    const char* pointer;
    Json want;
  };
  // The background RGBA is the hex colour split into bytes: F8 is 248, F3 is 243, EC is 236, with
  // 255 as alpha; the web data and cache folders are dataDir plus webview/data and webview/cache.
  const Case cases[] = {
      {"/identity/productName", "砚屿"},
      {"/identity/version", "0.3.174"},
      {"/identity/bundleId", "com.quillbay.tidemark"},
      {"/identity/packageName", "tidemark-desktop"},
      {"/identity/description", "砚屿桌面客户端"},
      {"/window/label", "main"},
      {"/window/title", "砚屿"},
      {"/window/startPage", "index.html"},
      {"/window/width", 1440},
      {"/window/height", 900},
      {"/window/minWidth", 1024},
      {"/window/minHeight", 680},
      {"/window/maxWidth", nullptr},
      {"/window/maxHeight", nullptr},
      {"/window/centred", true},
      {"/window/resizable", true},
      {"/window/maximizable", true},
      {"/window/minimizable", true},
      {"/window/closable", true},
      {"/window/decorations", true},
      {"/window/fullscreen", false},
      {"/window/maximized", false},
      {"/window/backgroundColor", "#F8F3EC"},
      {"/window/backgroundRgba", Json::array({248, 243, 236, 255})},
      {"/opener", "open-it"},
      {"/dataDir", "/data/lorekeep"},
      {"/webDataDir", "/data/lorekeep/webview/data"},
      {"/webCacheDir", "/data/lorekeep/webview/cache"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    EXPECT_EQ(j.at(Json::json_pointer(c.pointer)), c.want);
  }
}

// The single site origin setting drives the dumped siteOrigin, the first scope entry, and the
// img-src and connect-src sources of the content security policy.
TEST(ConfigDump, OneWebsiteSettingFeedsScopePolicyAndServiceAddresses) {
  const Json j = configToJson(buildHostConfig(sampleServerConfig()));
  EXPECT_EQ(j["siteOrigin"], "https://site.test");
  // Scope order is site, protocol page, then the registry origins in the order they were
  // configured.
  EXPECT_EQ(j["urlScope"], Json::array({"https://site.test", "https://pages.example", "https://registry-a.gov.test",
                                        "https://registry-b.gov.test"}));
  const std::string csp = j["contentSecurityPolicy"];
  EXPECT_NE(csp.find("img-src 'self' data: blob: https://site.test;"), std::string::npos) << csp;
  // The trailing space in the expected text requires further sources to follow the site origin in
  // connect-src.
  EXPECT_NE(csp.find("connect-src 'self' ipc: http://ipc.localhost https://ipc.localhost https://site.test "),
            std::string::npos)
      << csp;
  // The protocol page origin is in the URL scope but must appear nowhere in the policy.
  EXPECT_EQ(csp.find("pages.example"), std::string::npos) << "the protocol page is opened, never fetched";
  // Exactly the four commands the dispatcher test finds granted, in this order.
  EXPECT_EQ(j["bridgeCommands"], Json::array({"plugin:app|version", "plugin:opener|open_url",
                                              "plugin:window|start_dragging",
                                              "plugin:window|internal_toggle_maximize"}));
}

// The whole menu is compared as one JSON value, so order, separators, enabled flags and
// accelerators all count, and an entry without an accelerator must not carry the key at all.
TEST(MenuDump, ThreeSubmenusWithTheirItemsInOrder) {
  const Json want = Json::parse(R"({"menuBar": [
    {"title": "砚屿", "entries": [
      {"label": "关于砚屿", "action": "about", "enabled": true},
      {"separator": true},
      {"label": "隐藏砚屿", "action": "hide-app", "enabled": true},
      {"label": "隐藏其他应用", "action": "hide-others", "enabled": false},
      {"label": "显示全部", "action": "show-all", "enabled": false},
      {"separator": true},
      {"label": "退出砚屿", "action": "quit", "enabled": true}]},
    {"title": "编辑", "entries": [
      {"label": "撤销", "action": "undo", "enabled": true, "accelerator": "<Primary>z"},
      {"label": "重做", "action": "redo", "enabled": true, "accelerator": "<Primary><Shift>z"},
      {"separator": true},
      {"label": "剪切", "action": "cut", "enabled": true, "accelerator": "<Primary>x"},
      {"label": "复制", "action": "copy", "enabled": true, "accelerator": "<Primary>c"},
      {"label": "粘贴", "action": "paste", "enabled": true, "accelerator": "<Primary>v"},
      {"label": "全选", "action": "select-all", "enabled": true, "accelerator": "<Primary>a"}]},
    {"title": "窗口", "entries": [
      {"label": "最小化", "action": "minimise", "enabled": true},
      {"label": "缩放", "action": "zoom", "enabled": true},
      {"label": "切换全屏", "action": "toggle-full-screen", "enabled": true},
      {"separator": true},
      {"label": "关闭窗口", "action": "close-window", "enabled": true}]}]})");
  // applicationMenu takes no settings, so the menu is the same whatever the server config says.
  EXPECT_EQ(menuToJson(applicationMenu()), want);
}

}  // namespace
}  // namespace lk::host
