// The graph's ring layout and edge geometry as closed formulas: exact coordinates for small rings,
// node sizes, clamping of dragged nodes and line ends outside the circles; and the same numbers in
// the model the core answers for a small world.
#include <gtest/gtest.h>

#include <cmath>

#include "core/graph/relation_graph_layout.h"
#include "graph/relation_graph_fixture.h"

namespace lk::testing {
namespace {

using graph::GraphPoint;

TEST(RelationGraphLayout, RingPositionsAsATable) {
  const double c30 = std::sqrt(3.0) / 2;
  struct Case {
    std::string name;
    std::vector<int> modules;
    std::size_t index;
    GraphPoint want;
  };
  const std::vector<Case> cases = {
      {"one node sits at the centre", {4}, 0, {600, 410}},
      {"first of three at the top, inner ring of the first module", {0, 0, 0}, 0, {600, 410 - 252 * 0.76}},
      {"second of three at 30°", {0, 0, 0}, 1, {600 + c30 * 252, 410 + 0.5 * 252 * 0.76}},
      {"third of three at 150°, one step out", {0, 0, 0}, 2, {600 - c30 * 286, 410 + 0.5 * 286 * 0.76}},
      {"second module on the base ring, one step out", {1, 1}, 1, {600, 410 + 314 * 0.76}},
      {"third module on the outer ring", {2, 2, 2, 2}, 1, {600 + 308, 410}},
      {"fourth module back on the inner ring", {3, 3, 3, 3}, 3, {600 - (280 - 28 + 34), 410}},
      {"ten nodes: base 330, spread 28, half 5", std::vector<int>(10, 1), 5, {600, 410 + (330 + 34) * 0.76}},
      {"twenty nodes: base 370, spread 42", std::vector<int>(20, 2), 0, {600, 410 - (370 + 42) * 0.76}},
      {"forty nodes: base 395, spread 72 at most", std::vector<int>(40, 0), 20, {600, 410 + (395 - 72 + 34) * 0.76}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto ring = graph::ringLayout(c.modules);
    ASSERT_EQ(ring.size(), c.modules.size());
    EXPECT_NEAR(ring[c.index].x, c.want.x, 1e-9);
    EXPECT_NEAR(ring[c.index].y, c.want.y, 1e-9);
  }
}

TEST(RelationGraphLayout, SizesClampsAndLineEnds) {
  EXPECT_EQ(graph::nodeRadius(0), 34);
  EXPECT_EQ(graph::nodeRadius(3), 40);
  EXPECT_EQ(graph::nodeRadius(30), 50);
  const GraphPoint far = graph::clampToDrawing({-20, 5000});
  EXPECT_EQ(far.x, 54);
  EXPECT_EQ(far.y, 766);
  const GraphPoint inside = graph::clampToDrawing({300.5, 200.25});
  EXPECT_EQ(inside.x, 300.5);
  EXPECT_EQ(inside.y, 200.25);

  const auto line = graph::edgeLine({100, 100}, 40, {400, 500}, 36);  // a 3-4-5 triangle, length 500
  EXPECT_NEAR(line.x1, 100 + 46 * 0.6, 1e-9);
  EXPECT_NEAR(line.y1, 100 + 46 * 0.8, 1e-9);
  EXPECT_NEAR(line.x2, 400 - 48 * 0.6, 1e-9);
  EXPECT_NEAR(line.y2, 500 - 48 * 0.8, 1e-9);
  EXPECT_NEAR(line.labelX, (line.x1 + line.x2) / 2, 1e-9);
  const auto loop = graph::edgeLine({200, 200}, 34, {200, 200}, 34);
  EXPECT_TRUE(std::isfinite(loop.x1) && std::isfinite(loop.y2)) << "two nodes at one point never divide by zero";
}

TEST_F(RelationGraphTest, TheModelPlacesASmallRingExactly) {
  const std::string x = entry("人物", "甲", 3);
  const std::string y = entry("人物", "乙", 2);
  const std::string z = entry("人物", "丙", 1);
  relate(x, y, "朋友");
  relate(x, z, "朋友");
  const Json v = view();
  ASSERT_EQ(v["nodes"].size(), 3u);
  const double c30 = std::sqrt(3.0) / 2;
  // 甲 has two relations and comes first; 丙 (bing) sorts before 乙 (yi).
  const std::vector<std::tuple<std::string, double, double, double>> want = {
      {"甲", 600, 410 - 252 * 0.76, 38}, {"丙", 600 + c30 * 252, 410 + 0.5 * 252 * 0.76, 36},
      {"乙", 600 - c30 * 286, 410 + 0.5 * 286 * 0.76, 36}};
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(std::get<0>(want[i]));
    EXPECT_EQ(v["nodes"][i]["title"], std::get<0>(want[i]));
    EXPECT_NEAR(v["nodes"][i]["x"].get<double>(), std::get<1>(want[i]), 1e-9);
    EXPECT_NEAR(v["nodes"][i]["y"].get<double>(), std::get<2>(want[i]), 1e-9);
    EXPECT_EQ(v["nodes"][i]["size"], std::get<3>(want[i]));
  }
  // The edge 甲 → 乙 leaves 甲's rim + 6 and stops 12 before 乙's rim.
  const Json& e = v["edges"][0];
  const double dx = (600 - c30 * 286) - 600, dy = (410 + 0.5 * 286 * 0.76) - (410 - 252 * 0.76);
  const double d = std::hypot(dx, dy);
  EXPECT_NEAR(e["x1"].get<double>(), 600 + 44 * dx / d, 1e-9);
  EXPECT_NEAR(e["y2"].get<double>(), 410 + 0.5 * 286 * 0.76 - 48 * dy / d, 1e-9);

  // A dragged node replaces its ring position, limited to the drawing.
  const Json dragged = view({{"manualPositions", {{y, {{"x", -100}, {"y", 400}}}}}});
  for (const auto& n : dragged["nodes"]) {
    if (n["id"] == y) {
      EXPECT_EQ(n["x"], 54);
      EXPECT_EQ(n["y"], 400);
    }
  }
}

}  // namespace
}  // namespace lk::testing
