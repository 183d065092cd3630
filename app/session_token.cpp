// The kept session token.
#include "app/session_token.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <system_error>

#include "core/crypto/random.h"

namespace lk::app {
namespace {

// isToken expects twice this count in lowercase hex characters, so 48.
constexpr std::size_t kTokenBytes = 24;

bool isToken(const std::string& text) {
  if (text.size() != kTokenBytes * 2) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Only the first line is read, so the newline that keep writes is left out. A missing file yields
// an empty string, which isToken rejects.
std::string readKept(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string text;
  std::getline(in, text);
  return text;
}

// Written beside the target and renamed over it, so a crash never leaves half a token.
bool keep(const std::filesystem::path& file, const std::string& token) {
  const auto temp = file.string() + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::string line = token + "\n";
  // A short write counts as failure, and fsync runs before the rename so the renamed file holds
  // the whole line.
  const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
  ::close(fd);
  std::error_code ec;
  if (written) std::filesystem::rename(temp, file, ec);
  if (!written || ec) {
    // On any failure the temporary file is removed, and an existing token file is left as it was.
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace

SessionToken loadSessionToken(const std::filesystem::path& dataDir, bool renew) {
  const auto file = dataDir / kSessionTokenFileName;
  // With renew the kept file is not read at all. A kept text of the wrong length or with other
  // characters is replaced just like a missing file.
  if (!renew) {
    std::string kept = readKept(file);
    if (isToken(kept)) return {std::move(kept), ""};
  }
  SessionToken token{crypto::randomHex(kTokenBytes), ""};
  // Even when it cannot be kept, the fresh token is returned for this run, together with a
  // warning.
  if (!keep(file, token.value)) {
    token.warning = "cannot keep the session token in " + file.string() + "; pages opened now stop working after a restart";
  }
  return token;
}

}  // namespace lk::app
