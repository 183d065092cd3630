// The current result of the entry list as an HTML document.
#include "core/worlds/entry_result_export.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "core/common/core_error.h"
#include "core/common/log.h"
#include "core/maps/map_svg_export.h"
#include "core/store/repository_support.h"
#include "core/store/tree_node_order.h"
#include "core/text/collation.h"
#include "core/text/file_name.h"
#include "core/text/js_string.h"
#include "core/worlds/entry_list_result.h"
#include "core/worlds/field_value_text.h"

namespace lk::worlds {
namespace {

using store::detail::stringOf;
namespace tree = store::tree;

// Title of the folder group that comes last in each module and holds that module's entries that
// sit in no folder of its tree: they have no entry node there, or their first entry node's parent
// is not a folder.
constexpr const char* kUncategorized = "未归类";
// Used in a folder path for any folder whose trimmed title is empty.
constexpr const char* kUntitledFolder = "未命名分类";

// One module's displayed rows, together with the order and name that moduleGroups sorts the
// modules by.
struct ModuleGroup {
  std::string id;
  // This pointer refers into r.moduleById, so it is only valid while the EntryListResult is alive.
  const Json* module = nullptr;  // null for a module that is gone
  // The module's numeric sortOrder when it has one. Otherwise it is (index in visibleModules + 1)
  // * 1000, and a module missing from visibleModules uses that list's size as its index.
  double order = 0;
  std::string name;
  std::vector<const EntryListRow*> rows;
};

// title is either the folder's path such as "A / B" or kUncategorized.
struct FolderGroup {
  std::string title;
  std::vector<const EntryListRow*> rows;
};

// Entries: sort position (missing last), title, newest edit, id.
bool entryLess(const EntryListRow* a, const EntryListRow* b) {
  // A row that has a sortOrder sorts before a row without one. For two rows without one, this line
  // and the next both fall through to the title comparison.
  if (a->sortOrder.has_value() != b->sortOrder.has_value()) return a->sortOrder.has_value();
  if (a->sortOrder && *a->sortOrder != *b->sortOrder) return *a->sortOrder < *b->sortOrder;
  if (a->titleKey != b->titleKey) return a->titleKey < b->titleKey;
  // Among equal titles the row with the larger updatedAt comes first.
  if (a->updatedAt != b->updatedAt) return a->updatedAt > b->updatedAt;
  return a->id < b->id;
}

// Groups the displayed rows by moduleId. Keying a std::map on the id gives the buckets a fixed id
// order before the final sort, which orders modules by order, then by Chinese collation of the
// name, then by id.
std::vector<ModuleGroup> moduleGroups(const EntryListResult& r) {
  std::map<std::string, ModuleGroup> byId;
  for (const EntryListRow* row : r.displayed) {
    auto& g = byId[row->moduleId];
    g.id = row->moduleId;
    g.rows.push_back(row);
  }
  std::vector<ModuleGroup> out;
  for (auto& [id, g] : byId) {
    const auto m = r.moduleById.find(id);
    g.module = m != r.moduleById.end() ? m->second : nullptr;
    g.name = g.module ? stringOf(*g.module, "name") : "未知模块";
    // The loop has no break, so when an id appears twice in visibleModules the last index wins.
    // For example, with three visible modules, a module at index 1 that has no sortOrder gets
    // 2000, and an unlisted module gets 4000.
    std::size_t position = r.visibleModules.size();
    for (std::size_t i = 0; i < r.visibleModules.size(); ++i) {
      if (stringOf(r.visibleModules[i], "id") == id) position = i;
    }
    const Json sortOrder = g.module ? g.module->value("sortOrder", Json()) : Json();
    g.order = sortOrder.is_number() ? sortOrder.get<double>() : static_cast<double>(position + 1) * 1000;
    // Rows are sorted within their module here, so folderGroups receives them already in entryLess
    // order. That order is what loose rows keep.
    std::sort(g.rows.begin(), g.rows.end(), entryLess);
    out.push_back(std::move(g));
  }
  std::sort(out.begin(), out.end(), [](const ModuleGroup& a, const ModuleGroup& b) {
    if (a.order != b.order) return a.order < b.order;
    if (const int c = text::compareZh(a.name, b.name); c != 0) return c < 0;
    return a.id < b.id;
  });
  return out;
}

// The module's entries by the folder of their first entry node, folders depth first, "未归类" last.
std::vector<FolderGroup> folderGroups(store::Database& db, const std::string& worldId, const ModuleGroup& m) {
  // All tree nodes of this module's tree in this world. They are sorted into tree record order so
  // that each node's index can serve as its rank.
  auto nodes = db.table("treeNodes").where({{"worldId", worldId}, {"treeType", tree::kModuleTree}, {"scopeId", m.id}});
  std::sort(nodes.begin(), nodes.end(), tree::treeRecordLess);
  // These pointers point into nodes, which this function never changes after sorting. For a
  // duplicate folder id, emplace keeps the first record.
  std::unordered_map<std::string, const Json*> folders;
  std::vector<const Json*> folderOrder;  // tree record order
  for (const auto& n : nodes) {
    if (!tree::isFolder(n)) continue;
    folders.emplace(stringOf(n, "id"), &n);
    folderOrder.push_back(&n);
  }
  // Entry id -> (rank of its first entry node, folder id).
  std::unordered_map<std::string, std::pair<std::size_t, std::string>> placed;
  // Each entry is placed by its first entry node in record order, and later nodes for the same
  // refId are ignored. When that node's parent is not a folder of this tree, the folder id is
  // empty and the entry becomes loose.
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (!tree::isEntryNode(nodes[i])) continue;
    const std::string entryId = stringOf(nodes[i], "refId");
    if (entryId.empty() || placed.count(entryId)) continue;
    const std::string parent = tree::parentOf(nodes[i]);
    placed.emplace(entryId, std::make_pair(i, folders.count(parent) ? parent : std::string()));
  }

  std::unordered_map<std::string, std::vector<const Json*>> children;
  std::vector<const Json*> roots;
  // A folder whose parent is another known folder becomes that folder's child. A folder whose
  // parent is itself, missing, or not a folder becomes a root.
  for (const Json* f : folderOrder) {
    const std::string parent = tree::parentOf(*f);
    if (folders.count(parent) && parent != stringOf(*f, "id")) {
      children[parent].push_back(f);
    } else {
      roots.push_back(f);
    }
  }
  std::vector<std::string> walk;
  std::unordered_set<std::string> seen;
  // Both roots and children are pushed in reverse, so the pops give a depth-first preorder in
  // record order. seen stops a folder from being walked twice.
  std::vector<const Json*> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    const Json* f = stack.back();
    stack.pop_back();
    const std::string id = stringOf(*f, "id");
    if (!seen.insert(id).second) continue;
    walk.push_back(id);
    const auto& below = children[id];
    for (auto it = below.rbegin(); it != below.rend(); ++it) stack.push_back(*it);
  }
  // Folders only reachable through a cycle of parents follow in tree record order.
  for (const Json* f : folderOrder) {
    if (seen.insert(stringOf(*f, "id")).second) walk.push_back(stringOf(*f, "id"));
  }

  // Walks up from the folder, collecting titles until it reaches a non-folder or a folder already
  // visited, then joins them root first. For example, C under an untitled B under A gives "A /
  // 未命名分类 / C".
  const auto pathOf = [&](const std::string& folderId) {
    std::vector<std::string> titles;
    std::unordered_set<std::string> visited;
    for (std::string at = folderId; folders.count(at) && visited.insert(at).second;
         at = tree::parentOf(*folders.at(at))) {
      const std::string title = text::jsTrim(stringOf(*folders.at(at), "title"));
      titles.push_back(title.empty() ? kUntitledFolder : title);
    }
    std::string path;
    for (auto it = titles.rbegin(); it != titles.rend(); ++it) path += (path.empty() ? "" : " / ") + *it;
    return path;
  };

  // Each row is paired with the rank of its first entry node, so rows inside a folder follow tree
  // position rather than entryLess order.
  std::unordered_map<std::string, std::vector<std::pair<std::size_t, const EntryListRow*>>> inFolder;
  std::vector<const EntryListRow*> loose;
  for (const EntryListRow* row : m.rows) {
    const auto p = placed.find(row->id);
    if (p == placed.end() || p->second.second.empty()) {
      loose.push_back(row);
    } else {
      inFolder[p->second.second].emplace_back(p->second.first, row);
    }
  }
  std::vector<FolderGroup> out;
  // Groups follow the depth-first walk, and only folders that directly hold displayed rows produce
  // a group. A nested folder still shows its full path even when its ancestors hold nothing.
  for (const auto& id : walk) {
    auto it = inFolder.find(id);
    if (it == inFolder.end()) continue;
    std::stable_sort(it->second.begin(), it->second.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    FolderGroup g{pathOf(id), {}};
    for (const auto& [rank, row] : it->second) g.rows.push_back(row);
    out.push_back(std::move(g));
  }
  if (!loose.empty()) out.push_back({kUncategorized, std::move(loose)});
  return out;
}

// The stored documents of the displayed entries, by id.
std::unordered_map<std::string, Json> entryDocuments(store::Database& db, const EntryListResult& r) {
  // Reads every entry of the world with a single statement and keeps the displayed ones. A
  // document that fails to parse or is not an object is left out, and its row is then written with
  // an empty object.
  std::unordered_set<std::string> wanted;
  for (const EntryListRow* row : r.displayed) wanted.insert(row->id);
  std::unordered_map<std::string, Json> out;
  auto s = db.connection().prepare("SELECT id, doc FROM entries WHERE worldId = ?1");
  s.bind(1, r.corrected.worldId);
  while (s.step()) {
    const std::string id(s.text(0));
    if (!wanted.count(id)) continue;
    if (auto doc = text::parseJson(s.text(1)); doc && doc->is_object()) out.emplace(id, std::move(*doc));
  }
  return out;
}

// The same five characters need escaping in HTML text and attributes as in XML.
std::string escape(std::string_view t) { return maps::escapeXml(std::string(t)); }

// Accumulates HTML in one string. text and element escape their content, while raw, tag and cls
// are appended exactly as given.
class Document {
 public:
  void raw(std::string_view html) { out_ += html; }
  void text(std::string_view t) { out_ += escape(t); }
  void element(const char* tag, const char* cls, std::string_view t) {
    out_ += "<";
    out_ += tag;
    if (cls) out_ += std::string(" class=\"") + cls + "\"";
    out_ += ">" + escape(t) + "</" + tag + ">";
  }
  // Moves the buffer out. Each Document in this file is taken exactly once.
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

// The inline stylesheet for the head. Its class names match the cls arguments passed to element
// and written in raw markup below.
constexpr const char* kStyle =
    "body{font-family:system-ui,'PingFang SC','Microsoft YaHei',sans-serif;margin:32px auto;max-width:960px;"
    "padding:0 16px;color:#2b2b2b;line-height:1.6}h1{margin-bottom:4px}.meta{color:#666;margin:2px 0}"
    ".chips{margin:12px 0}.chip{display:inline-block;border:1px solid #ccc;border-radius:12px;padding:0 10px;"
    "margin:0 6px 6px 0;font-size:13px}.note{color:#666;font-size:13px}section.module{margin-top:28px}"
    "section.folder{margin:12px 0 12px 12px}.count{color:#888;font-size:13px;margin-left:8px}"
    "article{border:1px solid #e3e3e3;border-radius:8px;padding:12px 16px;margin:10px 0}"
    "article h4{margin:0}.module-name{color:#888;font-size:13px;margin:0}.tags span{margin-right:8px;color:#4a6a8a}"
    "dl{display:grid;grid-template-columns:max-content 1fr;gap:4px 12px}dt{color:#666}dd{margin:0}"
    ".notes{white-space:pre-wrap;color:#444}";

// Writes one article: the title (or "未命名条目"), the module name, the summary, the tags, field
// label/value pairs in the module's field order, and the notes. A module that is gone contributes
// no pairs.
void writeEntry(Document& d, const EntryListRow& row, const Json& doc, const ModuleGroup& m, const FieldValueText& how) {
  d.raw("<article>");
  d.element("h4", nullptr, row.title.empty() ? "未命名条目" : row.title);
  d.element("p", "module-name", m.name);
  if (!row.summary.empty()) d.element("p", "summary", row.summary);
  if (!row.tags.empty()) {
    d.raw("<p class=\"tags\">");
    // Each tag must be a JSON string. get throws on anything else, and exportEntryResult reports
    // that as ENTRY_LIST_LOAD_FAILED.
    for (const auto& t : row.tags) d.element("span", nullptr, "# " + t.get<std::string>());
    d.raw("</p>");
  }
  const Json empty = Json::object();
  const auto values = doc.find("fieldValues");
  const Json& fieldValues = values != doc.end() && values->is_object() ? *values : empty;
  // The pairs are collected separately so that the <dl> is written only when at least one field
  // has non-empty formatted text.
  Document list;
  if (m.module) {
    for (const Json* field : entry_list_detail::fieldsInOrder(*m.module)) {
      const auto v = fieldValues.find(stringOf(*field, "key"));
      if (v == fieldValues.end()) continue;
      const std::string shown = formatFieldValue(*field, *v, how);
      if (shown.empty()) continue;
      list.element("dt", nullptr, stringOf(*field, "label"));
      list.element("dd", nullptr, shown);
    }
  }
  if (const std::string pairs = list.take(); !pairs.empty()) d.raw("<dl>" + pairs + "</dl>");
  const std::string notes = stringOf(doc, "notes");
  if (!notes.empty()) d.element("p", "notes", notes);
  d.raw("</article>");
}

std::string documentOf(store::Store& store, const EntryListResult& r, const std::string& title) {
  store::Database& db = *store.database();
  const EntryListQuery& q = r.corrected;
  // Maps entry ids to pointers at the row titles in r. Through how.entryTitle, formatFieldValue
  // can then show the title of a referenced entry that is among these rows, and it gets nullopt
  // for any other entry.
  std::unordered_map<std::string, const std::string*> titles;
  if (r.rows) {
    for (const auto& m : r.rows->byModule) {
      for (const EntryListRow* row : m.rows) titles.emplace(row->id, &row->title);
    }
  }
  FieldValueText how;
  how.fallback = kResultDocumentFallback;
  how.entryTitle = [&](const std::string& id) -> std::optional<std::string> {
    const auto it = titles.find(id);
    if (it == titles.end()) return std::nullopt;
    return *it->second;
  };
  // All documents are fetched once, before any markup is written.
  const auto docs = entryDocuments(db, r);
  const Json none = Json::object();

  Document d;
  d.raw("<!doctype html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>");
  d.text(title);
  d.raw(std::string("</title><style>") + kStyle + "</style></head><body>");
  d.element("h1", nullptr, title);
  d.element("p", "meta", "导出时间：" + store.clock().now());
  d.element("p", "meta", "当前结果：" + std::to_string(r.displayed.size()) + " 条");
  d.raw("<div class=\"chips\">");
  std::string moduleName;
  if (!q.moduleId.empty()) {
    const auto m = r.moduleById.find(q.moduleId);
    // A query module that is not found in moduleById produces an empty name after "模块：".
    moduleName = m != r.moduleById.end() ? stringOf(*m->second, "name") : "";
  }
  d.element("span", "chip", q.moduleId.empty() ? std::string("模块：全部") : "模块：" + moduleName);
  if (!q.q.empty()) d.element("span", "chip", "关键词：" + q.q);
  if (!q.tag.empty()) d.element("span", "chip", "标签：" + q.tag);
  // The folder chip is shown only when a folder is queried and the result carries a tree.
  if (!q.treeFolderId.empty() && r.tree) d.element("span", "chip", "分类：" + r.tree->folderTitle(q.treeFolderId));
  d.raw("</div>");
  d.element("p", "note",
            "普通条目会按模块和分类目录整理；未放入分类目录的条目会归入“未归类”。时间线页面中的记录仍以时间顺序为主，"
            "不会被这里的分类整理打乱。");
  for (const auto& m : moduleGroups(r)) {
    d.raw("<section class=\"module\"><h2>");
    d.text(m.name);
    d.element("span", "count", std::to_string(m.rows.size()) + " 条");
    d.raw("</h2>");
    // folderGroups runs one treeNodes query per module group.
    for (const auto& f : folderGroups(db, q.worldId, m)) {
      d.raw("<section class=\"folder\"><h3>");
      d.text(f.title);
      d.element("span", "count", std::to_string(f.rows.size()) + " 条");
      d.raw("</h3>");
      for (const EntryListRow* row : f.rows) {
        const auto doc = docs.find(row->id);
        // Rows without a stored document get the empty object, so only the row's own title,
        // summary and tags appear.
        writeEntry(d, *row, doc != docs.end() ? doc->second : none, m, how);
      }
      d.raw("</section>");
    }
    d.raw("</section>");
  }
  d.raw("</body></html>\n");
  return d.take();
}

}  // namespace

Json exportEntryResult(store::Store& store, const EntryListQuery& query) {
  try {
    const auto r = runEntryList(store, query);
    // A query that displays no entries returns JSON null rather than an empty document.
    if (r->displayed.empty()) return nullptr;
    const EntryListQuery& q = r->corrected;
    const std::string worldName = text::jsTrim(stringOf(r->world, "name"));
    std::string title = worldName.empty() ? "当前世界" : worldName;
    // For example, world "X" with module "Y" gives "X-Y-条目结果". An active module id that is not
    // found gives "X--条目结果".
    if (!q.moduleId.empty()) {
      const auto m = r->moduleById.find(q.moduleId);
      title += "-" + (m != r->moduleById.end() ? stringOf(*m->second, "name") : std::string());
    }
    title += "-条目结果";
    return Json{{"fileName", text::sanitizeFileName(title) + ".html"},
                {"html", documentOf(store, *r, title)},
                {"count", r->displayed.size()}};
  } catch (const CoreError& e) {
    // These three codes pass through unchanged. Any other CoreError, and any std::exception, is
    // logged and rethrown as ENTRY_LIST_LOAD_FAILED with the same message.
    if (e.code() == codes::worldNotFound || e.code() == codes::invalidArgument || e.code() == codes::dbUnavailable) throw;
    log::warn("EntryList", std::string("Failed to export the entry list: ") + e.what());
    throw CoreError("ENTRY_LIST_LOAD_FAILED", e.what());
  } catch (const std::exception& e) {
    log::warn("EntryList", std::string("Failed to export the entry list: ") + e.what());
    throw CoreError("ENTRY_LIST_LOAD_FAILED", e.what());
  }
}

}  // namespace lk::worlds
