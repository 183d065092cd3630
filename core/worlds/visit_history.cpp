// The visit history of worlds.
#include "core/worlds/visit_history.h"

#include <vector>

#include "core/common/log.h"
#include "core/store/repository_support.h"
#include "core/store/world_repository.h"
#include "core/text/js_string.h"

namespace lk::worlds {
namespace {

// Splits at each slash after an optional leading one: "/world/a/" gives "world", "a", "", and ""
// gives one empty segment.
std::vector<std::string_view> segments(std::string_view path) {
  std::vector<std::string_view> out;
  std::size_t start = path.empty() || path.front() != '/' ? 0 : 1;
  while (true) {
    const std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) {
      out.push_back(path.substr(start));
      return out;
    }
    out.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// decodeURIComponent: nothing for a broken escape or bytes that are not UTF-8.
std::optional<std::string> decodeComponent(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // A '%' needs two hex digits after it, so a trailing "%4" or a "%zz" makes the whole component
    // undecodable.
    if (i + 2 >= s.size()) return std::nullopt;
    const int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  // After unescaping, the bytes must form UTF-8. A U+FFFD result counts as malformed unless it
  // came from the three bytes EF BF BD.
  for (std::size_t i = 0; i < out.size();) {
    const std::size_t start = i;
    const char32_t c = text::decodeUtf8(out, i);
    if (c == 0xFFFD && !(i - start == 3 && out.compare(start, 3, "\xEF\xBF\xBD") == 0)) return std::nullopt;
  }
  return out;
}

bool endsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

struct LabelRule {
  std::vector<std::string_view> pattern;  // "*" stands for one non-empty segment
  const char* label;
};

// The path ends in "/" + the pattern's segments joined by "/", as /\/entries\/[^/]+$/ would test.
bool endsWithPattern(std::string_view path, const std::vector<std::string_view>& pattern) {
  // Peels one "/segment" per pattern element from the end. "/world/w/entries/e9" matches
  // {"entries","*"}, but "/world/w/entries/" does not, because "*" needs a non-empty segment.
  for (auto it = pattern.rbegin(); it != pattern.rend(); ++it) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return false;
    const std::string_view have = path.substr(slash + 1);
    if (*it == "*" ? have.empty() : have != *it) return false;
    path = path.substr(0, slash);
  }
  return true;
}

}  // namespace

std::string_view routePath(std::string_view url) {
  if (const auto scheme = url.find("://"); scheme != std::string_view::npos) {
    const auto slash = url.find('/', scheme + 3);
    url = slash == std::string_view::npos ? std::string_view("/") : url.substr(slash);
  }
  const auto end = url.find_first_of("?#");
  return end == std::string_view::npos ? url : url.substr(0, end);
}

std::optional<std::string> parseWorldIdFromPath(std::string_view url) {
  const auto segs = segments(routePath(url));
  // The id is the second segment, percent-decoded; a failed decode gives no world. The path must
  // also start with a slash.
  if (segs.size() < 2 || segs[0] != "world" || segs[1].empty()) return std::nullopt;
  if (routePath(url).empty() || routePath(url).front() != '/') return std::nullopt;
  return decodeComponent(segs[1]);
}

bool isSafeResumeRoute(std::string_view url) {
  const std::string_view path = routePath(url);
  if (path.empty() || path.front() != '/') return false;
  const auto segs = segments(path);
  if (segs.size() < 3 || segs[0] != "world" || segs[1].empty()) return false;
  // Something must follow "/world/{id}/".
  if (path.size() <= 7 + segs[1].size() + 1) return false;
  return !endsWith(path, "/entries/new") && !endsWith(path, "/modules/new") && !endsWith(path, "/modules/new/schema");
}

std::string getResumeUrl(const Json& world) {
  const std::string id = world.is_object() ? store::detail::stringOf(world, "id") : std::string();
  if (id.empty()) return "/app";
  const std::string route = store::detail::stringOf(world, "lastVisitedRoute");
  // The optional equals id only when the route decoded to exactly that id. A route of another
  // world, or one failing either check, falls back to the world root.
  if (!route.empty() && parseWorldIdFromPath(route) == id && isSafeResumeRoute(route)) return route;
  return "/world/" + id;
}

std::string getLocationLabel(std::string_view route) {
  if (route.empty()) return "世界概览";
  // Rules are tried in order and the first match wins. A route matching none, such as "/world/w",
  // gets 世界工作区.
  static const std::vector<LabelRule> rules = {
      {{"map", "*", "edit"}, "世界地图编辑"}, {{"entries", "*"}, "设定编辑"},     {{"modules", "*", "schema"}, "设定卡编辑"},
      {{"outcomes"}, "世界成果"},             {{"relations"}, "人物与设定关系"}, {{"timeline"}, "时间线"},
      {{"map"}, "世界地图"},                  {{"writing"}, "写作辅助"},         {{"consistency"}, "设定检查"},
      {{"ecology"}, "角色生态沙盒"},          {{"entries"}, "设定资料"},         {{"modules"}, "分类与模板"},
      {{"materials"}, "资料整理台"},          {{"collections"}, "资料分组"},     {{"statistics"}, "世界统计"},
      {{"annotations"}, "创作批注"},          {{"calendar"}, "历法"},            {{"settings"}, "功能与数据"},
      {{"first-role"}, "第一位角色"},
  };
  const std::string_view path = routePath(route);
  for (const auto& rule : rules) {
    if (endsWithPattern(path, rule.pattern)) return rule.label;
  }
  return "世界工作区";
}

bool recordVisit(store::Store& store, std::string_view url) {
  const auto id = parseWorldIdFromPath(url);
  // Routes that fail either check return false without touching the store.
  if (!id || !isSafeResumeRoute(url)) return false;
  try {
    // A write failure is logged and reported as false rather than thrown.
    return store::WorldRepository(store).updateWorldVisit(*id, std::string(url), store.clock().now());
  } catch (const std::exception& e) {
    log::warn("WorldVisitHistoryService", std::string("Failed to remember last route: ") + e.what());
    return false;
  }
}

}  // namespace lk::worlds
