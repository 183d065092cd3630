// The workspace's global search.
#include "core/shell/workspace_search.h"

#include <algorithm>
#include <map>

#include "core/text/collation.h"
#include "core/text/js_number.h"
#include "core/text/js_string.h"

namespace lk::shell {
namespace {

// These are per-group caps. Together they add to 16, which exceeds kMaxResults, so the final merge
// trims from the end of the tag group first.
constexpr std::size_t kMaxEntries = 6;
constexpr std::size_t kMaxModules = 4;
constexpr std::size_t kMaxTags = 6;
constexpr std::size_t kMaxResults = 12;

// A missing or non-string value gives an empty string, so callers never need their own presence
// checks.
std::string str(const Json& record, const char* key) {
  const auto it = record.find(key);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A missing or non-numeric value gives 0, so a module without a sortOrder sorts as 0.
double num(const Json& record, const char* key) {
  const auto it = record.find(key);
  return it != record.end() && it->is_number() ? it->get<double>() : 0.0;
}

bool contains(const std::string& haystack, const std::string& needle) { return haystack.find(needle) != std::string::npos; }
bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// Tags that are not strings are dropped silently.
std::vector<std::string> tagsOf(const Json& entry) {
  std::vector<std::string> out;
  const auto it = entry.find("tags");
  if (it == entry.end() || !it->is_array()) return out;
  for (const auto& t : *it) {
    if (t.is_string()) out.push_back(t.get<std::string>());
  }
  return out;
}

// Joining with single spaces lets one contains test cover all the parts at once.
std::string join(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) {
    if (!out.empty()) out += ' ';
    out += p;
  }
  return out;
}

// 100 equal, 80 prefix, 60 contained, else `otherwise`.
int nameScore(const std::string& lowerName, const std::string& keyword, int otherwise) {
  if (lowerName == keyword) return 100;
  if (startsWith(lowerName, keyword)) return 80;
  if (contains(lowerName, keyword)) return 60;
  return otherwise;
}

std::vector<SearchResult> searchEntries(const std::string& keyword, const std::vector<Json>& modules,
                                        const std::vector<Json>& entries) {
  // Maps module ids to names for the meta line; if an id appears twice, the later name wins.
  std::map<std::string, std::string> moduleNames;
  for (const auto& m : modules) moduleNames[str(m, "id")] = str(m, "name");

  struct Scored {
    SearchResult result;
    std::string updatedAt;
  };
  std::vector<Scored> scored;
  for (const auto& e : entries) {
    const std::string title = str(e, "title");
    const std::string lowerTitle = text::toLower(title);
    const auto tags = tagsOf(e);
    const auto moduleIt = moduleNames.find(str(e, "moduleId"));
    const std::string moduleName = moduleIt != moduleNames.end() ? moduleIt->second : std::string();
    int score = 0;
    // The first tier that matches wins. With keyword "sea": title "sea" scores 120, "seaside" 100,
    // "deep sea" 80, a tag containing "sea" 65, and a match only in summary, notes, module name or
    // field values 40. The keyword is compared against lower-cased text, so it must be in the same
    // form.
    if (lowerTitle == keyword) score = 120;
    else if (startsWith(lowerTitle, keyword)) score = 100;
    else if (contains(lowerTitle, keyword)) score = 80;
    else if (contains(text::toLower(join(tags)), keyword)) score = 65;
    else {
      std::vector<std::string> all = {title, str(e, "summary"), str(e, "notes")};
      all.insert(all.end(), tags.begin(), tags.end());
      all.push_back(moduleName);
      if (const auto fv = e.find("fieldValues"); fv != e.end()) appendValueTexts(*fv, all);
      if (contains(text::toLower(join(all)), keyword)) score = 40;
    }
    // Entries with no match anywhere are left out of the results.
    if (score == 0) continue;

    const std::string summary = text::jsTrim(str(e, "summary"));
    const std::string notes = text::jsTrim(str(e, "notes"));
    // The second line uses the trimmed summary, or else the trimmed notes, or else a fixed prompt.
    const std::string second = !summary.empty() ? summary : !notes.empty() ? notes : std::string("点击打开设定");
    SearchResult r;
    r.id = str(e, "id");
    r.type = "entry";
    // A blank title is replaced by a placeholder only in the result; scoring above used the raw
    // title.
    r.title = text::isBlank(title) ? std::string("未命名设定") : title;
    r.meta = (moduleName.empty() ? std::string("未知类型") : moduleName) + " · " + second;
    r.moduleId = str(e, "moduleId");
    r.score = score;
    scored.push_back({std::move(r), str(e, "updatedAt")});
  }
  // Input order is ascending id, so a stable sort keeps id as the last tie-break.
  std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
    // Higher score comes first; equal scores put the greater updatedAt string first, compared as
    // plain text.
    if (a.result.score != b.result.score) return a.result.score > b.result.score;
    return a.updatedAt > b.updatedAt;
  });
  std::vector<SearchResult> out;
  for (auto& s : scored) {
    // Keeps only the first kMaxEntries after sorting.
    if (out.size() == kMaxEntries) break;
    out.push_back(std::move(s.result));
  }
  return out;
}

std::vector<SearchResult> searchModules(const std::string& keyword, const std::vector<Json>& modules) {
  struct Scored {
    SearchResult result;
    double sortOrder;
  };
  std::vector<Scored> scored;
  for (const auto& m : modules) {
    const std::string name = str(m, "name");
    std::vector<std::string> all = {name, str(m, "description"), str(m, "groupName")};
    if (const auto fields = m.find("fields"); fields != m.end() && fields->is_array()) {
      for (const auto& f : *fields) {
        all.push_back(str(f, "label"));
        all.push_back(str(f, "key"));
      }
    }
    // A module matches when the keyword appears in its name, description, group name, or any field
    // label or key. The name tier then sets the score, which is 30 when the match came only from
    // the other texts.
    if (!contains(text::toLower(join(all)), keyword)) continue;
    SearchResult r;
    r.id = str(m, "id");
    r.type = "module";
    r.title = name;
    const std::string description = text::jsTrim(str(m, "description"));
    r.meta = description.empty() ? std::string("点击查看这个分类下的设定") : description;
    r.moduleId = r.id;
    r.score = nameScore(text::toLower(name), keyword, 30);
    scored.push_back({std::move(r), num(m, "sortOrder")});
  }
  std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
    if (a.result.score != b.result.score) return a.result.score > b.result.score;
    // Among equal scores, the lower sortOrder comes first.
    return a.sortOrder < b.sortOrder;
  });
  std::vector<SearchResult> out;
  for (auto& s : scored) {
    if (out.size() == kMaxModules) break;
    out.push_back(std::move(s.result));
  }
  return out;
}

std::vector<SearchResult> searchTags(const std::string& keyword, const std::vector<Json>& entries) {
  struct Tag {
    std::string shown;  // the first form met
    int count = 0;
  };
  // byKey groups tags case-insensitively by their trimmed, lower-cased key. The order list records
  // each key at first sight, so the stable sort below keeps that order when every tie-break is
  // equal.
  std::map<std::string, Tag> byKey;
  std::vector<std::string> order;
  for (const auto& e : entries) {
    for (const auto& raw : tagsOf(e)) {
      const std::string tag = text::jsTrim(raw);
      if (tag.empty()) continue;
      const std::string key = text::toLower(tag);
      // try_emplace keeps the first form met. Every occurrence adds to the count, so an entry
      // tagged "Sea" and "sea " adds 2 to one tag shown as "Sea".
      auto [it, inserted] = byKey.try_emplace(key, Tag{tag, 0});
      if (inserted) order.push_back(key);
      ++it->second.count;
    }
  }
  struct Scored {
    SearchResult result;
    int count;
  };
  std::vector<Scored> scored;
  for (const auto& key : order) {
    // Every key in order is already in byKey, so operator[] inserts nothing here.
    const Tag& t = byKey[key];
    // Tags match only on their key; the 0 fallback drops every tag whose key does not contain the
    // keyword.
    const int score = nameScore(key, keyword, 0);
    if (score == 0) continue;
    SearchResult r;
    r.id = "tag:" + key;
    r.type = "tag";
    r.title = "# " + t.shown;
    r.meta = std::to_string(t.count) + " 项设定使用了这个标签";
    r.tagName = t.shown;
    r.score = score;
    scored.push_back({std::move(r), t.count});
  }
  std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
    if (a.result.score != b.result.score) return a.result.score > b.result.score;
    // Equal scores are ordered by usage count descending, then by compareZh on the shown name.
    if (a.count != b.count) return a.count > b.count;
    return text::compareZh(*a.result.tagName, *b.result.tagName) < 0;
  });
  std::vector<SearchResult> out;
  for (auto& s : scored) {
    if (out.size() == kMaxTags) break;
    out.push_back(std::move(s.result));
  }
  return out;
}

}  // namespace

// The recursion visits only values, so object keys never reach the output. Null and other unlisted
// types add nothing. Integers are converted to double before formatting.
void appendValueTexts(const Json& value, std::vector<std::string>& out) {
  switch (value.type()) {
    case Json::value_t::string: out.push_back(value.get<std::string>()); break;
    case Json::value_t::boolean: out.push_back(value.get<bool>() ? "true" : "false"); break;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: out.push_back(text::formatJsNumber(value.get<double>())); break;
    case Json::value_t::array:
    case Json::value_t::object:
      for (const auto& v : value) appendValueTexts(v, out);
      break;
    default: break;
  }
}

SearchResults searchWorkspace(const std::string& query, const std::vector<Json>& visibleModules,
                              const std::vector<Json>& visibleEntries) {
  SearchResults out;
  const std::string keyword = text::comparisonKey(query);
  // An empty keyword returns no results and all counts at zero, without scanning anything.
  if (keyword.empty()) return out;
  auto entries = searchEntries(keyword, visibleModules, visibleEntries);
  auto modules = searchModules(keyword, visibleModules);
  auto tags = searchTags(keyword, visibleEntries);
  // Groups are merged as entries, then modules, then tags, under one shared cap of 12. With 6
  // entries, 4 modules and 6 tags, only the first 2 tags are kept. The counts reflect only the
  // kept results.
  for (auto* group : {&entries, &modules, &tags}) {
    for (auto& r : *group) {
      if (out.results.size() == kMaxResults) break;
      if (r.type == "entry") ++out.entryCount;
      else if (r.type == "module") ++out.moduleCount;
      else ++out.tagCount;
      out.results.push_back(std::move(r));
    }
  }
  return out;
}

Json toJson(const SearchResults& r) {
  Json results = Json::array();
  for (const auto& s : r.results) {
    Json item = {{"id", s.id}, {"type", s.type}, {"title", s.title}, {"meta", s.meta}};
    // The moduleId and tagName keys are emitted only when set; total always equals the length of
    // results.
    if (s.moduleId) item["moduleId"] = *s.moduleId;
    if (s.tagName) item["tagName"] = *s.tagName;
    results.push_back(std::move(item));
  }
  return Json{{"results", results},
              {"total", static_cast<int>(r.results.size())},
              {"entryCount", r.entryCount},
              {"moduleCount", r.moduleCount},
              {"tagCount", r.tagCount}};
}

}  // namespace lk::shell
