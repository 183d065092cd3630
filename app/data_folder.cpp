// The user's data folder.
#include "app/data_folder.h"

#include <fstream>
#include <system_error>

namespace lk::app {

DataFolderCheck prepareDataFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return {"cannot create data folder " + dir.string() + ": " + ec.message(), ""};
  if (!std::filesystem::is_directory(dir, ec)) return {"data folder " + dir.string() + " is not a folder", ""};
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
