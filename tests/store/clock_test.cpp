// Identifiers and timestamps of records.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "core/store/clock.h"

namespace lk::testing {
namespace {

TEST(Clock, IdsArePrefixedLowerCaseUuidVersion4) {
  // The UUID part must be lower case, with version digit 4 and a variant digit of 8, 9, a or b.
  const std::regex form("[a-z_]+_[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string id = store::createId("tree_node");
    EXPECT_TRUE(std::regex_match(id, form)) << id;
    EXPECT_EQ(id.rfind("tree_node_", 0), 0u);
    seen.insert(id);
  }
  // 200 ids drawn, 200 distinct.
  EXPECT_EQ(seen.size(), 200u);
  // Without a prefix the id starts with id_.
  EXPECT_EQ(store::createId().rfind("id_", 0), 0u);
}

TEST(Clock, BatchIdsShareAStemCountUpAndStayApartFromOtherBatches) {
  const std::regex form("[a-z_]+_[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  auto first = store::createIdBatch();
  auto second = store::createIdBatch();
  std::vector<std::string> ids;
  for (int i = 0; i < 300; ++i) ids.push_back(first(i % 2 == 0 ? "entry" : "rel"));
  std::set<std::string> seen;
  std::string previous;
  for (const auto& id : ids) {
    EXPECT_TRUE(std::regex_match(id, form)) << id;
    const std::string tail = id.substr(id.find('_') + 1);
    // The first 24 characters after the prefix, up to the fourth hyphen, are the batch's stem, so
    // only the last 12 hex digits vary.
    EXPECT_EQ(tail.substr(0, 24), ids[0].substr(ids[0].find('_') + 1, 24)) << "one stem per batch";
    // Within a kind the ids sort in the order they were made, so they land side by side.
    EXPECT_LT(previous, tail);
    previous = tail;
    seen.insert(tail);
  }
  EXPECT_EQ(seen.size(), ids.size());
  const std::string other = second("entry");
  // Both ids start with entry_ (6 characters), so the first 30 cover the prefix and the whole
  // stem.
  EXPECT_NE(other.substr(0, 30), ids[0].substr(0, 30)) << "another batch draws another stem";
  // The first id of a fresh batch ends in twelve zeros, so its counter starts at zero.
  EXPECT_EQ(other.substr(other.size() - 12), "000000000000");
}

TEST(Clock, TimestampsAreUtcWithMilliseconds) {
  using namespace std::chrono;
  struct Case {
    std::string name;
    system_clock::time_point t;
    std::string want;
  };
  // One millisecond before the epoch gives 23:59:59.999 of the day before, so negative times round
  // down rather than toward zero.
  const std::vector<Case> cases = {
      {"epoch", system_clock::time_point{}, "1970-01-01T00:00:00.000Z"},
      {"milliseconds", system_clock::time_point{milliseconds(1769847330123)}, "2026-01-31T08:15:30.123Z"},
      {"before the epoch", system_clock::time_point{milliseconds(-1)}, "1969-12-31T23:59:59.999Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(store::formatIso(c.t), c.want);
  }
  EXPECT_TRUE(std::regex_match(store::nowIso(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
}

}  // namespace
}  // namespace lk::testing
