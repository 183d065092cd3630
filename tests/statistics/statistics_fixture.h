// Small fixture worlds for the statistics tests, written straight into a real SQLite store: modules,
// entries, relations and temporal index rows, dangling ones included.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/store/database.h"
#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::testing {

class FixtureWorld {
 public:
  FixtureWorld(store::Database& db, std::string worldId, bool lawOn = false);

  // A module; a law module is the system module named 律法与制度.
  void module(const std::string& id, const std::string& name, const std::string& tone = "", bool system = false);
  // An entry with the given extra fields (summary, notes, fieldValues, updatedAt ...).
  void entry(const std::string& id, const std::string& moduleId, const std::string& title, Json extra = Json::object());
  void relation(const std::string& from, const std::string& to, const std::string& type = "相识");
  // An index row; start and end as stored (strings, numbers or null for absent).
  void row(const std::string& entryId, Json start, Json end = nullptr);

  const std::string& id() const { return worldId_; }

 private:
  store::Database& db_;
  std::string worldId_;
  int next_ = 0;
};

// Each pointer of `want` holds its value in `got`.
void expectFields(const Json& got, const Json& want);

}  // namespace lk::testing
