// The user's data folder: created on first start, checked for writing.
#pragma once

#include <filesystem>
#include <string>

namespace lk::app {

struct DataFolderCheck {
  std::string error;    // the folder cannot be created or is not a folder: the program cannot start
  std::string warning;  // the folder exists but cannot be written: the program starts without a database
};

// Creates the folder (and parents) when missing, makes it private to the user (0700) and checks
// that files can be written in it.
DataFolderCheck prepareDataFolder(const std::filesystem::path& dir);

}  // namespace lk::app
