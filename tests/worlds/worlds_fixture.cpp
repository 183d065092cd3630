// Test helpers for the worlds subsystem.
#include "worlds/worlds_fixture.h"

#include <chrono>
#include <cstdio>

#include "core/store/clock.h"

namespace lk::testing {

// The base time plus the offset, cast to system_clock's duration before formatting with
// store::formatIso.
std::string stampAfter(std::int64_t ms) {
  using namespace std::chrono;
  // 2026-03-01T10:00:00Z
  const sys_time<milliseconds> base = sys_days{year{2026} / March / 1} + hours{10};
  return store::formatIso(time_point_cast<system_clock::duration>(base + milliseconds{ms}));
}

store::Clock TestClock::clock() const {
  store::Clock c;
  // Each reading returns the current offset and then adds one millisecond. The shared counter is
  // captured, so TestClock::advance and every copy of this Clock move the same time.
  c.now = [m = millis] { return stampAfter((*m)++); };
  // A forced id is returned once, only for its prefix, and then cleared. Otherwise one counter
  // serves every prefix and is padded to six digits, so a third id taken with prefix "entry" is
  // "entry_000003".
  c.newId = [n = ids, f = forced](std::string_view prefix) {
    if (!f->first.empty() && f->first == prefix) {
      std::string id = f->second;
      *f = {};
      return id;
    }
    char out[16];
    std::snprintf(out, sizeof out, "%06d", ++*n);
    return std::string(prefix) + "_" + out;
  };
  c.newIdBatch = nullptr;  // batches count with the fixed ids too
  return c;
}

}  // namespace lk::testing
