// The sample world.
#include "core/worlds/sample_world.h"

#include <map>
#include <vector>

#include "core/common/core_error.h"
#include "core/common/log.h"
#include "core/store/entry_repository.h"
#include "core/store/module_repository.h"
#include "core/store/repository_support.h"
#include "core/worlds/world_library.h"

namespace lk::worlds {
namespace {

// One built-in entry. Its role picks the target module through moduleForRole. Its fields become
// the entry's fieldValues, keyed by field key. Its title is also the key that sampleRelations uses
// to find it.
struct SampleEntry {
  const char* role;  // character, faction, location or event
  const char* title;
  const char* summary;
  std::vector<std::pair<const char*, const char*>> fields;
  std::vector<const char*> tags;
};

// Built once, on first use, as a function-local static. It holds nine entries: three characters,
// two factions, two locations and two events. The titles are distinct, because addContent keys
// created ids by title.
const std::vector<SampleEntry>& sampleEntries() {
  static const std::vector<SampleEntry> entries = {
      {"character", "林雾", "失去航路记忆的年轻领航员。",
       {{"identity", "远航者学徒"}, {"profile", "希望找回失踪导师留下的航路记录，也是目前唯一能听见旧航标回声的人。"}},
       {"主角", "远航者"}},
      {"character", "伊瑟拉", "负责调查航标失灵事件的议会记录官。",
       {{"identity", "议会记录官"}, {"profile", "做事严谨，公开立场偏向议会，私下怀疑城邦正在隐瞒旧时代事故。"}},
       {"调查者", "议会"}},
      {"character", "灰羽", "在云海边境活动的情报贩子。",
       {{"identity", "灰港信使"}, {"profile", "掌握失踪航船的最后一段行程，但只愿意用等价秘密交换。"}},
       {"情报", "灰港"}},
      {"faction", "穹顶议会", "管理浮空城邦航路、能源与对外秩序的最高机构。", {{"factionType", "议会"}}, {"权力中心"}},
      {"faction", "远航者公会", "负责探索云海航路、维护航标并救援失事船只。", {{"factionType", "商会"}}, {"航路", "探索"}},
      {"location", "白塔城", "围绕中央浮石建成的城邦核心，也是议会与主航港所在地。",
       {{"regionType", "城市"}, {"climate", "高空寒风、昼夜温差大，城市依靠风幕维持稳定。"}},
       {"首都", "浮空城"}},
      {"location", "灰港", "位于云海下层的自由港，聚集走私者、旧船和未经登记的航路。",
       {{"regionType", "港口"}, {"climate", "终年被低云笼罩，能见度很低。"}},
       {"边境", "自由港"}},
      {"event", "第七码头失踪案", "一艘登记为返航的勘探船在靠港前从航标记录中消失。",
       {{"timeText", "新历 327 年霜月 12 日"}}, {"主线事件", "失踪"}},
      {"event", "旧航标再次鸣响", "停用七十年的旧航标在失踪案当夜短暂恢复，并只向林雾发出信号。",
       {{"timeText", "新历 327 年霜月 13 日"}}, {"伏笔", "航标"}},
  };
  return entries;
}

// One built-in relation. from and to are titles from sampleEntries, which are resolved to entry
// ids after the entries have been created.
struct SampleRelation {
  const char* from;
  const char* to;
  const char* type;
  const char* category;
  const char* note;
};

const std::vector<SampleRelation>& sampleRelations() {
  static const std::vector<SampleRelation> relations = {
      {"林雾", "远航者公会", "隶属于", "faction", "仍处于学徒期"},
      {"伊瑟拉", "穹顶议会", "任职于", "faction", "负责航路档案与事故调查"},
      {"灰羽", "灰港", "活动于", "location", "经常往返云海下层"},
      {"林雾", "伊瑟拉", "共同调查", "character", "因第七码头失踪案暂时合作"},
      {"第七码头失踪案", "旧航标再次鸣响", "引发", "general", "两个事件相隔一夜"},
      {"第七码头失踪案", "白塔城", "发生于", "location", "失踪地点靠近白塔城主航港"},
  };
  return relations;
}

// Name patterns used when no module carries the role's tone.
const std::map<std::string, std::vector<std::string>>& rolePatterns() {
  // Keys are the four roles. addContent walks them in the map's sorted key order, and
  // moduleForRole calls at() on this map, which throws for any other role.
  static const std::map<std::string, std::vector<std::string>> patterns = {
      {"character", {"人物", "角色"}}, {"location", {"地点", "区域"}}, {"faction", {"势力", "组织"}}, {"event", {"事件"}}};
  return patterns;
}

// Two passes. A colorTone match anywhere in the list beats any name match. Within a pass, the
// first module in list order wins. For example, a module named "人物志" with tone "rule" loses to a
// later module whose tone is "character".
std::optional<std::string> moduleForRole(const std::vector<Json>& modules, const std::string& role) {
  for (const auto& m : modules) {
    if (store::detail::stringOf(m, "colorTone") == role) return store::detail::stringOf(m, "id");
  }
  for (const auto& m : modules) {
    const std::string name = store::detail::stringOf(m, "name");
    for (const auto& p : rolePatterns().at(role)) {
      if (name.find(p) != std::string::npos) return store::detail::stringOf(m, "id");
    }
  }
  return std::nullopt;
}

// Only string elements are compared. A missing or non-array "tags" gives false.
bool hasTag(const Json& world, const char* tag) {
  const auto tags = world.find("tags");
  if (tags == world.end() || !tags->is_array()) return false;
  for (const auto& t : *tags) {
    if (t.is_string() && t.get_ref<const std::string&>() == tag) return true;
  }
  return false;
}

// Matches a stored sample either by its source pair or by the exact sample name together with the
// sample tag. A world that carries only the tag is not taken as the stored sample here, unlike
// isSampleWorld.
bool isStoredSample(const Json& world) {
  const bool bySource = store::detail::stringOf(world, "sourceType") == "sample" &&
                        store::detail::stringOf(world, "sourceId") == kSampleSourceId;
  return bySource || (store::detail::stringOf(world, "name") == kSampleName && hasTag(world, kSampleTag));
}

// Runs inside the caller's transaction on the world just created. All four roles are resolved
// before anything is written. Entries are written first, then relations between them, and all
// records share one timestamp.
void addContent(store::Store& store, store::Database& db, const std::string& worldId) {
  const auto modules = store::ModuleRepository(store).listByWorld(worldId);
  std::map<std::string, std::string> moduleByRole;
  for (const auto& [role, patterns] : rolePatterns()) {
    const auto id = moduleForRole(modules, role);
    // Because this check comes before any write, an early return leaves the world with no partial
    // content.
    if (!id) return;  // a world without one of the four kinds gets no content
    moduleByRole[role] = *id;
  }
  const std::string now = db.now();
  store::EntryRepository entries(store);
  std::map<std::string, std::string> entryByTitle;
  for (const auto& e : sampleEntries()) {
    Json fieldValues = Json::object();
    for (const auto& [key, value] : e.fields) fieldValues[key] = value;
    Json entry = {{"id", db.newId("entry")},      {"worldId", worldId}, {"moduleId", moduleByRole.at(e.role)},
                  {"title", e.title},             {"summary", e.summary}, {"notes", ""},
                  {"tags", e.tags},               {"fieldValues", std::move(fieldValues)},
                  {"createdAt", now},             {"updatedAt", now}};
    // The id is taken from what create returns, so relations point at the stored entry.
    entryByTitle[e.title] = entries.create(std::move(entry))["id"].get<std::string>();
  }
  auto relations = db.table("relations");
  for (const auto& r : sampleRelations()) {
    const auto from = entryByTitle.find(r.from), to = entryByTitle.find(r.to);
    // An end whose title was not created is skipped. With the fixed lists, every title exists, so
    // all six relations are added.
    if (from == entryByTitle.end() || to == entryByTitle.end()) continue;
    relations.add(Json{{"id", db.newId("relation")}, {"worldId", worldId},          {"fromEntryId", from->second},
                       {"toEntryId", to->second},    {"relationType", r.type},      {"relationTypeCategory", r.category},
                       {"note", r.note},             {"createdAt", now}});
  }
}

}  // namespace

// A non-object gives false. Unlike isStoredSample, the tag alone is enough, whatever the name or
// source.
bool isSampleWorld(const Json& world) {
  if (!world.is_object()) return false;
  return (store::detail::stringOf(world, "sourceType") == "sample" &&
          store::detail::stringOf(world, "sourceId") == kSampleSourceId) ||
         hasTag(world, kSampleTag);
}

SampleWorld getOrCreateSample(store::Store& store) {
  try {
    // Obtained inside the try, so a failure to get a writable database is also reported as
    // SAMPLE_CREATE_FAILED.
    store::Database& db = store::detail::writable(store, "create world");
    return db.transaction([&] {
      // Read inside the write transaction, straight from the table: a read that fails must fail the
      // call rather than look like an empty library and make a second sample.
      for (const auto& w : db.table("worlds").all()) {
        // The first stored match is returned with created false, and nothing is written.
        if (isStoredSample(w)) return SampleWorld{store::detail::stringOf(w, "id"), false};
      }
      WorldInput input;
      input.name = kSampleName;
      input.description = "浮空城邦依靠古代航路维系秩序，但一场失踪案正在动摇议会与远航者之间的关系。";
      input.genre = "奇幻冒险";
      input.tags = {kSampleTag, "浮空城邦", "群像", "悬疑"};
      input.sourceType = "sample";
      input.sourceId = kSampleSourceId;
      // The world is created through the same db handle and transaction, so addContent, which
      // lists modules by world id, sees the modules created with it.
      const std::string id = WorldLibrary(store).createWorldIn(db, input)["id"].get<std::string>();
      addContent(store, db, id);
      return SampleWorld{id, true};
    });
  } catch (const std::exception& e) {
    log::warn("WorldLibrary", std::string("getOrCreate sample failed: ") + e.what());
    throw CoreError("SAMPLE_CREATE_FAILED", e.what());
  }
}

}  // namespace lk::worlds
