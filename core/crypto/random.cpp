// Randomness and secret comparison over OpenSSL.
#include "core/crypto/random.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace lk::crypto {

std::vector<unsigned char> randomBytes(std::size_t n) {
  std::vector<unsigned char> out(n);
  // A request for zero bytes skips the generator and returns an empty vector. RAND_bytes reports
  // success as 1, and any other result throws.
  if (n > 0 && RAND_bytes(out.data(), static_cast<int>(n)) != 1) {
    throw std::runtime_error("random generator failed");
  }
  return out;
}

std::string randomHex(std::size_t n) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (unsigned char b : randomBytes(n)) {
    // High nibble first, so the byte 0xA7 becomes "a7".
    out += hex[b >> 4];
    out += hex[b & 0xF];
  }
  return out;
}

bool constantTimeEquals(std::string_view a, std::string_view b) noexcept {
  // Lengths that differ return at once, so only the content comparison takes the same time
  // whatever the bytes.
  if (a.size() != b.size()) return false;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace lk::crypto
