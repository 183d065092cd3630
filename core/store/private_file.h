// Files of the user's worlds are readable by the user alone.
#pragma once

#include <filesystem>

namespace lk::store {

// Creates `path` empty with mode 0600 when it is missing, and takes group and other access away
// from it and from its SQLite side files (-wal, -shm, -journal) when they exist. SQLite gives the
// side files it creates the mode of the database file, so they stay private too. Failures are left
// to the open that follows, which reports them.
void makeDatabaseFilesPrivate(const std::filesystem::path& path);

}  // namespace lk::store
