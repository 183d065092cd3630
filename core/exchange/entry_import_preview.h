// Entry import from a JSON file: reading the file's bytes, finding the candidate items and turning
// them into the entries a module would receive, with what was skipped and why. Nothing here writes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/json.h"

namespace lk::exchange {

// A file past this size is refused before it is read.
inline constexpr std::size_t kMaxEntryImportBytes = 64u * 1024u * 1024u;

// Error codes the page turns into its notices.
inline constexpr const char* kEntryFileUnreadable = "ENTRY_FILE_UNREADABLE";
inline constexpr const char* kEntryFileTooLarge = "ENTRY_FILE_TOO_LARGE";
inline constexpr const char* kEntryImportEmpty = "ENTRY_IMPORT_EMPTY";

// The file's bytes as JSON. A UTF-8 byte-order mark is accepted; bytes that are not UTF-8, text that
// is not JSON or nests too deeply throw ENTRY_FILE_UNREADABLE; more than kMaxEntryImportBytes throws
// ENTRY_FILE_TOO_LARGE.
Json readEntryImportFile(std::string_view bytes);

// The items of the file: a top-level array; else the object's `entries`, `items` or `data` array (the
// first present as an array); else its `entry` object alone; else the object itself. A scalar gives
// no items. The items are moved out of the file, which a large file makes worth it.
std::vector<Json> extractEntryImportCandidates(Json file);

struct EntryImportItem {
  std::string title;
  std::string summary;
  std::string notes;
  std::vector<std::string> tags;
  Json fieldValues = Json::object();
  std::vector<std::string> warningMessages;
};

struct EntryImportPreview {
  std::string fileName;
  std::string worldId;
  std::string moduleId;
  std::string moduleName;
  std::vector<EntryImportItem> entries;
  std::size_t skippedCount = 0;
  std::size_t duplicateTitleCount = 0;
  std::vector<std::string> warningMessages;
};

// Tags from a list (its texts) or from a text split at ",", "，", "、" and line feeds; trimmed, empty
// ones dropped, the first of each letter-case-insensitive spelling kept. Anything else: no tags.
std::vector<std::string> splitImportTags(const Json& value);

// The preview of the candidates for the module (its `id`, `worldId`, `name` and `fields`);
// existingTitles are the titles of the module's entries. Pure.
EntryImportPreview buildEntryImportPreview(const std::string& fileName, const std::vector<Json>& candidates,
                                           const Json& module, const std::vector<std::string>& existingTitles);

// The preview as the page reads it, with at most `shown` of its entries (`entryCount` holds all).
Json entryImportPreviewJson(const EntryImportPreview& preview, std::size_t shown);
Json entryImportItemJson(const EntryImportItem& item);

}  // namespace lk::exchange
