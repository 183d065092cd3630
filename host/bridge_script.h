// The script the host places in the interface before any of its own code runs: the presence flag,
// invoke(), the website origin, drag regions and the close hook.
#pragma once

#include <string>

namespace lk::host {

// Name of the script-message channel the page posts bridge calls to.
inline constexpr const char* kBridgeChannel = "lorekeepBridge";

// Name of the event the page receives before the window closes; listeners may call
// event.detail.waitUntil(promise) to finish writing first.
inline constexpr const char* kCloseEvent = "lorekeep:desktop-close";

std::string bridgeScript(const std::string& siteOrigin);

// Body of an async function run in the page when the window is about to close: dispatches the
// close event and waits for the promises its listeners handed over.
std::string closeHookCall();

}  // namespace lk::host
