// Map base images: type checks, hashing and base64.
#include "core/maps/map_image.h"

#include <openssl/evp.h>

#include <array>
#include <cstring>

namespace lk::maps {

bool acceptedImageType(std::string_view t) { return t == "image/png" || t == "image/jpeg" || t == "image/webp"; }

// Each check compares the leading bytes with one type's file signature. WebP needs 12 bytes
// because its tag sits at offset 8 inside the container header.
std::optional<std::string> sniffImageType(std::string_view b) {
  if (b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return "image/png";
  if (b.size() >= 3 && b.substr(0, 3) == std::string_view("\xff\xd8\xff", 3)) return "image/jpeg";
  if (b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WEBP") return "image/webp";
  return std::nullopt;
}

std::string sha256Hex(std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int n = 0;
  // EVP_Digest sets n to the digest length, which is 32 for SHA-256, so the result has 64 hex
  // characters.
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), &n, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < n; ++i) {
    // Each byte gives its high nibble, then its low one; 0xa3 gives "a3".
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 15]);
  }
  return out;
}

std::string base64Encode(std::string_view bytes) {
  // The size is 4 characters per started 3-byte group, so 5 bytes need 4 * ((5 + 2) / 3) = 8
  // characters. The result is then cut to the length EVP_EncodeBlock reports.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
  // A table and whole quads at a time: the picture route decodes up to 20 MB per request.
  static const std::array<signed char, 256> kValue = [] {
    std::array<signed char, 256> t{};
    t.fill(-1);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    return t;
  }();
  std::string joined;
  // memchr rather than find_first_of: the latter walks the 20 MB text a character at a time.
  if (!text.empty() && (std::memchr(text.data(), '\r', text.size()) != nullptr || std::memchr(text.data(), '\n', text.size()) != nullptr)) {
    joined.reserve(text.size());
    for (char c : text) {
      if (c != '\r' && c != '\n') joined.push_back(c);
    }
    text = joined;
  }
  // Padding may only close the text.
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == '=') --n;
  const auto value = [&](std::size_t i) { return static_cast<int>(kValue[static_cast<unsigned char>(text[i])]); };
  // n / 4 * 3 covers whole quads, and the extra 2 bytes hold what a tail of 2 or 3 characters can
  // yield.
  std::string out(n / 4 * 3 + 2, '\0');
  std::size_t o = 0, i = 0;
  for (; i + 4 <= n; i += 4) {
    const int a = value(i), b = value(i + 1), c = value(i + 2), d = value(i + 3);
    // A negative value in any of the four makes the OR negative, so one test catches an invalid
    // character anywhere in the quad.
    if ((a | b | c | d) < 0) return std::nullopt;
    const unsigned int v = (static_cast<unsigned int>(a) << 18) | (static_cast<unsigned int>(b) << 12) |
                           (static_cast<unsigned int>(c) << 6) | static_cast<unsigned int>(d);
    out[o++] = static_cast<char>((v >> 16) & 0xff);
    out[o++] = static_cast<char>((v >> 8) & 0xff);
    out[o++] = static_cast<char>(v & 0xff);
  }
  unsigned int acc = 0;
  int bits = 0;
  // The tail adds 6 bits per character and emits a byte once 8 are held. Three characters give 18
  // bits and 2 bytes, two give 1 byte, and one gives nothing.
  for (; i < n; ++i) {
    const int v = value(i);
    if (v < 0) return std::nullopt;
    acc = (acc << 6) | static_cast<unsigned int>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // The shift and mask take the 8 oldest unread bits, and the bits already emitted stay above
      // the mask. The tail has at most 3 characters, so acc holds at most 18 bits.
      out[o++] = static_cast<char>((acc >> bits) & 0xff);
    }
  }
  out.resize(o);
  return out;
}

}  // namespace lk::maps
