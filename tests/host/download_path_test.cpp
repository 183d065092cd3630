// Where a page's download lands: the suggested name, never over an existing file, never outside the folder.
#include <gtest/gtest.h>

#include <fstream>

#include "host/download_keeper.h"

namespace lk::host {
namespace {

TEST(DownloadPath, KeepsExistingFilesAndTheFolder) {
  // One folder per process id keeps concurrent runs apart; it is cleared first in case an earlier
  // run left files behind.
  const auto dir = std::filesystem::temp_directory_path() / ("lk-download-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // With world.lkpkg and world (1).lkpkg taken the next free name is world (2).lkpkg; notes has no
  // extension, so its number goes at the very end.
  for (const char* existing : {"world.lkpkg", "world (1).lkpkg", "notes"}) std::ofstream(dir / existing) << "x";

  struct Case {
    const char* name;
    const char* suggested;
    const char* want;
  };
  // Directory parts are stripped to the last name, and an empty or dot-dot result falls back to
  // download.
  const Case cases[] = {
      {"fresh name", "设定集.pdf", "设定集.pdf"},
      {"taken twice", "world.lkpkg", "world (2).lkpkg"},
      {"taken, no extension", "notes", "notes (1)"},
      {"path parts dropped", "../../etc/passwd", "passwd"},
      {"empty", "", "download"},
      {"dot-dot only", "..", "download"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(uniqueDownloadPath(dir, c.suggested), dir / c.want);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lk::host
