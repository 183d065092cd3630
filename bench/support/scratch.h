// Scratch folders for benchmark databases, under one temporary folder removed when the process ends.
#pragma once

#include <filesystem>
#include <string>

namespace lk::bench {

// The folder of that name (made when missing) inside this process's temporary folder.
std::filesystem::path scratchFolder(const std::string& name);

}  // namespace lk::bench
