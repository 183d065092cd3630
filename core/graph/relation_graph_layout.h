// The graph's drawing: a closed-formula ring in a 1200 × 820 space (stable across redraws and
// reloads), node sizes by degree, and the ends of an edge's line outside its two circles.
#pragma once

#include <vector>

#include "core/graph/relation_graph_query.h"

namespace lk::graph {

inline constexpr double kDrawingWidth = 1200;
inline constexpr double kDrawingHeight = 820;
// A dragged node keeps this far from the border.
inline constexpr double kDragMargin = 54;

// The position of each node, in node order; `ringIndexes` holds each node's module position (0 when
// its module is not found). One node sits at the centre; otherwise node i is at angle
// −π/2 + 2πi/N on a ring of radius B + ((m mod 3) − 1)·S + floor(i / H)·34, squashed to 0.76 vertically.
std::vector<GraphPoint> ringLayout(const std::vector<int>& ringIndexes);

// 34 + 2 × min(degree, 8).
double nodeRadius(int degree);

// A dragged position limited to 54 … 1146 across and 54 … 766 down.
GraphPoint clampToDrawing(GraphPoint p);

struct EdgeLine {
  double x1, y1, x2, y2, labelX, labelY;
};

// The line from the source's rim (radius + 6) to just before the target's rim (radius + 12), with the
// label at its midpoint. Two nodes at one point count as one unit apart.
EdgeLine edgeLine(GraphPoint from, double fromRadius, GraphPoint to, double toRadius);

}  // namespace lk::graph
