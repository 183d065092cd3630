// Test helpers for the stored calendar and the temporal index: a clock the test controls, a store on a
// real SQLite file, a world with a module of dated fields, entries and date values, and a snapshot of
// every table a calendar write touches.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/store/clock.h"
#include "core/store/database.h"
#include "core/store/store.h"
#include "core/text/json.h"
#include "support/temp_dir.h"

namespace lk::testing {

// Times from 2026-03-01T10:00:00.000Z, one millisecond further per reading; ids "<prefix>_000001", …
// counted over all prefixes. `force(prefix, id)` makes the next id of that prefix the given one, to
// provoke a clash half-way through a write.
struct CountingClock {
  std::shared_ptr<std::int64_t> millis = std::make_shared<std::int64_t>(0);
  std::shared_ptr<int> ids = std::make_shared<int>(0);
  std::shared_ptr<std::pair<std::string, std::string>> forced = std::make_shared<std::pair<std::string, std::string>>();

  void force(std::string prefix, std::string id) { *forced = {std::move(prefix), std::move(id)}; }
  void advance(std::int64_t ms) { *millis += ms; }
  store::Clock clock() const;
};

class CalendarStoreTest : public ::testing::Test {
 public:
  // A date field and a range field as modules store them; `extra` is merged in.
  static Json dateField(const std::string& key, Json extra = Json::object());
  static Json rangeField(const std::string& key, Json extra = Json::object());
  // A world date value on the day (a decimal string, a number or anything else, as imports may hold).
  static Json dateValue(const Json& day, const std::string& precision = "exact_day",
                        const std::string& confidence = "confirmed");

 protected:
  CalendarStoreTest();
  void SetUp() override;

  store::Database& db() { return *store.database(); }
  // A world made by the world library (its system modules included).
  std::string makeWorld(const std::string& name);
  // A module of the world stored as given: {name, fields}.
  std::string addModule(const std::string& world, const std::string& name, const Json& fields);
  // An entry stored through the entry repository, without indexing.
  std::string addEntry(const std::string& world, const std::string& moduleId, const std::string& title,
                       const Json& fieldValues);
  // Every record of the tables a calendar write may touch, as one comparable value.
  Json snapshot();

  TempDir dir;
  CountingClock clock;
  store::Store store;
  std::string worldId;
  std::string moduleId;  // 事件 (two date fields and a range field) of worldId
};

}  // namespace lk::testing
