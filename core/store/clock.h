// Identifiers and timestamps of records, and the injectable pair of them that the store uses.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace lk::store {

// "YYYY-MM-DDTHH:MM:SS.mmmZ" in UTC; timestamps in this form sort correctly as plain strings.
std::string formatIso(std::chrono::system_clock::time_point t);
std::string nowIso();

// prefix + "_" + a random lower-case UUID version 4, e.g. "entry_1b4e28ba-2fa1-41d2-883f-0016d3cca427".
std::string createId(std::string_view prefix = "id");

// Where the store takes the time and new identifiers from; tests replace both.
struct Clock {
  std::function<std::string()> now = nowIso;
  std::function<std::string(std::string_view prefix)> newId = [](std::string_view p) { return createId(p); };
};

}  // namespace lk::store
