// The timeline page's state as the core reads it: the eleven preferences, filters, zoom and selection.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/common/core_error.h"
#include "core/common/input_bounds.h"
#include "core/time/timeline_view.h"

namespace lk::time {
namespace {

// These bounds are used below. Texts and lists past their bound are rejected, while numbers are
// clamped.
constexpr std::size_t kMaxSearchLength = 200;
constexpr std::size_t kMaxSelectedModules = 500;
constexpr int kMaxListLimit = 200;
constexpr int kMaxListOffset = 1000000;

// The first allowed value is the fallback. A missing or non-string value, or one not in the list,
// gets it: viewMode "timeline" reads as "river".
std::string oneOf(const Json& state, const char* key, std::initializer_list<const char*> allowed) {
  const auto it = state.find(key);
  const char* fallback = *allowed.begin();
  if (it == state.end() || !it->is_string()) return fallback;
  const std::string value = it->get<std::string>();
  for (const char* a : allowed)
    if (value == a) return value;
  return fallback;
}

// Accepts a JSON boolean or the strings "true" and "false". Anything else, such as 1, gives the
// fallback.
bool flag(const Json& state, const char* key, bool fallback) {
  const auto it = state.find(key);
  if (it == state.end()) return fallback;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_string()) {
    if (*it == "true") return true;
    if (*it == "false") return false;
  }
  return fallback;
}

// A missing or non-string value reads as empty. A string longer than max goes through
// requireTextWithin, which rejects it rather than shortening it.
std::string boundedText(const Json& state, const char* key, std::size_t max) {
  const auto it = state.find(key);
  if (it == state.end() || !it->is_string()) return {};
  std::string value = it->get<std::string>();
  requireTextWithin(value, max, key);
  return value;
}

// NaN and infinities are treated like a missing value, so the caller's value_or default applies.
std::optional<double> finite(const Json& state, const char* key) {
  const auto it = state.find(key);
  if (it == state.end() || !it->is_number()) return std::nullopt;
  const double v = it->get<double>();
  return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

}  // namespace

TimelineState readTimelineState(const Json& json) {
  // A static empty object lets a non-object input read every field as its default.
  static const Json empty = Json::object();
  const Json& s = json.is_object() ? json : empty;
  TimelineState state;
  state.viewMode = oneOf(s, "viewMode", {"river", "compare", "chronicle", "cards"});
  state.direction = oneOf(s, "direction", {"asc", "desc"});
  state.laneMode = oneOf(s, "laneMode", {"auto", "module", "timeType"});
  state.compareMode = oneOf(s, "compareMode", {"module", "tone", "relatedEntry", "era"});
  state.importanceFilter = oneOf(s, "importanceFilter", {"all", "none", "primary", "secondary", "tertiary"});
  state.highlightOnly = flag(s, "highlightOnly", false);
  state.moduleDisplayMode = oneOf(s, "moduleDisplayMode", {"auto", "manual"});
  // The list's length is checked before its elements. Non-string elements are skipped, and each
  // string is bounded.
  if (const auto it = s.find("selectedModuleIds"); it != s.end() && it->is_array()) {
    requireCountWithin(it->size(), kMaxSelectedModules, "selectedModuleIds");
    for (const Json& id : *it)
      if (id.is_string()) {
        requireTextWithin(id.get<std::string>(), kMaxLabelLength, "selectedModuleIds");
        state.selectedModuleIds.push_back(id.get<std::string>());
      }
  }
  state.displayCount = oneOf(s, "displayCount", {"auto", "1", "2", "3", "4"});
  state.showHolidays = flag(s, "showHolidays", true);
  state.showEraBands = flag(s, "showEraBands", true);
  state.search = boundedText(s, "search", kMaxSearchLength);
  state.eraFilter = boundedText(s, "eraFilter", kMaxLabelLength);
  // An empty or missing era filter means no era filter.
  if (state.eraFilter.empty()) state.eraFilter = "all";
  state.selectedId = boundedText(s, "selectedId", kMaxLabelLength * 2);
  state.clusterId = boundedText(s, "clusterId", kMaxLabelLength);
  // Zoom is kept within 1 to 120: missing gives 1, and 500 gives 120.
  state.zoom = std::clamp(finite(s, "zoom").value_or(1), 1.0, 120.0);
  state.centre = finite(s, "centre");
  // Clamped first, then truncated by the cast, so 12.7 gives 12. A missing limit gives 60.
  state.listOffset = static_cast<int>(std::clamp(finite(s, "listOffset").value_or(0), 0.0, double(kMaxListOffset)));
  state.listLimit = static_cast<int>(std::clamp(finite(s, "listLimit").value_or(60), 1.0, double(kMaxListLimit)));
  return state;
}

// Writes every field back, with centre as null when absent, so readTimelineState reads the result
// as the same state.
Json timelineStateJson(const TimelineState& s) {
  Json modules = Json::array();
  for (const auto& id : s.selectedModuleIds) modules.push_back(id);
  Json out = {{"viewMode", s.viewMode},
              {"direction", s.direction},
              {"laneMode", s.laneMode},
              {"compareMode", s.compareMode},
              {"importanceFilter", s.importanceFilter},
              {"highlightOnly", s.highlightOnly},
              {"moduleDisplayMode", s.moduleDisplayMode},
              {"selectedModuleIds", modules},
              {"displayCount", s.displayCount},
              {"showHolidays", s.showHolidays},
              {"showEraBands", s.showEraBands},
              {"search", s.search},
              {"eraFilter", s.eraFilter},
              {"selectedId", s.selectedId},
              {"clusterId", s.clusterId},
              {"zoom", s.zoom},
              {"centre", s.centre ? Json(*s.centre) : Json()},
              {"listOffset", s.listOffset},
              {"listLimit", s.listLimit}};
  return out;
}

}  // namespace lk::time
