// `lorekeep desktop`.
#include "app/desktop_command.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "app/loopback_server.h"
#include "app/serve_command.h"
#include "core/common/core_error.h"
#include "host/config_dump.h"
#include "host/desktop_window.h"

namespace lk::app {
namespace {

constexpr std::string_view kWho = "lorekeep: 砚屿";

// Caches a successful gtk_init_check, so a call from main for the Default command followed by one
// from runDesktop initialises GTK only once.
bool gtkReady = false;

bool hasEnv(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

// Test hook: a file whose text runs in the page once the interface has loaded.
std::string readProbe() {
  // An unset or empty variable means no probe script.
  const char* path = std::getenv("LOREKEEP_DESKTOP_PROBE");
  if (path == nullptr || *path == '\0') return "";
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

bool desktopDisplayAvailable() {
  if (gtkReady) return true;
  // Without either variable GTK is not tried at all. A failed init is not cached, so the next call
  // tries gtk_init_check again.
  if (!hasEnv("DISPLAY") && !hasEnv("WAYLAND_DISPLAY")) return false;
  gtkReady = gtk_init_check(nullptr, nullptr);
  return gtkReady;
}

int runDesktop(CliOptions options, std::string_view interfacePack) {
  bool dumpConfig = false;
  bool dumpMenu = false;
  // Only these two dump flags are known; any other --dump-* name collected by parseCli ends with a
  // usage error.
  for (const std::string& flag : options.extra) {
    if (flag == "--dump-config") {
      dumpConfig = true;
    } else if (flag == "--dump-menu") {
      dumpMenu = true;
    } else {
      std::cerr << "lorekeep: unknown option: " << flag << "\n" << usageText();
      return kExitUsage;
    }
  }

  host::HostConfig config;
  try {
    config = host::buildHostConfig(options.config);
  } catch (const CoreError& e) {
    std::cerr << kWho << " cannot build its configuration: " << e.what() << "\n";
    return kExitConfig;
  }
  // Dumps run after the configuration is built but before the display check, so they work without
  // one. Both can be printed in the same run.
  if (dumpConfig || dumpMenu) {
    if (dumpConfig) std::cout << host::configToJson(config).dump(2) << "\n";
    if (dumpMenu) std::cout << host::menuToJson(host::applicationMenu()).dump(2) << "\n";
    return kExitOk;
  }

  if (!desktopDisplayAvailable()) {
    std::cerr << kWho << " cannot open a window: no display could be opened (DISPLAY / WAYLAND_DISPLAY);"
              << " `lorekeep serve` runs without one\n";
    return kExitNoWindow;
  }

  // The server gets the same normalised website origin the host uses, so the policy and the scope agree.
  options.config.siteOrigin = config.siteOrigin;
  int exitCode = kExitOk;
  // exitCode is only written when startup fails, which is why it starts as kExitOk.
  auto server = startLoopbackServer(options.config, options.newToken, interfacePack, kWho, exitCode);
  if (!server) return exitCode;
  // The port is taken from the bound server, so the page origin and start address use the port it
  // actually listens on.
  config.port = server->http.port();
  // listen gets its own thread because runDesktopWindow blocks this one until the window closes.
  // The reference capture of server stays valid because the thread is joined below.
  std::thread serving([&] { server->http.listen(); });

  host::DesktopLaunch launch;
  launch.pageOrigin = "http://127.0.0.1:" + std::to_string(config.port);
  launch.startUrl = server->http.addressWithToken();
  launch.probeScript = readProbe();
  launch.automation = hasEnv("LOREKEEP_DESKTOP_WEBDRIVER");
  // Unlike the other variables, an empty value here is still passed on.
  if (const char* printTo = std::getenv("LOREKEEP_DESKTOP_PRINT_TO"); printTo != nullptr) launch.printToFile = printTo;
  std::cout << "砚屿 " << config.identity.version << " is running on " << launch.pageOrigin << std::endl;
  const int status = host::runDesktopWindow(config, launch);

  // The window is gone and the page has had its chance to write; now stop serving.
  server->http.stop();
  // The server is stopped first; otherwise join would wait on a listen that keeps running.
  serving.join();
  std::cout << "砚屿 stopped" << std::endl;
  return status;
}

}  // namespace lk::app
