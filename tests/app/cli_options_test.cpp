// The command line, the data folder and the start-up failures the program reports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/cli_options.h"
#include "app/data_folder.h"
#include "server/app_context.h"
#include "server/http_server.h"

namespace lk::app {
namespace {

namespace fs = std::filesystem;

// The variables are set for the whole process, so they are unset again before the test ends;
// otherwise later tests that parse without flags would pick up this data folder and port.
TEST(CliOptions, FlagsAndCommands) {
  ::setenv("LOREKEEP_DATA_DIR", "/tmp/from-env", 1);
  ::setenv("LOREKEEP_PORT", "18001", 1);
  CliError error;
  // With no arguments the command is Default, and the data folder and the port come from the
  // environment: /tmp/from-env and 18001.
  auto o = parseCli({}, error);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->command, Command::Default);
  EXPECT_EQ(o->config.dataDir, "/tmp/from-env");
  EXPECT_EQ(o->config.port, 18001);

  // The environment variables are still set here, so this shows flags winning over them: /tmp/x
  // replaces /tmp/from-env, port 0 is accepted as a value, and --no-open clears openBrowser.
  o = parseCli({"serve", "--port", "0", "--data-dir", "/tmp/x", "--no-open"}, error);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->command, Command::Serve);
  EXPECT_EQ(o->config.port, 0);
  EXPECT_EQ(o->config.dataDir, "/tmp/x");
  EXPECT_FALSE(o->openBrowser);
  ::unsetenv("LOREKEEP_DATA_DIR");
  ::unsetenv("LOREKEEP_PORT");

  struct Bad {
    std::vector<std::string> args;
    const char* message;
  };
  // 65536 is one past the largest port number, "12a" fails on its trailing letter, and a --port
  // with nothing after it has its own message; each message is compared word for word.
  const Bad bad[] = {
      {{"serve", "--port", "65536"}, "--port is not a port number: 65536"},
      {{"serve", "--port", "12a"}, "--port is not a port number: 12a"},
      {{"serve", "--port"}, "--port needs a value"},
      {{"serve", "--bogus"}, "unknown option: --bogus"},
      {{"launch"}, "unknown command: launch"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.message);
    // A fresh CliError for each case, so a message left over from an earlier case cannot make the
    // comparison pass.
    CliError e;
    EXPECT_FALSE(parseCli(b.args, e));
    EXPECT_EQ(e.message, b.message);
  }
}

TEST(CliOptions, TheOpenDataAddressComesFromTheFlagElseTheEnvironmentElseTheDefault) {
  ::unsetenv("LOREKEEP_PROTOCOL_ORIGIN");
  CliError error;
  // The expected default is read from a default-built ServerConfig, so this test does not pin its
  // text.
  const std::string productionDefault = server::ServerConfig{}.protocolPageOrigin;
  struct Case {
    const char* name;
    const char* env;  // nullptr: unset
    std::vector<std::string> args;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"the default", nullptr, {"serve"}, productionDefault},
      {"the environment", "http://127.0.0.1:9001", {"serve"}, "http://127.0.0.1:9001"},
      {"the flag over the environment", "http://127.0.0.1:9001", {"serve", "--protocol-origin", "http://127.0.0.1:9002"},
       "http://127.0.0.1:9002"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases run in one process, so each one sets or clears the variable itself; a null env
    // means unset.
    if (c.env) ::setenv("LOREKEEP_PROTOCOL_ORIGIN", c.env, 1);
    else ::unsetenv("LOREKEEP_PROTOCOL_ORIGIN");
    const auto o = parseCli(c.args, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->config.protocolPageOrigin, c.want);
  }
  ::unsetenv("LOREKEEP_PROTOCOL_ORIGIN");
  EXPECT_FALSE(parseCli({"serve", "--protocol-origin"}, error));
  EXPECT_EQ(error.message, "--protocol-origin needs a value");
}

TEST(DataFolder, CreatedOnFirstStartAndRefusedWhenUnusable) {
  // The process id keeps parallel runs apart, and removing the root first means no folder from an
  // earlier run already exists.
  const fs::path root = fs::temp_directory_path() / ("lk-data-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const auto made = prepareDataFolder(root / "a" / "b");
  EXPECT_EQ(made.error, "");
  EXPECT_EQ(made.warning, "");
  EXPECT_TRUE(fs::is_directory(root / "a" / "b"));

  std::ofstream(root / "file") << "x";
  // A plain file where the folder should be, or above it as a parent, is an error either way.
  EXPECT_NE(prepareDataFolder(root / "file").error, "");
  EXPECT_NE(prepareDataFolder(root / "file" / "below").error, "");

  // A folder that exists but cannot be written is no reason to refuse to start (root ignores modes).
  fs::create_directories(root / "readonly");
  fs::permissions(root / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
  // enforced is true only when creating a file inside really fails, so the warning is demanded
  // only where the mode actually blocks writing.
  const bool enforced = !std::ofstream(root / "readonly" / "x");
  const auto readOnly = prepareDataFolder(root / "readonly");
  EXPECT_EQ(readOnly.error, "");
  if (enforced) EXPECT_NE(readOnly.warning, "");
  // Write permission is given back first, because remove_all could not delete the entries of a
  // folder it cannot write.
  fs::permissions(root / "readonly", fs::perms::owner_all);
  fs::remove_all(root);
}

TEST(Server, ASecondServerOnATakenPortFailsToBind) {
  server::ServerConfig config;
  config.port = 0;
  server::AppContext first(config);
  server::HttpServer a(first, server::EmbeddedFiles{});
  ASSERT_TRUE(a.bind());
  // The first server bound port 0 and so holds a free port chosen for it; the second gets that
  // same port while the first is still alive, so its bind must fail.
  config.port = a.port();
  server::AppContext second(config);
  server::HttpServer b(second, server::EmbeddedFiles{});
  EXPECT_FALSE(b.bind());
}

}  // namespace
}  // namespace lk::app
