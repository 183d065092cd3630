// The main window: a GTK window with the menu bar and one web view showing the interface served by
// the in-process server, the bridge, downloads, and an orderly close.
#pragma once

#include <string>

#include "host/host_config.h"

namespace lk::host {

struct DesktopLaunch {
  std::string pageOrigin;  // "http://127.0.0.1:PORT", the web view's one origin
  std::string startUrl;    // the start page, carrying the session token once
  // Test hook: the body of an async function run in the page once the interface has loaded; its
  // result is printed as "[DesktopHost] probe: <json>". Empty in normal use.
  std::string probeScript;
  // Test hook: the view may be driven by WebKitWebDriver (which starts this program with
  // WEBKIT_INSPECTOR_SERVER set), so a journey runs in this very window. Off in normal use.
  bool automation = false;
  // Test hook: a print request of a print window writes this PDF file instead of showing the dialog.
  // Empty in normal use.
  std::string printToFile;
};

// Opens the window and runs the GTK main loop until the user quits or closes the window (or the
// process gets SIGINT/SIGTERM). GTK must be initialised. Returns the exit status.
int runDesktopWindow(const HostConfig& config, const DesktopLaunch& launch);

}  // namespace lk::host
