// The world package routes: export and import behind the core mutex.
#include "server/world_package_route.h"

#include "core/exchange/world_exchange.h"

namespace lk::server {

// The core mutex is held through the whole export, moving the fields into the answer included.
WorldPackageFile exportWorldPackageFile(AppContext& app, std::mutex& coreMutex, const std::string& worldId) {
  std::lock_guard lock(coreMutex);
  auto backup = exchange::exportBackup(app.store, worldId);
  return WorldPackageFile{std::move(backup.fileName), std::move(backup.mimeType), std::move(backup.text)};
}

// The whole import runs under the core mutex; the result is whatever importWorldText returns.
std::string importWorldPackageFile(AppContext& app, std::mutex& coreMutex, std::string_view text) {
  std::lock_guard lock(coreMutex);
  return exchange::importWorldText(app.store, text);
}

// The value carries two names: the ASCII fallback in quotes as given, and filename* with the
// name's UTF-8 bytes percent-encoded. For example, "é" (bytes C3 A9) becomes %C3%A9 and a space
// becomes %20.
std::string attachmentDisposition(const std::string& fileName, const std::string& asciiFallback) {
  static const char* kHex = "0123456789ABCDEF";
  std::string encoded;
  for (unsigned char c : fileName) {
    // Only letters, digits, '-', '.' and '_' pass unescaped; every other byte is written as %XX.
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
    if (plain) {
      encoded.push_back(static_cast<char>(c));
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return "attachment; filename=\"" + asciiFallback + "\"; filename*=UTF-8''" + encoded;
}

}  // namespace lk::server
