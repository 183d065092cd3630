// `lorekeep desktop`: the native window around the interface, with the server in the same process.
#pragma once

#include <string_view>

#include "app/cli_options.h"

namespace lk::app {

// No display could be opened, or the window could not be made.
inline constexpr int kExitNoWindow = 5;

// True when DISPLAY or WAYLAND_DISPLAY is set and GTK can open that display (GTK is then initialised).
bool desktopDisplayAvailable();

// --dump-config and --dump-menu print JSON and need no display. Otherwise opens the window and runs
// until it is closed. Exit 101 when the host configuration cannot be built.
int runDesktop(CliOptions options, std::string_view interfacePack);

}  // namespace lk::app
