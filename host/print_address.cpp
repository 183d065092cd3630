// The shape of a print page address, checked exactly: a prefix test alone would let
// "http://127.0.0.1:PORT.evil.test/print-pages/..." or a path beyond the id through.
#include "host/print_address.h"

namespace lk::host {

bool isPrintPageAddress(std::string_view uri, std::string_view pageOrigin) {
  constexpr std::string_view kPath = "/print-pages/";
  constexpr std::size_t kIdLength = 64;
  if (pageOrigin.empty() || uri.substr(0, pageOrigin.size()) != pageOrigin) return false;
  uri.remove_prefix(pageOrigin.size());
  if (uri.substr(0, kPath.size()) != kPath) return false;
  uri.remove_prefix(kPath.size());
  if (uri.size() != kIdLength) return false;
  for (char c : uri) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace lk::host
