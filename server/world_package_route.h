// The world package routes: GET /rpc/world-packages/<worldId> answers the world's backup file as a
// download, POST /rpc/world-packages/import takes a package file's text as the body and stores it as
// a new world. Files this large travel as their own bodies, never inside an RPC envelope.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "server/app_context.h"

namespace lk::server {

inline constexpr const char* kWorldPackageImportPath = "/rpc/world-packages/import";

struct WorldPackageFile {
  std::string fileName;
  std::string mimeType;
  std::string text;
};

// The backup file of the world, built under the core mutex. Throws CoreError (WORLD_NOT_FOUND, ...).
WorldPackageFile exportWorldPackageFile(AppContext& app, std::mutex& coreMutex, const std::string& worldId);

// Stores the package text as a new world under the core mutex and returns the new world's id.
// Throws CoreError INVALID_WORLD_BUNDLE (nothing stored) and storage errors.
std::string importWorldPackageFile(AppContext& app, std::mutex& coreMutex, std::string_view text);

// Content-Disposition for a download of that name: an ASCII fallback and the UTF-8 name.
std::string attachmentDisposition(const std::string& fileName, const std::string& asciiFallback = "backup.world");

}  // namespace lk::server
