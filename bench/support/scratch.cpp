// Scratch folders for benchmark databases.
#include "support/scratch.h"

#include <random>

namespace lk::bench {
namespace {

// Made before, and so destroyed after, the stores that keep their files in it.
struct ScratchRoot {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("lorekeep-bench-" + std::to_string(std::random_device{}()));
  ScratchRoot() { std::filesystem::create_directories(path); }
  ~ScratchRoot() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

std::filesystem::path scratchFolder(const std::string& name) {
  static const ScratchRoot root;
  auto dir = root.path / name;
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace lk::bench
