// Identifiers and timestamps of records.
#include "core/store/clock.h"

#include <cstdint>
#include <cstdio>
#include <ctime>

#include "core/crypto/random.h"

namespace lk::store {

std::string formatIso(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
  // Integer division truncates toward zero, so a time before the epoch needs the correction below.
  // For example, ms = -1500 first gives seconds = -1 and millis = -500. The fix turns that into
  // seconds = -2 and millis = 500, which prints as 1969-12-31T23:59:58.500Z.
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  long millis = static_cast<long>(ms % 1000);
  if (millis < 0) {
    millis += 1000;
    seconds -= 1;
  }
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char out[64];
  // tm_year counts from 1900 and tm_mon from 0, hence the two offsets.
  std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
  return out;
}

std::string nowIso() { return formatIso(std::chrono::system_clock::now()); }

std::string createId(std::string_view prefix) {
  auto b = crypto::randomBytes(16);
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // variant 10xx
  static const char* hex = "0123456789abcdef";
  std::string out(prefix);
  out += '_';
  for (std::size_t i = 0; i < b.size(); ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping of a UUID.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += hex[b[i] >> 4];
    out += hex[b[i] & 0xF];
  }
  return out;
}

IdMaker createIdBatch() {
  // Hex digits 0-19 of the UUID are the stem (version and variant bits kept), 20-31 the counter.
  std::string stem = createId("").substr(1, 24);
  return [stem = std::move(stem), next = std::uint64_t{0}](std::string_view prefix) mutable {
    static const char* hex = "0123456789abcdef";
    std::string out(prefix);
    out += '_';
    out += stem;
    // Twelve hex digits (shifts 44 down to 0) make a 48-bit counter: the first id ends
    // "000000000000", the next "000000000001".
    for (int shift = 44; shift >= 0; shift -= 4) out += hex[(next >> shift) & 0xF];
    ++next;
    return out;
  };
}

}  // namespace lk::store
