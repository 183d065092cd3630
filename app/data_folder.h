// The user's data folder: created on first start, checked for writing.
#pragma once

#include <filesystem>
#include <string>

namespace lk::app {

// Creates the folder (and parents) when missing and checks that files can be written in it.
// Returns "" on success, otherwise why not.
std::string prepareDataFolder(const std::filesystem::path& dir);

}  // namespace lk::app
