// Randomness and secret comparison; the only place that includes OpenSSL.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lk::crypto {

// n bytes from the operating system's cryptographic generator; throws when it fails.
std::vector<unsigned char> randomBytes(std::size_t n);

// n random bytes as lower-case hex (2n characters).
std::string randomHex(std::size_t n);

// Equality that takes the same time wherever the first difference lies.
bool constantTimeEquals(std::string_view a, std::string_view b) noexcept;

}  // namespace lk::crypto
