// Test helpers for world packages: a store on a real SQLite file whose clock stands still and whose
// ids count up (so records keep their order across an import), a world holding a record of every
// table, and a snapshot of every table.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/store/store.h"
#include "core/text/json.h"
#include "support/temp_dir.h"

namespace lk::testing {

inline constexpr const char* kFixedNow = "2026-05-01T08:00:00.000Z";

class ExchangeTest : public ::testing::Test {
 protected:
  ExchangeTest();

  store::Database& db() { return *store.database(); }
  // A world named `name` with the default modules, a module of reference and date fields, a calendar
  // with a holiday, an era, dated entries, relations, wiki records, a map with its image, layer and
  // feature, a material, a writing pack, tree nodes and annotations. Returns its id.
  std::string makeFullWorld(const std::string& name);
  // Every record of every table the package covers (and of the world table), as one value.
  Json snapshot();

  TempDir dir;
  std::shared_ptr<int> ids = std::make_shared<int>(0);
  // When set, the next id with prefix "rel" is this one (a clash provoked half-way through a write).
  std::shared_ptr<std::string> forcedRelationId = std::make_shared<std::string>();
  // When set, asking for an id with this prefix throws (a failure while the new records are built).
  std::shared_ptr<std::string> failingPrefix = std::make_shared<std::string>();
  store::Store store;
};

}  // namespace lk::testing
