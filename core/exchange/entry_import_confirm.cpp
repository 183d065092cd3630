// Entry import, the write.
#include "core/exchange/entry_import_confirm.h"

#include "core/common/core_error.h"
#include "core/store/references.h"
#include "core/store/repository_support.h"
#include "core/time/temporal_index.h"

namespace lk::exchange {
namespace {

// Entries go to the table in batches; each batch's index rows follow it, so progress moves in steps
// small enough to show and a failure is seen soon.
constexpr std::size_t kBatch = 250;

double largestSortOrder(store::Database& db, const std::string& worldId) {
  auto s = db.connection().prepare("SELECT max(sortOrder) FROM entries WHERE worldId = ?1");
  s.bind(1, worldId);
  if (!s.step() || s.isNull(0)) return 0;
  return s.real(0);
}

}  // namespace

EntryImportResult confirmEntryImport(store::Store& store, const EntryImportPreview& preview,
                                     const EntryImportProgress& progress) {
  if (preview.entries.empty()) throw CoreError(kEntryImportEmpty, "The preview holds no entries.");
  store::Database& db = store::detail::writable(store, "import entries");
  return store::detail::logged("EntryImport", "Failed to import entries:", [&] {
    return db.transaction([&] {
      store::detail::requireWorld(db, preview.worldId);
      const Json module = store::detail::requireModule(db, preview.moduleId, preview.worldId);
      const Json fields = module.value("fields", Json::array());
      const double base = largestSortOrder(db, preview.worldId);
      const std::string now = db.now();
      const std::size_t total = preview.entries.size();

      EntryImportResult result{preview.worldId, preview.moduleId, text::textOf(module, "name"), {}};
      result.entryIds.reserve(total);
      auto table = db.table("entries");
      // The new entries hold no index rows yet: their rows are only added.
      const auto indexEntry = time::temporalIndexStore::newEntryIndexer(db, preview.worldId, preview.moduleId, fields);
      // One batch of ids: the new entries then sit side by side in the indexes keyed by their ids.
      const store::IdMaker newId = db.newIdBatch();
      std::vector<Json> batch;
      batch.reserve(kBatch);
      for (std::size_t start = 0; start < total; start += kBatch) {
        batch.clear();
        const std::size_t end = std::min(total, start + kBatch);
        for (std::size_t i = start; i < end; ++i) {
          const auto& item = preview.entries[i];
          std::string id = newId("entry");
          batch.push_back(Json{{"id", id},
                               {"worldId", preview.worldId},
                               {"moduleId", preview.moduleId},
                               {"title", item.title},
                               {"summary", item.summary},
                               {"notes", item.notes},
                               {"tags", item.tags},
                               {"fieldValues", item.fieldValues},
                               {"sortOrder", store::detail::positionJson(base + static_cast<double>(i + 1) * 1000)},
                               {"createdAt", now},
                               {"updatedAt", now}});
          result.entryIds.push_back(std::move(id));
        }
        table.addAll(batch);
        for (std::size_t i = start; i < end; ++i) {
          indexEntry(result.entryIds[i], preview.entries[i].fieldValues);
          if (progress) progress(i + 1, total);
        }
      }
      return result;
    });
  });
}

}  // namespace lk::exchange
