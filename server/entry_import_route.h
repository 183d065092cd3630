// The entry import routes. POST /rpc/entry-imports/preview?worldId=&moduleId=&fileName= takes an entry
// file's bytes as the body (the page never reads it) and answers the core's preview under an id;
// POST /rpc/entry-imports/confirm with {"previewId"} writes exactly that preview, answering one JSON
// line per step ({"progress": {done, total}}, then {"result": ...} or {"error": ...}) so a long import
// shows how far it is; {"previewId", "discard": true} forgets a preview the user closed.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "core/text/json.h"
#include "server/app_context.h"

namespace lk::server {

inline constexpr const char* kEntryImportPreviewPath = "/rpc/entry-imports/preview";
inline constexpr const char* kEntryImportConfirmPath = "/rpc/entry-imports/confirm";
// The page shows this many of the previewed entries; the counts cover all of them.
inline constexpr std::size_t kShownPreviewEntries = 200;

// The preview of the file for the module, kept under the answer's `previewId`. Throws CoreError.
Json previewEntryImportFile(AppContext& app, std::mutex& coreMutex, const std::string& worldId,
                            const std::string& moduleId, const std::string& fileName, std::string_view bytes);

// Takes the kept preview (ENTRY_IMPORT_EXPIRED when it is unknown or too old), writes it and, after the
// commit, announces the first new entry. Answers {worldId, moduleId, moduleName, count, firstEntryId}.
// Throws CoreError; nothing is written then.
Json confirmEntryImportPreview(AppContext& app, std::mutex& coreMutex, const std::string& previewId,
                               const std::function<void(std::size_t done, std::size_t total)>& progress);

// Forgets a kept preview.
void discardEntryImportPreview(AppContext& app, const std::string& previewId);

}  // namespace lk::server
