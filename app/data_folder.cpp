// The user's data folder.
#include "app/data_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <system_error>

namespace lk::app {

DataFolderCheck prepareDataFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return {"cannot create data folder " + dir.string() + ": " + ec.message(), ""};
  if (!std::filesystem::is_directory(dir, ec)) return {"data folder " + dir.string() + " is not a folder", ""};
  // Every world is in here: only the user may list or open it (folders of earlier builds included).
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) {
    ::chmod(dir.c_str(), st.st_mode & 0700);
  }
  const auto probe = dir / ".lorekeep-write-probe";
  {
    std::ofstream o(probe);
    // A read-only folder still lets the program start: reads are empty and every write says why.
    if (!(o << "ok")) {
      return {"", "cannot write in data folder " + dir.string() + "; starting without a database"};
    }
  }
  std::filesystem::remove(probe, ec);
  return {};
}

}  // namespace lk::app
