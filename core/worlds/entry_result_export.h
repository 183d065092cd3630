// The entry list's "export the current result": the displayed entries as one readable HTML document,
// grouped by module and, within a module, by the folder of the module's tree each entry is filed in.
#pragma once

#include "core/store/store.h"
#include "core/text/json.h"
#include "core/worlds/entry_list_query.h"

namespace lk::worlds {

// What a value the document cannot show reads as.
inline constexpr const char* kResultDocumentFallback = "复杂资料，暂不支持在当前结果文档中直接展示";

// {fileName, html, count} for the entries the query displays, or null when it displays none. The title
// is (world name or "当前世界") + "-" + active module name + "-条目结果" (without the module part when
// no module is active); the file name is that title made safe plus ".html". Every text from the data is
// HTML-escaped. Reads only (besides the sort positions the list query gives entries that lack one).
// Errors: WORLD_NOT_FOUND; INVALID_ARGUMENT for a query past its bounds; ENTRY_LIST_LOAD_FAILED otherwise.
Json exportEntryResult(store::Store& store, const EntryListQuery& query);

}  // namespace lk::worlds
