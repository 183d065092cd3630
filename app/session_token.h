// The session token that every API call must carry, kept in a private file of the data folder so
// that open pages, bookmarks and installed browser windows keep working across restarts.
#pragma once

#include <filesystem>
#include <string>

namespace lk::app {

inline constexpr const char* kSessionTokenFileName = "session-token";

struct SessionToken {
  std::string value;
  std::string warning;  // set when the token could not be kept and lives for this run only
};

// Reads the kept token, or draws a new one and keeps it (mode 0600) when there is none, it is not
// a token we wrote, or `renew` asks for a new one.
SessionToken loadSessionToken(const std::filesystem::path& dataDir, bool renew);

}  // namespace lk::app
