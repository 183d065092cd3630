// The lorekeep program: chooses between the desktop window and the browser edition.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli_options.h"
#include "app/serve_command.h"
#ifdef LK_HAVE_DESKTOP
#include "app/desktop_command.h"
#endif
#include "server/server_config.h"

extern "C" const char lk_interface_pack_begin[];
extern "C" const char lk_interface_pack_end[];

int main(int argc, char** argv) {
  using namespace lk::app;
  std::vector<std::string> args(argv + 1, argv + argc);
  CliError error;
  auto options = parseCli(args, error);
  if (!options) {
    std::cerr << "lorekeep: " << error.message << "\n" << usageText();
    return kExitUsage;
  }
  const std::string_view pack(lk_interface_pack_begin,
                              static_cast<std::size_t>(lk_interface_pack_end - lk_interface_pack_begin));
  switch (options->command) {
    case Command::Help:
      std::cout << usageText();
      return kExitOk;
    case Command::Version:
      std::cout << lk::server::kVersion << "\n";
      return kExitOk;
#ifdef LK_HAVE_DESKTOP
    case Command::Desktop:
      return runDesktop(std::move(*options), pack);
    case Command::Default:
      // The desktop window where a display exists; the browser edition everywhere else. The dumps
      // belong to the desktop command and need no display.
      if (!options->extra.empty() || desktopDisplayAvailable()) return runDesktop(std::move(*options), pack);
      return runServe(std::move(*options), pack);
#else
    case Command::Desktop:
      std::cerr << "lorekeep: this build has no desktop window; use `lorekeep serve`\n";
      return kExitUsage;
    case Command::Default:
#endif
    case Command::Serve:
      return runServe(std::move(*options), pack);
  }
  return kExitOk;
}
