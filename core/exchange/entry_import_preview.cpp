// Entry import preview: the file's items read against the target module.
#include "core/exchange/entry_import_preview.h"

#include <unordered_set>

#include "core/common/core_error.h"
#include "core/text/js_number.h"
#include "core/text/js_string.h"
#include "core/text/json_depth.h"

namespace lk::exchange {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// How many unmatched keys an item's warning names before it says "等".
constexpr std::size_t kNamedUnmatchedKeys = 4;

// A text member as it is, or a number member as JavaScript prints it; nothing for other kinds.
std::optional<std::string> textOrNumber(const Json& item, const char* key) {
  const auto it = item.find(key);
  if (it == item.end()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number()) return text::formatJsNumber(it->get<double>());
  return std::nullopt;
}

// Keys are tried in order, and the first that holds text or a number wins, even if it is empty.
// {"title": "", "name": "X"} yields "", and that item is then skipped for lacking a title.
std::string firstTextOrNumber(const Json& item, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    if (auto v = textOrNumber(item, key)) return *v;
  }
  return {};
}

void keepTag(std::vector<std::string>& tags, std::unordered_set<std::string>& seen, std::string_view raw) {
  std::string tag = text::jsTrim(raw);
  if (tag.empty()) return;
  // Tags are deduplicated by comparisonKey, and the first spelling is kept: "Magic, magic" keeps
  // only "Magic".
  if (seen.insert(text::comparisonKey(tag)).second) tags.push_back(std::move(tag));
}

// The separator at byte i and its length, or 0.
std::size_t separatorAt(std::string_view s, std::size_t i) {
  if (s[i] == ',' || s[i] == '\n') return 1;
  // Besides ',' and newline, two three-byte sequences also separate. compare clamps at the end of
  // the string, so a match is never read past it.
  if (s.compare(i, 3, "\xEF\xBC\x8C") == 0 || s.compare(i, 3, "\xE3\x80\x81") == 0) return 3;
  return 0;
}

}  // namespace

Json readEntryImportFile(std::string_view bytes) {
  // The size is checked first, before the byte order mark is removed or the depth is counted.
  if (bytes.size() > kMaxEntryImportBytes) throw CoreError(kEntryFileTooLarge, "The entry file is larger than 64 MB.");
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  // Checked before parsing: the parser recurses once per level.
  if (!text::jsonDepthWithin(bytes)) throw CoreError(kEntryFileUnreadable, "The entry file nests too deeply.");
  // The parser refuses bytes that are not UTF-8, inside strings and out, so nothing is ever read with
  // replacement characters.
  Json file = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
  // With exceptions turned off, a failed parse yields a discarded value instead of throwing.
  if (file.is_discarded()) throw CoreError(kEntryFileUnreadable, "The entry file is not JSON in UTF-8.");
  return file;
}

std::vector<Json> extractEntryImportCandidates(Json file) {
  const auto all = [](Json& list) {
    std::vector<Json> out;
    out.reserve(list.size());
    for (auto& item : list) out.push_back(std::move(item));
    return out;
  };
  // A top-level list is taken whole. For a map, the first of "entries", "items" or "data" that
  // holds a list wins, so {"entries": "x", "items": [..]} reads `items`.
  if (file.is_array()) return all(file);
  if (!file.is_object()) return {};
  for (const char* key : {"entries", "items", "data"}) {
    const auto it = file.find(key);
    if (it != file.end() && it->is_array()) return all(*it);
  }
  // A single "entry" map becomes one candidate. Failing that, the whole map is one candidate,
  // while any scalar file gives none.
  if (const auto it = file.find("entry"); it != file.end() && it->is_object()) return {std::move(*it)};
  return {std::move(file)};
}

std::vector<std::string> splitImportTags(const Json& value) {
  std::vector<std::string> tags;
  std::unordered_set<std::string> seen;
  if (value.is_array()) {
    for (const auto& t : value) {
      // Inside a list, non-string tags are dropped and strings are not split further.
      if (t.is_string()) keepTag(tags, seen, t.get_ref<const std::string&>());
    }
  } else if (value.is_string()) {
    const std::string_view s = value.get_ref<const std::string&>();
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size();) {
      if (const std::size_t n = separatorAt(s, i)) {
        keepTag(tags, seen, s.substr(start, i - start));
        i += n;
        start = i;
      } else {
        ++i;
      }
    }
    // The text after the last separator is kept too: "a, b,,c" gives segments "a", " b", "" and
    // "c", which trim to [a, b, c].
    keepTag(tags, seen, s.substr(start));
  }
  return tags;
}

EntryImportPreview buildEntryImportPreview(const std::string& fileName, const std::vector<Json>& candidates,
                                           const Json& module, const std::vector<std::string>& existingTitles) {
  EntryImportPreview out;
  out.fileName = fileName;
  out.worldId = text::textOf(module, "worldId");
  out.moduleId = text::textOf(module, "id");
  out.moduleName = text::textOf(module, "name");

  std::vector<std::string> fieldKeys;
  std::unordered_set<std::string> isFieldKey;
  if (const auto fields = module.find("fields"); fields != module.end() && fields->is_array()) {
    for (const auto& f : *fields) {
      const std::string key = text::textOf(f, "key");
      // Field keys keep the module's order, and empty or repeated keys are dropped.
      if (!key.empty() && isFieldKey.insert(key).second) fieldKeys.push_back(key);
    }
  }
  std::unordered_set<std::string> existing;
  for (const auto& t : existingTitles) existing.insert(text::comparisonKey(t));

  for (const auto& candidate : candidates) {
    if (!candidate.is_object()) {
      ++out.skippedCount;
      continue;
    }
    EntryImportItem item;
    item.title = text::jsTrim(firstTextOrNumber(candidate, {"title", "name", "label"}));
    if (item.title.empty()) {
      ++out.skippedCount;
      continue;
    }
    // A duplicate title is only counted. The item is still imported as a new entry.
    if (existing.count(text::comparisonKey(item.title)) != 0) ++out.duplicateTitleCount;
    item.summary = firstTextOrNumber(candidate, {"summary", "description", "desc"});
    item.notes = firstTextOrNumber(candidate, {"notes", "note", "content"});
    if (const auto tags = candidate.find("tags"); tags != candidate.end()) item.tags = splitImportTags(*tags);

    std::vector<std::string> unmatched;
    if (const auto values = candidate.find("fieldValues"); values != candidate.end() && values->is_object()) {
      for (auto it = values->begin(); it != values->end(); ++it) {
        if (isFieldKey.count(it.key()) != 0) {
          item.fieldValues[it.key()] = it.value();
        } else {
          // Keys the module does not define are skipped and named in this item's warning.
          unmatched.push_back(it.key());
        }
      }
    }
    for (const auto& key : fieldKeys) {
      if (item.fieldValues.contains(key)) continue;
      // Top-level members named like a field fill only the fields that fieldValues left unset:
      // with {"fieldValues": {"age": 3}, "age": 5}, age stays 3.
      if (const auto top = candidate.find(key); top != candidate.end()) item.fieldValues[key] = *top;
    }
    if (!unmatched.empty()) {
      std::string message = "有 " + std::to_string(unmatched.size()) + " 个填写项名称无法匹配，会跳过：";
      for (std::size_t i = 0; i < unmatched.size() && i < kNamedUnmatchedKeys; ++i) {
        if (i > 0) message += "、";
        message += unmatched[i];
      }
      // With six unmatched keys, the first four are named, then the count is marked as partial.
      if (unmatched.size() > kNamedUnmatchedKeys) message += "等";
      item.warningMessages.push_back(std::move(message));
    }
    out.entries.push_back(std::move(item));
  }
  // Skipped and duplicate counts are reported once for the whole preview, not per item.
  if (out.skippedCount > 0) {
    out.warningMessages.push_back(std::to_string(out.skippedCount) + " 条内容没有识别到标题，已跳过。");
  }
  if (out.duplicateTitleCount > 0) {
    out.warningMessages.push_back(std::to_string(out.duplicateTitleCount) +
                                  " 条与当前模块已有标题相同；导入时会新增为独立条目，不会覆盖旧内容。");
  }
  return out;
}

Json entryImportItemJson(const EntryImportItem& item) {
  return Json{{"title", item.title},         {"summary", item.summary},
              {"notes", item.notes},         {"tags", item.tags},
              {"fieldValues", item.fieldValues}, {"warningMessages", item.warningMessages}};
}

Json entryImportPreviewJson(const EntryImportPreview& preview, std::size_t shown) {
  Json entries = Json::array();
  // `shown` caps only the listed items, while entryCount still reports them all: 500 entries with
  // shown 20 list 20 and count 500.
  for (std::size_t i = 0; i < preview.entries.size() && i < shown; ++i) entries.push_back(entryImportItemJson(preview.entries[i]));
  return Json{{"fileName", preview.fileName},
              {"moduleId", preview.moduleId},
              {"moduleName", preview.moduleName},
              {"entries", std::move(entries)},
              {"entryCount", preview.entries.size()},
              {"skippedCount", preview.skippedCount},
              {"duplicateTitleCount", preview.duplicateTitleCount},
              {"warningMessages", preview.warningMessages}};
}

}  // namespace lk::exchange
