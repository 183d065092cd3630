// Test helpers for the worlds subsystem: a clock the test moves, numbered ids, an in-memory store,
// and, for tests over HTTP, an RPC helper and a reader of the event stream.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/store/database.h"
#include "core/store/store.h"
#include "core/text/json.h"
#include "support/rpc_client.h"
#include "support/temp_dir.h"

namespace lk::testing {

// Starts at 2026-03-01T10:00:00.000Z and moves one millisecond per reading unless moved further by
// advance(); ids are "<prefix>_000001", "<prefix>_000002", ... over all prefixes.
struct TestClock {
  std::shared_ptr<std::int64_t> millis = std::make_shared<std::int64_t>(0);
  std::shared_ptr<int> ids = std::make_shared<int>(0);
  // When set, newId answers it once for that prefix (to provoke a clash on purpose).
  std::shared_ptr<std::pair<std::string, std::string>> forced = std::make_shared<std::pair<std::string, std::string>>();

  void advance(std::int64_t ms) { *millis += ms; }
  store::Clock clock() const;
};

// "2026-03-01T10:00:00.000Z" plus the given milliseconds.
std::string stampAfter(std::int64_t ms);

class WorldsTest : public ::testing::Test {
 protected:
  WorldsTest() : store(store::Database::openMemory(clock.clock())) {}

  store::Database& db() { return *store.database(); }
  std::vector<Json> rows(const char* table) { return db().table(table).all(); }
  std::vector<Json> rowsOf(const char* table, const std::string& worldId) {
    return db().table(table).where("worldId", worldId);
  }

  TestClock clock;
  store::Store store;
};

}  // namespace lk::testing
