// Test helpers for the store: a controllable clock and id source, an in-memory or on-disk store, and
// small record builders.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/common/log.h"
#include "core/store/database.h"
#include "core/store/store.h"
#include "core/text/json.h"
#include "support/temp_dir.h"

namespace lk::testing {

// Timestamps that move one millisecond per call from a fixed instant; ids numbered per prefix.
struct FakeClock {
  std::shared_ptr<int> ticks = std::make_shared<int>(0);
  std::shared_ptr<int> ids = std::make_shared<int>(0);

  std::string peekNext() const;
  store::Clock clock() const;
};

// Collects log lines while alive.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(const std::string& fragment) const;

 private:
  std::vector<std::string> lines_;
  log::Sink previous_;
};

class StoreTest : public ::testing::Test {
 protected:
  StoreTest() : store(store::Database::openMemory(clock.clock())) {}

  store::Database& db() { return *store.database(); }
  std::vector<Json> rows(const char* table) { return db().table(table).all(); }
  Json row(const char* table, const std::string& id) { return *db().table(table).get(id); }

  FakeClock clock;
  store::Store store;
};

Json world(const std::string& id, const std::string& updatedAt = "2026-01-01T00:00:00.000Z");
Json module(const std::string& id, const std::string& worldId, Json extra = Json::object());
Json entry(const std::string& id, const std::string& worldId, const std::string& moduleId, Json extra = Json::object());
Json relation(const std::string& id, const std::string& worldId, const std::string& from, const std::string& to);

std::vector<std::string> idsOf(const std::vector<Json>& records);

}  // namespace lk::testing
