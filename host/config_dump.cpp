// JSON views of the host configuration and the menu.
#include "host/config_dump.h"

#include "host/bridge_dispatcher.h"

namespace lk::host {

// The keys are named for the JSON reader rather than after the C++ members. maxWidth and maxHeight
// are always null here. The background appears twice: as a hex string and as four 0–255 channel
// numbers.
Json configToJson(const HostConfig& c) {
  const WindowSettings& w = c.window;
  Json window = {
      {"label", w.label},
      {"title", w.title},
      {"startPage", w.startPage},
      {"width", w.width},
      {"height", w.height},
      {"minWidth", w.minWidth},
      {"minHeight", w.minHeight},
      {"maxWidth", nullptr},
      {"maxHeight", nullptr},
      {"centred", w.centred},
      {"resizable", w.resizable},
      {"maximizable", w.maximizable},
      {"minimizable", w.minimizable},
      {"closable", w.closable},
      {"decorations", w.decorations},
      {"fullscreen", w.fullscreen},
      {"maximized", w.maximized},
      {"backgroundColor", w.background.hex()},
      {"backgroundRgba", Json::array({w.background.r, w.background.g, w.background.b, w.background.a})},
  };
  // bridgeCommands comes from the dispatcher's static list, not from the config, so the dump shows
  // what the compiled host grants. Paths are written in their native string form, and the URL
  // scope appears as whatever describe() returns.
  return Json{
      {"identity",
       {{"productName", c.identity.productName},
        {"version", c.identity.version},
        {"bundleId", c.identity.bundleId},
        {"packageName", c.identity.packageName},
        {"description", c.identity.description}}},
      {"window", window},
      {"siteOrigin", c.siteOrigin},
      {"urlScope", c.urlScope.describe()},
      {"contentSecurityPolicy", c.contentSecurityPolicy},
      {"bridgeCommands", BridgeDispatcher::grantedCommands()},
      {"opener", c.opener},
      {"port", c.port},
      {"dataDir", c.dataDir.string()},
      {"webDataDir", c.webDataDir.string()},
      {"webCacheDir", c.webCacheDir.string()},
  };
}

// A separator becomes a bare {"separator": true} object with no label or action. Every other entry
// carries label, action name and enabled, plus accelerator only when it is non-empty. For example,
// Copy with an accelerator yields four keys, and an entry without one yields three. Submenus keep
// their order, and the whole array is wrapped under "menuBar".
Json menuToJson(const std::vector<Submenu>& menu) {
  Json out = Json::array();
  for (const Submenu& s : menu) {
    Json entries = Json::array();
    for (const MenuEntry& e : s.entries) {
      if (e.action == MenuAction::Separator) {
        entries.push_back({{"separator", true}});
        continue;
      }
      Json j = {{"label", e.label}, {"action", std::string(actionName(e.action))}, {"enabled", e.sensitive}};
      if (!e.accelerator.empty()) j["accelerator"] = e.accelerator;
      entries.push_back(std::move(j));
    }
    out.push_back({{"title", s.title}, {"entries", std::move(entries)}});
  }
  return Json{{"menuBar", std::move(out)}};
}

}  // namespace lk::host
