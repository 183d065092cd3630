// Navigation and choice on the timeline: zoom buttons, the slider, the wheel, a finished drag, the
// minimap, the focus on key events or on the chosen era, and choosing an item, a cluster or a band.
// Every centre set here goes through the clamp, so the window never leaves the base range.
#include <algorithm>
#include <cmath>

#include "core/common/core_error.h"
#include "core/store/repository_support.h"
#include "core/time/timeline_view.h"

namespace lk::time {
namespace {

using store::detail::stringOf;
// Any zoom at or below kFitZoom is treated as fit-all. kMaxNotches caps the wheel notches handled
// in one action.
constexpr double kMaxZoom = 120;
constexpr double kFitZoom = 1.001;
constexpr int kMaxNotches = 60;

// A missing, non-numeric or non-finite member reads as 0. For example, a slider action with no
// value lands on zoom 1.
double number(const Json& action, const char* key) {
  const auto it = action.find(key);
  if (it == action.end() || !it->is_number()) return 0;
  const double v = it->get<double>();
  return std::isfinite(v) ? v : 0;
}

void fitAll(TimelineState& s) {
  s.zoom = 1;
  s.centre.reset();
}

void zoomTo(TimelineState& s, const YearRange& base, double zoom, double centre) {
  // Reaching fit zoom by any path resets the state to fit instead of clamping a centre.
  if (zoom <= kFitZoom) return fitAll(s);
  s.zoom = zoom;
  s.centre = clampCentre(base, centre, visibleSpan(base, zoom));
}

Json notice(const char* title, const char* text) { return {{"type", "info"}, {"title", title}, {"text", text}}; }

void focusOn(TimelineState& s, const YearRange& base, double a, double b) {
  // Zoom is the base span over the target span padded by 4, with the divisor floored at 0.18, then
  // held to 1..kMaxZoom. For example, a base of 1000 wide with a = 100 and b = 196 gives zoom 10
  // centred at 148.
  const double zoom = std::min(std::max(base.span() / std::max(b - a + 4, 0.18), 1.0), kMaxZoom);
  s.zoom = zoom;
  s.centre = clampCentre(base, (a + b) / 2, visibleSpan(base, zoom));
}

}  // namespace

Json applyTimelineAction(const TimelineSource& source, TimelineState& s, const Json& action) {
  if (!action.is_object()) throw CoreError(codes::invalidArgument, "An action must be an object.");
  const std::string type = stringOf(action, "type");
  const TimelineAxis axis = computeTimelineAxis(source, s);
  const YearRange& base = axis.base;
  const YearRange& visible = axis.visible;
  const double middle = (visible.min + visible.max) / 2;
  const double span = visible.span();
  if (type == "zoomIn") {
    zoomTo(s, base, std::min(s.zoom * 1.6, kMaxZoom), middle);
  } else if (type == "zoomOut") {
    // From zoom 1.5, zooming out gives 1.5 / 1.6 < 1, so it is held at 1, which is at or below
    // kFitZoom and so fits all.
    zoomTo(s, base, std::max(s.zoom / 1.6, 1.0), middle);
  } else if (type == "fit") {
    fitAll(s);
  } else if (type == "slider") {
    const double p = std::clamp(number(action, "value"), 0.0, 100.0);
    // The slider maps exponentially: 50 gives √120 ≈ 10.95 and 100 gives 120.
    zoomTo(s, base, p <= 0 ? 1 : std::exp(p / 100 * std::log(kMaxZoom)), middle);
  } else if (type == "stepBack" || type == "stepForward") {
    // Each step moves the centre by 42% of the visible span; at fit zoom nothing moves.
    if (s.zoom > kFitZoom) zoomTo(s, base, s.zoom, middle + (type == "stepBack" ? -0.42 : 0.42) * span);
  } else if (type == "wheel") {
    const bool ctrl = action.value("ctrl", Json(false)) == true;
    const bool shift = action.value("shift", Json(false)) == true;
    const double dx = number(action, "deltaX");
    const double dy = number(action, "deltaY");
    if (ctrl) {
      const double r = std::clamp(number(action, "ratio"), 0.0, 1.0);
      // The page merges the notches turned within one animation frame into one action; each notch is
      // still one zoom step around the same pointer.
      const int notches = static_cast<int>(std::clamp(std::floor(number(action, "repeat")), 1.0, double(kMaxNotches)));
      double min = visible.min, current = span;
      for (int n = 0; n < notches; ++n) {
        const double zoom = dy < 0 ? std::min(s.zoom * 1.22, kMaxZoom) : std::max(s.zoom / 1.22, 1.0);
        // Once a notch reaches fit, the window becomes the whole base, so any later notches anchor
        // against it.
        if (zoom <= kFitZoom) {
          fitAll(s);
          min = base.min;
          current = base.span();
          continue;
        }
        // The anchor is the axis point under the pointer at ratio r of the window, and the new
        // centre keeps it at the same ratio. For example, a window of 0..100 with r 0.25 gives
        // anchor 25; at a next span of 50, the centre is 25 + 0.25 × 50 = 37.5, giving 12.5..62.5.
        // min and current follow the clamped window for the next notch.
        const double anchor = min + current * r;
        const double next = visibleSpan(base, zoom);
        s.zoom = zoom;
        s.centre = clampCentre(base, anchor - (r - 0.5) * next, next);
        min = *s.centre - next / 2;
        current = next;
      }
    } else if (shift && s.zoom > kFitZoom) {
      // Shift pans, preferring deltaX; a delta of 240 moves one whole visible span.
      const double delta = dx != 0 ? dx : dy;
      zoomTo(s, base, s.zoom, middle + delta / 240 * span);
    }
  } else if (type == "dragEnd") {
    const double width = number(action, "width");
    // The offset over the width is a fraction of the span, so a positive offset moves the centre
    // toward smaller values.
    if (s.zoom > kFitZoom && width > 0) zoomTo(s, base, s.zoom, middle - number(action, "offset") / width * span);
  } else if (type == "minimap") {
    if (s.zoom > kFitZoom && span < base.span())
      zoomTo(s, base, s.zoom, base.min + std::clamp(number(action, "ratio"), 0.0, 1.0) * base.span());
  } else if (type == "focusKey") {
    // Bounds cover primary or highlighted items; with none, a notice is returned and the state is
    // left unchanged.
    double a = INFINITY, b = -INFINITY;
    for (const TimelineItem* item : axis.axisItems)
      if (item->importance == "primary" || item->highlighted) {
        a = std::min(a, item->startPosition);
        b = std::max(b, item->endPosition);
      }
    if (!std::isfinite(a)) return notice("暂无重点事件", "可以先在条目编辑页把关键记录标为一级事件或重点标记。");
    focusOn(s, base, a, b);
  } else if (type == "focusEra") {
    const TimelineEra* era = s.eraFilter == "all" ? nullptr : timeline::findEra(source, s.eraFilter);
    if (era == nullptr || !era->startDay || !era->endDay)
      return notice("未选择时代", "请先在“时代”筛选中选择一个具体时代。");
    const double a = static_cast<double>(timeline::axisPoint(source.regimes, *era->startDay).year);
    const double b = static_cast<double>(timeline::axisPoint(source.regimes, *era->endDay).year);
    // This is the same formula as focusOn, but with fabs, so an era whose end is before its start
    // still gets a positive span.
    const double zoom = std::min(std::max(base.span() / std::max(std::fabs(b - a) + 4, 0.18), 1.0), kMaxZoom);
    s.zoom = zoom;
    s.centre = clampCentre(base, (a + b) / 2, visibleSpan(base, zoom));
  } else if (type == "chooseItem") {
    s.selectedId = stringOf(action, "id");
    s.clusterId.clear();
    for (const TimelineItem* item : axis.axisItems)
      if (item->id == s.selectedId && s.zoom > kFitZoom) s.centre = clampCentre(base, item->middle(), span);
  } else if (type == "chooseCluster") {
    s.clusterId = stringOf(action, "id");
    s.selectedId = stringOf(action, "firstId");
    // A missing year reads as 0.
    if (s.zoom > kFitZoom) s.centre = clampCentre(base, number(action, "year"), span);
  } else if (type == "chooseBand") {
    const std::string id = stringOf(action, "id");
    // An unknown band id leaves the era filter as it was.
    if (timeline::findEra(source, id) != nullptr) s.eraFilter = id;
  } else {
    throw CoreError(codes::invalidArgument, "Unknown timeline action.");
  }
  // A null result means no notice.
  return Json();
}

}  // namespace lk::time
