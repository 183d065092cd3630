// A small world for the consistency tests, written straight into a real SQLite store so that records
// the interface would never produce (dangling ids, odd values) can be laid down as they are.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/store/database.h"
#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::testing {

// A clock moving one second per reading from a fixed instant and ids numbered per prefix, so that
// report times and ids are known.
store::Clock countingClock();

class CheckWorld {
 public:
  explicit CheckWorld(std::string worldId = "w");

  store::Store& store() { return store_; }
  store::Database& db() { return *store_.database(); }

  // Puts the record into the table with this world's id (any given worldId is kept).
  void put(const char* table, Json record);
  // The clean base: module mod_a "人物" without fields and entries e1 "艾琳" and e2 "北境", both with a
  // summary. Checking it finds nothing.
  void base();

  std::int64_t count(const char* table);

 private:
  std::string worldId_;
  store::Store store_;
};

}  // namespace lk::testing
