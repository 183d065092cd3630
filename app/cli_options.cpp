// The command line and its environment variables.
#include "app/cli_options.h"

#include <cstdlib>

namespace lk::app {
namespace {

// An unset variable and one set to the empty string both count as absent, so `LOREKEEP_PORT=`
// keeps the default port instead of failing to parse.
std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return std::nullopt;
  return std::string(v);
}

// Only 1 to 5 ASCII digits pass, which rules out signs, spaces and int overflow before the sum is
// built. For example, "8080" gives 8080, "00080" gives 80 and "0" is accepted, while "99999"
// passes the length check but fails the 65535 bound.
std::optional<int> parsePort(const std::string& text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v > 65535) return std::nullopt;
  return v;
}

// "a b,c" → {"a", "b", "c"}: lists in one variable, separated by spaces or commas.
std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> out;
  std::string item;
  // Appending a comma flushes the last item without an extra step after the loop. Runs of
  // separators, and leading or trailing ones, add no empty items, so " a,,b " gives {"a", "b"}.
  for (char c : text + ",") {
    if (c == ',' || c == ' ') {
      if (!item.empty()) out.push_back(item);
      item.clear();
    } else {
      item += c;
    }
  }
  return out;
}

// Precedence runs as follows: LOREKEEP_DATA_DIR used as given, then XDG_DATA_HOME/lorekeep, then
// HOME/.local/share/lorekeep, and last a folder relative to the current directory. Empty values
// count as unset.
std::filesystem::path defaultDataDir() {
  if (auto d = env("LOREKEEP_DATA_DIR")) return *d;
  if (auto x = env("XDG_DATA_HOME")) return std::filesystem::path(*x) / "lorekeep";
  if (auto h = env("HOME")) return std::filesystem::path(*h) / ".local" / "share" / "lorekeep";
  return std::filesystem::path(".lorekeep-data");
}

}  // namespace

std::optional<CliOptions> parseCli(const std::vector<std::string>& args, CliError& error) {
  CliOptions o;
  // Environment values are applied before the arguments are read, so flags override them. A bad
  // LOREKEEP_PORT still ends parsing even when a --port flag would have replaced it.
  o.config.dataDir = defaultDataDir();
  if (auto p = env("LOREKEEP_PORT")) {
    auto port = parsePort(*p);
    if (!port) {
      error.message = "LOREKEEP_PORT is not a port number: " + *p;
      return std::nullopt;
    }
    o.config.port = *port;
  }
  if (auto s = env("LOREKEEP_SITE_ORIGIN")) o.config.siteOrigin = *s;
  if (auto s = env("LOREKEEP_OPENER")) o.config.opener = *s;
  if (auto s = env("LOREKEEP_PROTOCOL_ORIGIN")) o.config.protocolPageOrigin = *s;
  // The variable replaces the whole list held in the config; it does not add to it.
  if (auto s = env("LOREKEEP_FILING_ORIGINS")) o.config.filingRegistryOrigins = splitList(*s);

  std::size_t i = 0;
  // Only the first argument can be a command, and only when it doesn't start with '-'. An empty
  // first argument goes on to the option loop and is rejected there as an unknown option.
  if (i < args.size() && !args[i].empty() && args[i][0] != '-') {
    const std::string& c = args[i];
    if (c == "serve") o.command = Command::Serve;
    else if (c == "desktop") o.command = Command::Desktop;
    else if (c == "help") o.command = Command::Help;
    else if (c == "version") o.command = Command::Version;
    else {
      error.message = "unknown command: " + c;
      return std::nullopt;
    }
    ++i;
  }
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the flag's value by advancing the loop index, so the loop's own
    // ++i then moves past it. A value that begins with '-' is taken as it stands.
    auto value = [&](const char* flag) -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        error.message = std::string(flag) + " needs a value";
        return std::nullopt;
      }
      return args[++i];
    };
    if (a == "--port") {
      auto v = value("--port");
      if (!v) return std::nullopt;
      auto port = parsePort(*v);
      if (!port) {
        error.message = "--port is not a port number: " + *v;
        return std::nullopt;
      }
      o.config.port = *port;
    } else if (a == "--data-dir") {
      auto v = value("--data-dir");
      if (!v) return std::nullopt;
      o.config.dataDir = *v;
    } else if (a == "--protocol-origin") {
      auto v = value("--protocol-origin");
      if (!v) return std::nullopt;
      o.config.protocolPageOrigin = *v;
    } else if (a == "--no-open") {
      o.openBrowser = false;
    } else if (a == "--new-token") {
      o.newToken = true;
    } else if (a == "--help" || a == "-h") {
      // These override any command word given before them, and a later one wins over an earlier
      // one, so `serve --help` prints help.
      o.command = Command::Help;
    } else if (a == "--version") {
      o.command = Command::Version;
    } else if (a.rfind("--dump-", 0) == 0) {
      o.extra.push_back(a);
    } else {
      error.message = "unknown option: " + a;
      return std::nullopt;
    }
  }
  return o;
}

std::string usageText() {
  return "usage: lorekeep [serve|desktop] [--port N] [--data-dir DIR] [--no-open] [--new-token]\n"
         "               [--protocol-origin URL]\n"
         "       lorekeep desktop --dump-config | --dump-menu\n"
         "  serve     serve the interface on 127.0.0.1 and print its address (the browser edition)\n"
         "  desktop   open the desktop window\n"
         "  (none)    desktop when a display is available, otherwise serve\n"
         "  --new-token  replace the kept session token; open pages then need the new address\n"
         "  --protocol-origin URL  where the open-data format description is (LOREKEEP_PROTOCOL_ORIGIN)\n"
         "environment: LOREKEEP_DATA_DIR, LOREKEEP_PORT, LOREKEEP_SITE_ORIGIN, LOREKEEP_OPENER,\n"
         "             LOREKEEP_PROTOCOL_ORIGIN, LOREKEEP_FILING_ORIGINS\n";
}

}  // namespace lk::app
