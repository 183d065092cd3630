// The annotation review board.
#include "core/worlds/annotation_board.h"

#include <unordered_map>

#include "core/common/core_error.h"
#include "core/common/input_bounds.h"
#include "core/store/annotation_repository.h"
#include "core/store/module_repository.h"
#include "core/store/repository_support.h"
#include "core/text/js_string.h"

namespace lk::worlds {
namespace {

using store::detail::stringOf;

// The six annotation kinds with their page labels, in the order the board lists them. Both the
// label lookup and the kind filter scan this table, so a pair added here becomes labelled and
// filterable at once.
constexpr std::pair<const char*, const char*> kKindLabels[] = {
    {"note", "备注"}, {"todo", "待补充"}, {"confirm", "待确认"}, {"idea", "灵感"}, {"revision", "修改建议"}, {"source", "设定依据"},
};

// Annotations of these three types carry an entry id as targetId. Every other type is described
// without any store lookup.
bool isEntryTarget(const std::string& type) { return type == "entry" || type == "field" || type == "career"; }

// What the board shows about an annotation's target. fieldLabel is set only for field annotations
// and is emitted as null otherwise.
struct Target {
  std::string title, line, locate;
  std::optional<std::string> fieldLabel;
};

// Finds the object in the module's "fields" array whose key matches and returns its non-empty
// label. Without a module (entry missing or module gone), without a match, or with a blank label,
// it falls through to the fallback below.
std::string fieldLabelOf(const Json* module, const std::string& key) {
  if (module != nullptr) {
    const auto fields = module->find("fields");
    if (fields != module->end() && fields->is_array()) {
      for (const auto& f : *fields) {
        if (f.is_object() && stringOf(f, "key") == key) {
          const std::string label = stringOf(f, "label");
          if (!label.empty()) return label;
        }
      }
    }
  }
  // Example: key "age" with no matching field gives "age"; an empty key gives the fixed
  // placeholder.
  return key.empty() ? "未知填写项" : key;
}

}  // namespace

// A linear scan of the six pairs. An unknown or empty kind gets the same label as "note".
std::string annotationKindLabel(const std::string& kind) {
  for (const auto& [value, label] : kKindLabels) {
    if (kind == value) return label;
  }
  return "备注";
}

Json annotationBoard(store::Store& store, const std::string& worldId, const std::string& status,
                     const std::string& kind, const std::string& query) {
  // The query bound is checked before any store access, so an oversized query fails with
  // INVALID_ARGUMENT even for a missing world.
  requireTextWithin(query, kMaxLabelLength, "A search");
  store::Database* db = store.database();
  if (db == nullptr || !db->table("worlds").get(worldId)) {
    throw CoreError("WORLD_NOT_FOUND", "World " + worldId + " not found.");
  }
  // The comparison is exact and case-sensitive: "", "OPEN" or "closed" all become "open".
  const std::string shownStatus = status == "resolved" || status == "all" ? status : "open";
  std::string shownKind = "all";
  for (const auto& [value, label] : kKindLabels) {
    if (kind == value) shownKind = value;
  }
  // Modules are keyed by id so that each annotation's module lookup is a single hash find.
  std::unordered_map<std::string, Json> modules;
  for (auto& m : store::ModuleRepository(store).listByWorld(worldId)) {
    const std::string id = stringOf(m, "id");
    modules.emplace(id, std::move(m));
  }
  auto entries = db->table("entries");
  // The cache memoises misses too (as nullopt), so many annotations on one entry read it once. A
  // reference into the map stays valid across later inserts because unordered_map never moves its
  // elements.
  std::unordered_map<std::string, std::optional<Json>> entryCache;
  const auto entryOf = [&](const std::string& id) -> const std::optional<Json>& {
    auto it = entryCache.find(id);
    if (it == entryCache.end()) {
      auto e = entries.get(id);
      // An entry found under another world counts as missing, so its annotation gets the
      // unknown-entry title and no module line.
      if (e && stringOf(*e, "worldId") != worldId) e.reset();
      it = entryCache.emplace(id, std::move(e)).first;
    }
    return it->second;
  };
  const std::string base = "/world/" + worldId;
  const auto describe = [&](const Json& a) {
    const std::string type = stringOf(a, "targetType");
    Target t;
    if (isEntryTarget(type)) {
      const std::string targetId = stringOf(a, "targetId");
      const auto& e = entryOf(targetId);
      const Json* module = nullptr;
      if (e) {
        const auto m = modules.find(stringOf(*e, "moduleId"));
        if (m != modules.end()) module = &m->second;
      }
      const std::string title = e ? stringOf(*e, "title") : "";
      t.title = title.empty() ? "未知条目" : title;
      const std::string what = type == "field" ? "字段批注" : type == "career" ? "职业与身份批注" : "条目批注";
      const std::string moduleName = module ? stringOf(*module, "name") : "";
      // Example: module name "人物" on a field annotation gives "人物 · 字段批注"; with no module only the
      // type label remains.
      t.line = moduleName.empty() ? what : moduleName + " · " + what;
      if (type == "field") t.fieldLabel = fieldLabelOf(module, stringOf(a, "fieldKey"));
      t.locate = base + "/entries/" + targetId;
    } else {
      // Any type other than relation or timeline, unknown ones included, is treated as a map
      // annotation.
      t.title = type == "relation" ? "关系记录" : type == "timeline" ? "时间线记录" : "地图标注";
      t.line = "后续扩展批注目标";
      t.locate = base + (type == "relation" ? "/relations" : type == "timeline" ? "/timeline" : "/map");
    }
    return t;
  };

  const std::string needle = text::toLower(text::jsTrim(query));
  std::int64_t open = 0, resolved = 0;
  Json items = Json::array();
  for (const auto& a : store::AnnotationRepository(store).listByWorld(worldId)) {
    const std::string st = stringOf(a, "status");
    const bool isOpen = st == store::annotation::kOpen;
    (isOpen ? open : resolved) += 1;
    if ((shownStatus == "open" && !isOpen) || (shownStatus == "resolved" && isOpen)) continue;
    const std::string k = stringOf(a, "kind");
    if (shownKind != "all" && k != shownKind) continue;
    // describe runs only after the status and kind filters pass, so filtered-out annotations cause
    // no entry reads.
    const Target t = describe(a);
    const std::string kindLabel = annotationKindLabel(k);
    const std::string content = stringOf(a, "content");
    if (!needle.empty()) {
      const auto has = [&](const std::string& s) { return text::toLower(s).find(needle) != std::string::npos; };
      // Each text is lower-cased per annotation, and a match in any one of the five keeps the
      // item.
      if (!has(content) && !has(t.title) && !has(t.line) && !(t.fieldLabel && has(*t.fieldLabel)) && !has(kindLabel)) continue;
    }
    items.push_back({{"id", stringOf(a, "id")},
                     {"kind", k},
                     {"kindLabel", kindLabel},
                     {"status", st},
                     {"statusLabel", isOpen ? "未处理" : "已完成"},
                     {"content", content},
                     {"targetType", stringOf(a, "targetType")},
                     {"targetId", stringOf(a, "targetId")},
                     {"targetTitle", t.title},
                     {"targetLine", t.line},
                     {"fieldLabel", t.fieldLabel ? Json(*t.fieldLabel) : Json()},
                     {"locate", t.locate},
                     {"createdAt", stringOf(a, "createdAt")},
                     {"updatedAt", stringOf(a, "updatedAt")}});
  }
  Json kinds = Json::array();
  // The kinds list always holds all six kinds, whatever filter is active.
  for (const auto& [value, label] : kKindLabels) kinds.push_back({{"value", value}, {"label", label}});
  return Json{{"counts", {{"open", open}, {"resolved", resolved}, {"all", open + resolved}}},
              {"status", shownStatus},
              {"kind", shownKind},
              {"kinds", std::move(kinds)},
              {"items", std::move(items)}};
}

}  // namespace lk::worlds
