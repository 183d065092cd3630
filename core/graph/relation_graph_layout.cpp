// The ring layout and edge geometry.
#include "core/graph/relation_graph_layout.h"

#include <algorithm>
#include <cmath>

namespace lk::graph {

std::vector<GraphPoint> ringLayout(const std::vector<int>& ringIndexes) {
  const std::size_t n = ringIndexes.size();
  const double cx = kDrawingWidth / 2, cy = kDrawingHeight / 2;
  // An empty list gives no points: the loop never runs, and `half` is at least 1, so nothing
  // divides by zero.
  if (n == 1) return {GraphPoint{cx, cy}};
  // For 10 nodes B is 330, S is max(28, 21) = 28 and H is 5, so node 0 with module position 0
  // (ring −1) sits at radius 302, and node 5 with the same position sits at 302 + 34 = 336, the
  // second half stepping out.
  const double base = n <= 8 ? 280 : n <= 18 ? 330 : n <= 36 ? 370 : 395;
  const double spread = std::min(72.0, std::max(28.0, 2.1 * static_cast<double>(n)));
  const std::size_t half = std::max<std::size_t>(1, (n + 1) / 2);
  std::vector<GraphPoint> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double angle = -M_PI / 2 + 2 * M_PI * static_cast<double>(i) / static_cast<double>(n);
    const int ring = ringIndexes[i] % 3 - 1;
    const double r = base + ring * spread + static_cast<double>(i / half) * 34;
    out.push_back({cx + std::cos(angle) * r, cy + std::sin(angle) * r * 0.76});
  }
  return out;
}

double nodeRadius(int degree) { return 34 + 2 * std::min(degree, 8); }

GraphPoint clampToDrawing(GraphPoint p) {
  return {std::clamp(p.x, kDragMargin, kDrawingWidth - kDragMargin), std::clamp(p.y, kDragMargin, kDrawingHeight - kDragMargin)};
}

EdgeLine edgeLine(GraphPoint from, double fromRadius, GraphPoint to, double toRadius) {
  const double dx = to.x - from.x, dy = to.y - from.y;
  double d = std::hypot(dx, dy);
  // Coincident points would divide by zero; with d at 1 the unit vector is zero, so both line ends
  // sit on the points themselves.
  if (d == 0) d = 1;
  const double ux = dx / d, uy = dy / d;
  EdgeLine l{};
  l.x1 = from.x + (fromRadius + 6) * ux;
  l.y1 = from.y + (fromRadius + 6) * uy;
  l.x2 = to.x - (toRadius + 12) * ux;
  l.y2 = to.y - (toRadius + 12) * uy;
  l.labelX = (l.x1 + l.x2) / 2;
  l.labelY = (l.y1 + l.y2) / 2;
  return l;
}

}  // namespace lk::graph
