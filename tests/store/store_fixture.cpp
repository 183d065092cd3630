// Test helpers for the store.
#include "store/store_fixture.h"

#include <cstdio>

namespace lk::testing {
namespace {

// Formats a tick count as milliseconds past a fixed hour: minutes are tick/60000 mod 60, seconds
// tick/1000 mod 60, and the remainder is milliseconds, so tick 61001 gives 10:01:01.001. Stamps
// rise with the tick only below 3,600,000; there the minute field wraps.
std::string stamp(int tick) {
  char out[40];
  std::snprintf(out, sizeof out, "2026-03-01T10:%02d:%02d.%03dZ", (tick / 60000) % 60, (tick / 1000) % 60, tick % 1000);
  return out;
}

}  // namespace

// Reads the shared counter without advancing it, so a test can know the updatedAt that the next
// now() call will write.
std::string FakeClock::peekNext() const { return stamp(*ticks + 1); }

store::Clock FakeClock::clock() const {
  store::Clock c;
  // The lambdas capture copies of the shared_ptr, so every Clock made from this FakeClock advances
  // the counter that peekNext reads. The pre-increment makes the first stamp tick 1.
  c.now = [t = ticks] { return stamp(++*t); };
  // One counter serves every prefix, so numbering runs across prefixes: a first call with
  // "tree_node" gives tree_node_000001, and a following "world" gives world_000002.
  c.newId = [n = ids](std::string_view prefix) {
    char out[16];
    std::snprintf(out, sizeof out, "%06d", ++*n);
    return std::string(prefix) + "_" + out;
  };
  c.newIdBatch = nullptr;  // batches count with the fixed ids too
  return c;
}

LogCapture::LogCapture() {
  // The sink takes every line whatever its level. The replaced sink is kept in previous_ and the
  // destructor puts it back.
  previous_ = log::setSink([this](log::Level, const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { log::setSink(std::move(previous_)); }

bool LogCapture::contains(const std::string& fragment) const {
  for (const auto& l : lines_) {
    if (l.find(fragment) != std::string::npos) return true;
  }
  return false;
}

Json world(const std::string& id, const std::string& updatedAt) {
  return Json{{"id", id},         {"name", "世界 " + id},  {"description", ""},        {"tags", Json::array()},
              {"sourceType", "user"}, {"featureSettings", Json::object()}, {"createdAt", updatedAt},
              {"updatedAt", updatedAt}};
}

Json module(const std::string& id, const std::string& worldId, Json extra) {
  Json m{{"id", id},
         {"worldId", worldId},
         {"name", "模块 " + id},
         {"description", ""},
         {"colorTone", "rule"},
         {"isSystem", false},
         {"sortOrder", 1000},
         {"fields", Json::array()},
         {"createdAt", "2026-01-01T00:00:00.000Z"},
         {"updatedAt", "2026-01-01T00:00:00.000Z"}};
  // Keys of extra overwrite the defaults or add new fields, so a test names only the fields it
  // cares about.
  for (auto it = extra.begin(); it != extra.end(); ++it) m[it.key()] = it.value();
  return m;
}

Json entry(const std::string& id, const std::string& worldId, const std::string& moduleId, Json extra) {
  Json e{{"id", id},
         {"worldId", worldId},
         {"moduleId", moduleId},
         {"title", "条目 " + id},
         {"summary", ""},
         {"notes", ""},
         {"tags", Json::array()},
         {"fieldValues", Json::object()},
         {"createdAt", "2026-01-01T00:00:00.000Z"},
         {"updatedAt", "2026-01-01T00:00:00.000Z"}};
  for (auto it = extra.begin(); it != extra.end(); ++it) e[it.key()] = it.value();
  return e;
}

Json relation(const std::string& id, const std::string& worldId, const std::string& from, const std::string& to) {
  return Json{{"id", id},         {"worldId", worldId},        {"fromEntryId", from},
              {"toEntryId", to},  {"relationType", "盟友"},     {"createdAt", "2026-01-01T00:00:00.000Z"}};
}

std::vector<std::string> idsOf(const std::vector<Json>& records) {
  std::vector<std::string> out;
  // A record without an id contributes "", so the output keeps one id per input in the same order.
  for (const auto& r : records) out.push_back(r.value("id", ""));
  return out;
}

}  // namespace lk::testing
