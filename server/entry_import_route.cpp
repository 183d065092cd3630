// The entry import routes: preview and confirmation behind the core mutex.
#include "server/entry_import_route.h"

#include "core/common/core_error.h"
#include "core/exchange/entry_import_confirm.h"
#include "core/store/world_change.h"
#include "core/worlds/world_settings.h"

namespace lk::server {

Json previewEntryImportFile(AppContext& app, std::mutex& coreMutex, const std::string& worldId,
                            const std::string& moduleId, const std::string& fileName, std::string_view bytes) {
  // Parsed before the core's lock is taken: a large file takes a while and needs no store.
  Json file = exchange::readEntryImportFile(bytes);
  // Only building the preview from the store runs under coreMutex. Formatting the answer and
  // keeping the preview happen after the lock is released.
  exchange::EntryImportPreview preview;
  {
    std::lock_guard lock(coreMutex);
    preview = worlds::previewEntryImportJson(app.store, worldId, moduleId, fileName, std::move(file));
  }
  Json out = exchange::entryImportPreviewJson(preview, kShownPreviewEntries);
  // The whole preview moves into app.entryImports. The id returned here is what the confirm call
  // hands back later.
  out["previewId"] = app.entryImports.keep(std::move(preview));
  return out;
}

Json confirmEntryImportPreview(AppContext& app, std::mutex& coreMutex, const std::string& previewId,
                               const std::function<void(std::size_t, std::size_t)>& progress) {
  const auto preview = app.entryImports.take(previewId);
  // This check runs before the core lock is taken, so an unknown id never waits for the mutex.
  if (!preview) throw CoreError("ENTRY_IMPORT_EXPIRED", "The preview is gone; choose the file again.");
  exchange::EntryImportResult result;
  {
    std::lock_guard lock(coreMutex);
    // The progress callback runs inside confirmEntryImport, so the core mutex is held while it
    // runs; a slow callback delays every other core call.
    result = exchange::confirmEntryImport(app.store, *preview, progress);
  }
  // Only the first new entry is announced, and only after the lock has been released.
  app.events.publish(store::worldChangeEvent("entry", "created", result.worldId, result.entryIds.front()));
  return Json{{"worldId", result.worldId},
              {"moduleId", result.moduleId},
              {"moduleName", result.moduleName},
              {"count", result.entryIds.size()},
              {"firstEntryId", result.entryIds.front()}};
}

// Takes no core lock; it touches only the kept previews.
void discardEntryImportPreview(AppContext& app, const std::string& previewId) { app.entryImports.discard(previewId); }

}  // namespace lk::server
