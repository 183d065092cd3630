// Private modes for database files.
#include "core/store/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lk::store {
namespace {

// Only an existing regular file is changed. All group and other bits, and the bits above the
// owner's, are cleared, so 0644 becomes 0600.
void tighten(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  if ((st.st_mode & 077) != 0) ::chmod(file.c_str(), st.st_mode & 0700);
}

}  // namespace

void makeDatabaseFilesPrivate(const std::filesystem::path& path) {
  const std::string name = path.string();
  // An empty path and ":memory:" name no file.
  if (name.empty() || name == ":memory:") return;
  // O_EXCL makes the open fail on an existing file, which is then left alone here apart from the
  // tightening below.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) tighten(name + suffix);
}

}  // namespace lk::store
