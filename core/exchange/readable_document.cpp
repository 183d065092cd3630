// The world dossier's generator: reads one world whole, once, and writes the page into one string.
#include "core/exchange/readable_document.h"

#include <unordered_map>

#include "core/common/core_error.h"
#include "core/exchange/readable_cards.h"
#include "core/exchange/readable_groups.h"
#include "core/exchange/readable_html.h"
#include "core/exchange/readable_order.h"
#include "core/exchange/readable_sections.h"
#include "core/exchange/readable_style.h"
#include "core/exchange/readable_timeline.h"
#include "core/store/database.h"
#include "core/store/repository_support.h"
#include "core/text/json_fast_parse.h"
#include "core/time/calendar_regime.h"
#include "core/time/month_name_resolver.h"
#include "core/time/temporal_index.h"
#include "core/worlds/module_visibility.h"

namespace lk::exchange {
namespace {

using store::detail::stringOf;

// The tag under which failures of the export are logged.
constexpr const char* kTag = "WorldExchangeService";

// Everything the page is written from, read once.
struct WorldRecords {
  // renderDocument keeps string_views into these records, so a WorldRecords must outlive the page
  // being written, as the const local in exportWorldReadableDocument does.
  Json world;
  std::vector<Json> modules, entries, relations, wikiEntries, maps, layers, features, holidays, eras, regimes,
      indexRows, treeNodes;
};

// Each vector holds that table's documents for this world, read once; the world record itself is
// moved in.
WorldRecords readWorld(store::Database& db, const std::string& worldId, Json world) {
  WorldRecords r;
  r.world = std::move(world);
  r.modules = store::detail::worldDocuments(db, "modules", worldId);
  r.entries = store::detail::worldDocuments(db, "entries", worldId);
  r.relations = store::detail::worldDocuments(db, "relations", worldId);
  r.wikiEntries = store::detail::worldDocuments(db, "wikiEntries", worldId);
  r.maps = store::detail::worldDocuments(db, "worldMaps", worldId);
  r.layers = store::detail::worldDocuments(db, "mapLayers", worldId);
  r.features = store::detail::worldDocuments(db, "mapFeatures", worldId);
  r.holidays = store::detail::worldDocuments(db, "calendarHolidays", worldId);
  r.eras = store::detail::worldDocuments(db, "eras", worldId);
  r.regimes = store::detail::worldDocuments(db, "calendarRegimes", worldId);
  r.indexRows = store::detail::worldDocuments(db, "temporalIndexes", worldId);
  r.treeNodes = store::detail::worldDocuments(db, "treeNodes", worldId);
  return r;
}

// The text is escaped but `cls` is written raw, so callers pass only literal class names.
void paragraph(std::string& out, const char* cls, std::string_view text) {
  out += "<p class=\"";
  out += cls;
  out += "\">";
  appendHtmlEscaped(out, text);
  out += "</p>\n";
}

// The rows arrive already ordered and are written as given; no rows still yields the heading plus
// an empty-state paragraph.
void renderTimeline(std::string& out, const std::vector<ReadableTimelineRow>& rows) {
  out += "<h2>时间线记录</h2>\n";
  if (rows.empty()) {
    out += "<p class=\"empty\">暂无可排序的时间线记录。</p>\n";
    return;
  }
  out += "<table>\n<thead><tr><th>时间</th><th>条目</th><th>模块</th><th>摘要</th></tr></thead>\n<tbody>\n";
  for (const auto& row : rows) {
    out += "<tr>";
    // Four cells in the header's column order, each escaped.
    for (const std::string_view text : {std::string_view(row.time), row.title, row.module, row.summary}) {
      out += "<td>";
      appendHtmlEscaped(out, text);
      out += "</td>";
    }
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n";
}

void renderModuleSection(std::string& out, const Json& module, const std::vector<const Json*>& entries,
                         const std::vector<const Json*>& treeNodes, const ReadableValueContext& context) {
  out += "<section class=\"module-section\">\n<h3>";
  appendHtmlEscaped(out, textView(module, "name"));
  // The count is all of the module's entries, across every group below.
  out += "<span class=\"meta\">" + std::to_string(entries.size()) + " 条</span></h3>\n";
  const std::string_view description = textView(module, "description");
  if (!description.empty()) paragraph(out, "desc", description);
  // A module without entries still gets its section, with an empty-state line.
  if (entries.empty()) {
    out += "<p class=\"empty\">暂无条目。</p>\n</section>\n";
    return;
  }
  const bool character = worlds::isCharacterModule(module);
  // Computed once per module and shared by every card of the section.
  const auto fields = fieldsForDocument(module);
  const std::vector<const Json*> ordered = sortEntriesForDocument(entries);
  // Groups come from this module's tree nodes; each holds its entries in the order the grouping
  // gives.
  for (const auto& group : buildReadableEntryGroups(stringOf(module, "id"), ordered, treeNodes)) {
    out += "<section class=\"category-section\">\n<h4 class=\"category-title\">";
    appendHtmlEscaped(out, group.title);
    out += "<span class=\"category-count\">" + std::to_string(group.entries.size()) + " 条</span></h4>\n";
    for (const Json* entry : group.entries) renderEntryCard(out, *entry, character, fields, context);
    out += "</section>\n";
  }
  out += "</section>\n";
}

std::string renderDocument(const WorldRecords& r, const std::string& exportedAt) {
  // Lookups built once for the whole page.
  TextIndex titles;
  // All three maps view strings inside r.entries; emplace keeps the first entry when ids repeat,
  // and entries without a string id share the key "".
  std::unordered_map<std::string_view, TimelineEntryFacts> timelineEntries;
  std::unordered_map<std::string_view, std::vector<const Json*>> entriesByModule;
  titles.reserve(r.entries.size());
  timelineEntries.reserve(r.entries.size());
  for (const Json& e : r.entries) {
    const std::string_view id = textView(e, "id");
    const std::string_view title = textView(e, "title");
    titles.emplace(id, title);
    timelineEntries.emplace(id, TimelineEntryFacts{title, textView(e, "summary")});
    // Entries whose moduleId matches no module id are never looked up below, so they appear in no
    // module section.
    entriesByModule[textView(e, "moduleId")].push_back(&e);
  }
  TextIndex moduleNames;
  std::vector<const Json*> modules;
  for (const Json& m : r.modules) {
    moduleNames.emplace(textView(m, "id"), textView(m, "name"));
    modules.push_back(&m);
  }
  std::vector<time::Regime> regimes;
  for (const Json& g : r.regimes)
    if (g.is_object()) regimes.push_back(time::readRegime(g, time::RegimeReading::Lenient));
  const time::MonthNameResolver months = time::createMonthNameResolver(regimes);
  const ReadableValueContext context{&titles, &months};
  // Each module's section looks only at the nodes scoped to it.
  std::unordered_map<std::string_view, std::vector<const Json*>> nodesByScope;
  // Grouped by scopeId alone; buildReadableEntryGroups then keeps only this module's entry-tree
  // nodes.
  for (const Json& n : r.treeNodes) nodesByScope[textView(n, "scopeId")].push_back(&n);

  const std::string name = stringOf(r.world, "name");
  std::string out;
  // Most of the page is the entries' own text; reserving for it spares the copies of growing.
  out.reserve(16384 + r.entries.size() * 1536 + r.relations.size() * 192 + r.indexRows.size() * 160);
  out += "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  appendHtmlEscaped(out, name);
  out += " - 世界观文档</title>\n<style>";
  out += readableDocumentStyle();
  out += "</style>\n</head>\n<body>\n<main>\n<h1>";
  appendHtmlEscaped(out, name);
  out += "</h1>\n";
  paragraph(out, "meta", "导出时间：" + exportedAt);
  const std::string description = stringOf(r.world, "description");
  if (!description.empty()) paragraph(out, "desc", description);
  const std::string genre = stringOf(r.world, "genre");
  if (!genre.empty()) paragraph(out, "meta", "类型：" + genre);
  // Tags are written only when the key exists; renderTagChips writes nothing for a missing or
  // empty list.
  if (const auto tags = r.world.find("tags"); tags != r.world.end()) renderTagChips(out, *tags);

  renderTimeline(out, buildReadableTimelineRows(r.indexRows, timelineEntries, moduleNames, regimes));

  out += "<h2>世界观条目</h2>\n";
  // A static empty list, so the reference handed on stays valid for modules with no entries or no
  // nodes.
  static const std::vector<const Json*> none;
  // Modules are visited in document order, so every module gets a section, even one without
  // entries.
  for (const Json* module : sortModulesForDocument(modules)) {
    const std::string_view id = textView(*module, "id");
    const auto own = entriesByModule.find(id);
    const auto nodes = nodesByScope.find(id);
    renderModuleSection(out, *module, own == entriesByModule.end() ? none : own->second,
                        nodes == nodesByScope.end() ? none : nodes->second, context);
  }

  // The remaining sections always follow the module sections, in this fixed order.
  renderEraSection(out, r.eras, months);
  renderHolidaySection(out, r.holidays);
  renderRelationSection(out, r.relations, titles);
  renderMapSection(out, r.maps, r.layers, r.features);
  renderWikiSection(out, r.wikiEntries);
  out += "</main>\n</body>\n</html>\n";
  return out;
}

}  // namespace

ReadableDocument exportWorldReadableDocument(store::Store& store, const std::string& worldId) {
  store::Database& db = store::detail::writable(store, "export readable document");
  // Any failure inside is logged under kTag with the world id before it propagates.
  return store::detail::logged(kTag, "Failed to export readable document of world " + worldId + ":", [&] {
    // The rebuild and every read share one transaction, so the page is written from a single state
    // of the world.
    return db.transaction([&] {
      auto world = db.table("worlds").get(worldId);
      if (!world || !world->is_object()) throw CoreError(codes::worldNotFound);
      // Must run before readWorld: the timeline is built from the temporalIndexes rows read there,
      // so reading first would show a stale index.
      time::temporalIndexStore::rebuildForWorld(db, worldId);
      const WorldRecords records = readWorld(db, worldId, std::move(*world));
      // The export time comes from the database clock and is written into the page unchanged.
      std::string html = renderDocument(records, db.now());
      // The file name comes from the world's name; an empty name falls back to "world" inside
      // sanitizeFileName.
      return ReadableDocument{htmlFileName(stringOf(records.world, "name")), std::move(html)};
    });
  });
}

}  // namespace lk::exchange
