// The world overview.
#include "core/worlds/dashboard.h"

#include "core/common/core_error.h"
#include "core/common/log.h"
#include "core/store/module_repository.h"
#include "core/store/repository_support.h"
#include "core/worlds/age_text.h"
#include "core/worlds/feature_catalog.h"
#include "core/worlds/sample_world.h"
#include "core/worlds/visit_history.h"
#include "core/worlds/workspace_digest.h"

namespace lk::worlds {
namespace {

// At most six non-empty modules appear in the snapshot.
constexpr std::size_t kSnapshotModules = 6;
// At most three of each module's most recently updated entries.
constexpr int kSnapshotEntries = 3;
// Limit passed to compactText for the summary shown on each snapshot entry.
constexpr std::size_t kSnapshotSummary = 56;

// Returns the first summary with that tone in the summaries' order, or null when none has it.
const Json* firstOfTone(const Json& summaries, const char* tone) {
  for (const auto& s : summaries) {
    if (s["tone"] == tone) return &s;
  }
  return nullptr;
}

// The description key is only set when one is given.
Json step(const char* key, const char* title, const char* action, std::string to, const char* description = nullptr) {
  Json s = {{"key", key}, {"title", title}};
  if (description != nullptr) s["description"] = description;
  s["actionLabel"] = action;
  s["to"] = std::move(to);
  return s;
}

// The first matching rule wins, in this order: no entries; the first character module has fewer
// than 2 entries; the first location module is empty; at least 2 entries, no relations and
// relations enabled; the first event module is empty; any relation with consistency enabled; else
// outcomes. Example: 3 entries, a character module with 2, a location module with 1, no relations,
// relations on gives "relation".
Json recommendation(const std::string& worldId, const Json& world, const Json& derived) {
  const std::string base = "/world/" + worldId;
  const auto newEntry = [&](const Json& summary) {
    return base + "/entries/new?moduleId=" + encodeUriComponent(summary["id"].get<std::string>());
  };
  const std::int64_t entries = derived["entryCount"].get<std::int64_t>();
  const std::int64_t relations = derived["relationCount"].get<std::int64_t>();
  const Json& summaries = derived["moduleSummaries"];
  if (entries == 0) {
    return step("first-role", "创建第一位角色", "开始创建", base + "/first-role",
                "只填名字、身份和一句备注，先完成第一项真实设定。");
  }
  // Only the first module of the tone is checked; other modules of the same tone are ignored.
  if (const Json* m = firstOfTone(summaries, "character"); m && (*m)["entryCount"].get<std::int64_t>() < 2) {
    return step("character", "再添加一位人物", "创建人物", newEntry(*m));
  }
  if (const Json* m = firstOfTone(summaries, "location"); m && (*m)["entryCount"].get<std::int64_t>() == 0) {
    return step("location", "补一个重要地点", "创建地点", newEntry(*m));
  }
  if (entries >= 2 && relations == 0 && isWorldFeatureEnabled(world, "relations")) {
    return step("relation", "建立第一条关系", "打开关系", base + "/relations");
  }
  if (const Json* m = firstOfTone(summaries, "event"); m && (*m)["entryCount"].get<std::int64_t>() == 0) {
    return step("event", "记录一个关键事件", "创建事件", newEntry(*m));
  }
  if (relations >= 1 && isWorldFeatureEnabled(world, "consistency")) {
    return step("consistency", "检查世界是否连贯", "开始检查", base + "/consistency");
  }
  return step("outcomes", "把现有资料变成成果", "打开世界成果", base + "/outcomes");
}

// Counts relations where the entry is the source, or the target but not also the source, so a
// self-relation counts once. `IS NOT` also counts a row with a null source that targets the entry.
std::int64_t relationsTouching(store::Database& db, const std::string& entryId) {
  auto s = db.connection().prepare(
      "SELECT count(*) FROM relations WHERE fromEntryId = ?1 OR (toEntryId = ?1 AND fromEntryId IS NOT ?1)");
  s.bind(1, entryId);
  // No result row gives 0.
  return s.step() ? s.integer(0) : 0;
}

Json snapshotEntry(store::Database& db, const Json& entry) {
  using store::detail::stringOf;
  // The summary falls back to the notes, then to a fixed placeholder when both compact to empty.
  std::string summary = compactText(stringOf(entry, "summary"), kSnapshotSummary);
  if (summary.empty()) summary = compactText(stringOf(entry, "notes"), kSnapshotSummary);
  if (summary.empty()) summary = "暂无摘要";
  Json tags = Json::array();
  if (const auto t = entry.find("tags"); t != entry.end() && t->is_array()) {
    for (const auto& tag : *t) {
      // Keeps at most two tags; non-string tags are skipped and do not count toward the two.
      if (tags.size() == 2) break;
      if (tag.is_string()) tags.push_back(tag);
    }
  }
  const std::string id = stringOf(entry, "id");
  return Json{{"id", id},
              {"title", stringOf(entry, "title")},
              {"summary", summary},
              {"tags", std::move(tags)},
              {"relationCount", relationsTouching(db, id)}};
}

// Goes through the modules in the summaries' order, skipping empty ones. Each included module
// costs one query plus one relation count per listed entry.
Json snapshot(store::Database& db, const std::string& worldId, const Json& summaries) {
  Json out = Json::array();
  for (const auto& m : summaries) {
    if (out.size() == kSnapshotModules) break;
    if (m["entryCount"].get<std::int64_t>() == 0) continue;
    auto s = db.connection().prepare(
        "SELECT doc FROM entries WHERE worldId = ?1 AND moduleId = ?2 ORDER BY updatedAt DESC, id LIMIT ?3");
    s.bind(1, worldId).bind(2, m["id"].get<std::string>()).bind(3, kSnapshotEntries);
    Json entries = Json::array();
    while (s.step()) entries.push_back(Json::parse(s.text(0)));
    Json rows = Json::array();
    for (const auto& e : entries) rows.push_back(snapshotEntry(db, e));
    out.push_back(Json{{"moduleId", m["id"]},
                       {"name", m["name"]},
                       {"tone", m["tone"]},
                       {"entryCount", m["entryCount"]},
                       {"entries", std::move(rows)}});
  }
  return out;
}

}  // namespace

// Percent-encodes each byte outside the same unreserved set as JavaScript's encodeURIComponent, in
// uppercase hex. A space becomes %20, and "é", UTF-8 bytes C3 A9, becomes %C3%A9.
std::string encodeUriComponent(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos;
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High nibble first, then the low nibble below.
      out += hex[c >> 4];
      out += hex[c & 0xF];
    }
  }
  return out;
}

Json dashboardView(store::Store& store, const std::string& worldId) {
  try {
    store::Database* db = store.database();
    // A missing database is reported as WORLD_NOT_FOUND as well.
    std::optional<Json> found = db ? db->table("worlds").get(worldId) : std::nullopt;
    if (!found) throw CoreError("WORLD_NOT_FOUND", "World " + worldId + " not found.");
    const Json& world = *found;
    const auto modules = store::ModuleRepository(store).listByWorld(worldId);
    const auto heads = loadEntryHeads(*db, worldId);
    const std::int64_t relationCount = db->table("relations").count({{"worldId", worldId}});
    // The derived digest supplies entryCount, stats and moduleSummaries, which the header,
    // recommendation and snapshot read below.
    const Json derived = workspaceDerived(world, modules, heads, relationCount, store.clock().now());

    std::string header = std::to_string(derived["entryCount"].get<std::int64_t>()) + " 项设定";
    // The relation count is shown only when the world has the relations feature enabled.
    if (isWorldFeatureEnabled(world, "relations")) header += " · " + std::to_string(relationCount) + " 条关系";

    Json resume = nullptr;
    const std::string route = store::detail::stringOf(world, "lastVisitedRoute");
    const std::string resumeUrl = getResumeUrl(world);
    // Resume is offered only when a route was recorded and it does not just lead back to the
    // world's root page.
    if (!route.empty() && resumeUrl != "/world/" + worldId) {
      resume = Json{{"url", resumeUrl}, {"label", getLocationLabel(route)}};
    }

    return Json{{"worldId", worldId},
                {"worldName", store::detail::stringOf(world, "name")},
                {"isSample", isSampleWorld(world)},
                {"header", header},
                {"stats", derived["stats"]},
                {"resume", std::move(resume)},
                {"recommendation", recommendation(worldId, world, derived)},
                {"snapshot", snapshot(*db, worldId, derived["moduleSummaries"])}};
  } catch (const CoreError& e) {
    // WORLD_NOT_FOUND passes through as is; other core errors are logged and re-raised as
    // WORKSPACE_LOAD_FAILED carrying their message.
    if (e.code() == "WORLD_NOT_FOUND") throw;
    log::warn("WorldDashboard", "Failed to load the overview of world " + worldId + ": " + e.what());
    throw CoreError("WORKSPACE_LOAD_FAILED", e.what());
  } catch (const std::exception& e) {
    log::warn("WorldDashboard", "Failed to load the overview of world " + worldId + ": " + e.what());
    throw CoreError("WORKSPACE_LOAD_FAILED", e.what());
  }
}

}  // namespace lk::worlds
