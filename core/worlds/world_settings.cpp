// The world settings page's rules.
#include "core/worlds/world_settings.h"

#include "core/common/core_error.h"
#include "core/store/module_repository.h"
#include "core/store/references.h"
#include "core/store/repository_support.h"
#include "core/store/world_repository.h"
#include "core/text/js_string.h"
#include "core/worlds/feature_catalog.h"
#include "core/worlds/module_visibility.h"
#include "core/worlds/system_modules.h"
#include "core/worlds/world_library.h"

namespace lk::worlds {
namespace {

// Both JSON templates are served with this type; any other kind gets the Markdown type instead.
constexpr const char* kJsonMime = "application/json;charset=utf-8";
// The feature groups appear on the page in this order. A catalogue feature whose group is not
// listed here never appears, and a listed group with no features is left out.
constexpr const char* kGroupOrder[] = {"guide", "organize", "time", "view", "advanced", "lab"};

// Reads the world through the repository and throws WORLD_NOT_FOUND, with the id in the message,
// when there is none.
Json requireWorldRecord(store::Store& store, const std::string& worldId) {
  auto world = store::WorldRepository(store).getWorldById(worldId);
  if (!world) throw CoreError(codes::worldNotFound, "World \"" + worldId + "\" not found.");
  return std::move(*world);
}

// Splits at every comma, trims each piece and drops the empty ones; duplicates are kept. For
// example, "a, ,b," gives the pieces "a", " ", "b" and "", and the result is ["a", "b"]. Empty
// text gives no tags.
std::vector<std::string> splitTagsText(std::string_view text) {
  std::vector<std::string> tags;
  std::size_t start = 0;
  // The `<=` lets the piece after the last comma be read. When find returns npos, min turns it
  // into the text's size, and start then steps past the end, which ends the loop.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    std::string tag = text::jsTrim(text.substr(start, comma - start));
    if (!tag.empty()) tags.push_back(std::move(tag));
    start = comma + 1;
  }
  return tags;
}

// The reverse of splitTagsText, for the form. Tags ["a", "b"] give "a, b". Non-string tags are
// skipped, and a missing or non-array "tags" gives empty text.
std::string joinTags(const Json& world) {
  std::string out;
  if (const auto tags = world.find("tags"); tags != world.end() && tags->is_array()) {
    for (const auto& t : *tags) {
      if (!t.is_string()) continue;
      if (!out.empty()) out += ", ";
      out += t.get<std::string>();
    }
  }
  return out;
}

// Returns the first of the world's modules that isLawSystemModule accepts, or nothing when none
// does.
std::optional<Json> lawModuleOf(store::Store& store, const std::string& worldId) {
  for (auto& m : store::ModuleRepository(store).listByWorld(worldId)) {
    if (isLawSystemModule(m)) return std::move(m);
  }
  return std::nullopt;
}

// True only when "fields" is an array with at least one element.
bool hasFields(const Json& module) {
  const auto fields = module.find("fields");
  return fields != module.end() && fields->is_array() && !fields->empty();
}

Json entryTemplate() {
  return Json{
      {"version", "tidemark-import-v1"},
      {"type", "entries"},
      {"description",
       "把 items 里的示例改成自己的条目；title/name 必填，其余字段可按需删除。fieldValues 里的 key 需要和当前模块字段 key 对应。"},
      {"items", Json::array({Json{{"title", "雾港城"},
                                  {"summary", "建在常年海雾里的港口城市，北方商路的终点。"},
                                  {"notes", "城中每晚点起灯塔为归船引路。"},
                                  {"tags", Json::array({"港口", "城市", "商路"})},
                                  {"fieldValues", Json{{"alias", "灯塔之城"}, {"importance", "核心"}, {"status", "繁荣"}}}}})}};
}

Json timelineTemplate() {
  return Json{
      {"version", "tidemark-import-v1"},
      {"type", "timeline_events"},
      {"description",
       "适合批量导入事件。location 可留空；如果当前事件模块没有对应字段，导入预览会提示并跳过无法匹配的字段。"},
      {"items", Json::array({Json{{"title", "雾港开港"},
                                  {"summary", "雾港第一次向外来商船开放。"},
                                  {"notes", ""},
                                  {"tags", Json::array({"港口", "商路"})},
                                  {"fieldValues", Json{{"date", "王国历 312 年春"},
                                                       {"location", "雾港城"},
                                                       {"related_entries", Json::array({"雾港城", "海雾商会"})}}}},
                             Json{{"title", "北境商路中断"},
                                  {"summary", "一场长冬让北方商路断了整整一季。"},
                                  {"notes", ""},
                                  {"tags", Json::array({"商路"})},
                                  {"fieldValues", Json{{"date", "王国历 318 年冬"},
                                                       {"location", ""},
                                                       {"related_entries", Json::array({"北方商路"})}}}}})}};
}

// The shape is pretty-printed with a two-space indent inside a json code fence, so the guide shows
// the same keys as the downloadable templates.
std::string guideText() {
  const Json shape = {{"version", "tidemark-import-v1"},
                      {"type", "entries"},
                      {"description", "填写说明"},
                      {"items", Json::array({Json{{"title", "条目标题"},
                                                  {"summary", "一句话简介"},
                                                  {"notes", "详细备注"},
                                                  {"tags", Json::array({"标签一", "标签二"})},
                                                  {"fieldValues", Json{{"字段 key", "字段内容"}}}}})}};
  return "# 批量导入填写说明\n"
         "\n"
         "## 使用方式\n"
         "\n"
         "1. 在“功能与数据”里先选择要导入的目标模块。\n"
         "2. 下载条目 JSON 模板或事件 JSON 模板。\n"
         "3. 在外部编辑器里按模板整理内容，保存为 UTF-8 编码的 JSON 文件。\n"
         "4. 点击“选择 JSON 文件并预览”，选择整理好的文件。\n"
         "5. 导入前先检查预览里的识别数量、跳过数量和提示。\n"
         "\n"
         "## 基础结构\n"
         "\n"
         "```json\n" +
         text::jsonStringify(shape, 2) +
         "\n```\n"
         "\n"
         "## 注意\n"
         "\n"
         "- 标题可以写在 title、name 或 label 里。\n"
         "- tags 可以是列表，也可以是用逗号分隔的文字。\n"
         "- 与当前模块字段 key 不匹配的填写项会在预览里提示，导入时跳过。\n"
         "- 导入只会新增条目，不会覆盖或删除已有条目。\n"
         "- 事件的 location 可以留空。\n";
}

// One of entryImportModules, else MODULE_NOT_FOUND; WORLD_NOT_FOUND for a missing world.
Json requireImportModule(store::Store& store, const std::string& worldId, const std::string& moduleId) {
  // The world is read first, so a missing world reports WORLD_NOT_FOUND rather than
  // MODULE_NOT_FOUND.
  const Json world = requireWorldRecord(store, worldId);
  // A module that exists but is not in this list, because it is hidden by a switch or is a system
  // module without fields, is refused like an unknown id.
  for (auto& m : entryImportModules(world, store::ModuleRepository(store).listByWorld(worldId))) {
    if (text::textOf(m, "id") == moduleId) return std::move(m);
  }
  throw CoreError(codes::moduleNotFound, "Module \"" + moduleId + "\" cannot take entries in world \"" + worldId + "\".");
}

}  // namespace

Json saveWorldMeta(store::Store& store, const std::string& worldId, const WorldMetaInput& input) {
  // A blank name is refused before the tags are split or anything is written.
  if (text::isBlank(input.name)) throw CoreError("WORLD_NAME_REQUIRED", "先给这个世界写一个名字。");
  const std::vector<std::string> tags = splitTagsText(input.tagsText);
  // The bounds a world has at creation hold for its edits too.
  worldInputFromJson(Json{{"name", input.name}, {"description", input.description}, {"genre", input.genre}, {"tags", tags}});
  store::Database& db = store::detail::writable(store, "save world meta");
  // Any failure inside the write is passed through logged, which tags it "WorldSettings" and
  // prefixes the message with the world's id.
  return store::detail::logged("WorldSettings", "Failed to save the meta of world " + worldId + ":", [&] {
    return db.transaction([&] {
      auto table = db.table("worlds");
      // The record is read again inside the transaction, so the update starts from the stored
      // record rather than from an earlier read.
      auto world = table.get(worldId);
      if (!world) throw CoreError(codes::worldNotFound, "World \"" + worldId + "\" not found.");
      (*world)["name"] = text::jsTrim(input.name);
      (*world)["description"] = text::jsTrim(input.description);
      const std::string genre = text::jsTrim(input.genre);
      // An empty genre removes the key instead of storing "", so readers find the genre absent.
      if (genre.empty()) {
        world->erase("genre");
      } else {
        (*world)["genre"] = genre;
      }
      (*world)["tags"] = tags;
      (*world)["updatedAt"] = db.now();
      table.put(*world);
      return std::move(*world);
    });
  });
}

FeatureSwitch setFeatureEnabled(store::Store& store, const std::string& worldId, const std::string& key, bool enabled) {
  // The key is checked against the catalogue before the world is read, so an unknown key is
  // refused even for a missing world.
  if (findWorldFeature(key) == nullptr) throw CoreError(codes::invalidArgument, "No feature " + key + ".");
  Json world = requireWorldRecord(store, worldId);
  // When the switch already has the requested state, the world is returned as read, with changed
  // false. No transaction is opened and nothing is written.
  if (isWorldFeatureEnabled(world, key) == enabled) return FeatureSwitch{std::move(world), std::nullopt, false};
  store::Database& db = store::detail::writable(store, "set feature");
  return db.transaction([&] {
    FeatureSwitch out;
    out.changed = true;
    // Only switching "law" on touches modules. Switching it off leaves the law module and its
    // entries in place.
    if (key == "law" && enabled) {
      // This runs inside the same transaction as the settings write below, so a failure in either
      // leaves neither written.
      auto law = ensureLawSystemModule(store, worldId);
      if (law.created) out.createdModule = std::move(law.module);
    }
    // The settings start from the effective value of every key, and only the one key is then
    // overwritten.
    Json settings = resolveWorldFeatures(world);
    settings[key] = enabled;
    out.world = store::WorldRepository(store).updateWorldFeatureSettings(worldId, settings);
    return out;
  });
}

bool lawModuleHasEntries(store::Store& store, const std::string& worldId) {
  const auto law = lawModuleOf(store, worldId);
  store::Database* db = store.database();
  // No law module, or no database, counts as no entries.
  if (!law || db == nullptr) return false;
  return db->table("entries").count({{"worldId", worldId}, {"moduleId", text::textOf(*law, "id")}}) > 0;
}

std::vector<Json> entryImportModules(const Json& world, const std::vector<Json>& modules) {
  std::vector<Json> out;
  for (auto& m : filterVisibleModules(world, modules)) {
    // A system module is skipped only when its isSystem is exactly true and it has no fields. User
    // modules stay even without fields, and the visible order is kept.
    if (m.value("isSystem", false) == true && !hasFields(m)) continue;
    out.push_back(std::move(m));
  }
  return out;
}

Json worldSettingsView(store::Store& store, const std::string& worldId) {
  Json world = requireWorldRecord(store, worldId);
  const auto features = resolveWorldFeatures(world);
  Json groups = Json::array();
  for (const char* group : kGroupOrder) {
    Json rows = Json::array();
    std::string label;
    // The whole catalogue is scanned once per group. The group's label is taken from its first
    // feature.
    for (const auto& f : worldFeatureCatalog()) {
      if (f.group != group) continue;
      if (label.empty()) label = f.groupLabel;
      // A key missing from the resolved settings shows as enabled.
      rows.push_back(Json{{"key", f.key}, {"label", f.label}, {"description", f.description}, {"enabled", features.value(f.key, true)}});
    }
    if (!rows.empty()) groups.push_back(Json{{"group", group}, {"label", label}, {"features", std::move(rows)}});
  }
  Json modules = Json::array();
  for (const auto& m : entryImportModules(world, store::ModuleRepository(store).listByWorld(worldId))) {
    modules.push_back(Json{{"id", text::textOf(m, "id")}, {"name", text::textOf(m, "name")}});
  }
  Json meta = {{"name", text::textOf(world, "name")},
               {"description", text::textOf(world, "description")},
               {"genre", text::textOf(world, "genre")},
               {"tagsText", joinTags(world)}};
  const bool lawEntries = lawModuleHasEntries(store, worldId);
  return Json{{"world", std::move(world)},
              {"meta", std::move(meta)},
              {"featureGroups", std::move(groups)},
              {"importModules", std::move(modules)},
              {"lawModuleHasEntries", lawEntries}};
}

namespace {

// The preview of a file already read, for a module already checked.
exchange::EntryImportPreview previewFor(store::Store& store, const std::string& worldId, const Json& module,
                                        const std::string& fileName, Json file) {
  std::vector<std::string> titles;
  if (store::Database* db = store.database()) {
    // The title is extracted as an SQL value. An entry without a title gives NULL and is skipped
    // below. Without a database the title list stays empty.
    auto s = db->connection().prepare("SELECT doc ->> '$.title' FROM entries WHERE worldId = ?1 AND moduleId = ?2");
    s.bind(1, worldId);
    s.bind(2, text::textOf(module, "id"));
    while (s.step()) {
      if (!s.isNull(0)) titles.emplace_back(s.text(0));
    }
  }
  auto preview = exchange::buildEntryImportPreview(fileName, exchange::extractEntryImportCandidates(std::move(file)), module, titles);
  // A file in which no item has a title is refused instead of giving an empty preview.
  if (preview.entries.empty()) throw CoreError(exchange::kEntryImportEmpty, "No item of the file has a title.");
  return preview;
}

}  // namespace

exchange::EntryImportPreview previewEntryImportFile(store::Store& store, const std::string& worldId,
                                                    const std::string& moduleId, const std::string& fileName,
                                                    std::string_view bytes) {
  // The module is checked before the file is read: a refused module costs no parse.
  const Json module = requireImportModule(store, worldId, moduleId);
  return previewFor(store, worldId, module, fileName, exchange::readEntryImportFile(bytes));
}

exchange::EntryImportPreview previewEntryImportJson(store::Store& store, const std::string& worldId,
                                                    const std::string& moduleId, const std::string& fileName, Json file) {
  return previewFor(store, worldId, requireImportModule(store, worldId, moduleId), fileName, std::move(file));
}

// The kind must match exactly. Any other text, empty included, gets the guide.
ImportTemplate importTemplate(std::string_view kind) {
  if (kind == "entry") return {"tidemark-entry-import-template.json", kJsonMime, text::jsonStringify(entryTemplate(), 2)};
  if (kind == "timeline") {
    return {"tidemark-timeline-event-import-template.json", kJsonMime, text::jsonStringify(timelineTemplate(), 2)};
  }
  return {"tidemark-import-guide.md", "text/markdown;charset=utf-8", guideText()};
}

}  // namespace lk::worlds
