// The world exchange service: export and import of world packages.
#include "core/exchange/world_exchange.h"

#include <thread>

#include "core/common/core_error.h"
#include "core/common/handoff.h"
#include "core/exchange/import_plan.h"
#include "core/exchange/world_package.h"
#include "core/store/repository_support.h"
#include "core/text/file_name.h"
#include "core/text/json_indent.h"
#include "core/time/temporal_index.h"

namespace lk::exchange {
namespace {

constexpr const char* kTag = "WorldExchangeService";

void appendKey(std::string& out, const char* key) {
  out += "\n  \"";
  out += key;
  out += "\": ";
}

}  // namespace

std::string exportWorldText(store::Store& store, const std::string& worldId) {
  store::Database& db = store::detail::writable(store, "export world");
  return store::detail::logged(kTag, "Failed to export world " + worldId + ":", [&] {
    time::temporalIndexStore::rebuildForWorld(db, worldId);
    auto world = db.table("worlds").getText(worldId);
    if (!world) throw CoreError(codes::worldNotFound);
    std::string out = "{";
    appendKey(out, "version");
    out += "\"" + std::string(kPackageVersion) + "\",";
    appendKey(out, "exportedAt");
    out += "\"" + db.now() + "\",";
    appendKey(out, "world");
    text::appendIndentedJson(out, *world, 2, 1);
    for (const char* table : kPackageTables) {
      out += ",";
      appendKey(out, table);
      const auto records = db.table(table).whereTexts({{"worldId", worldId}});
      if (records.empty()) {
        out += "[]";
        continue;
      }
      out += "[";
      for (std::size_t i = 0; i < records.size(); ++i) {
        out += i == 0 ? "\n    " : ",\n    ";
        text::appendIndentedJson(out, records[i], 2, 2);
      }
      out += "\n  ]";
    }
    out += "\n}";
    return out;
  });
}

Json exportWorld(store::Store& store, const std::string& worldId) { return Json::parse(exportWorldText(store, worldId)); }

BackupFile exportBackup(store::Store& store, const std::string& worldId) {
  std::string text = exportWorldText(store, worldId);
  std::string name;
  if (store::Database* db = store.database()) {
    if (auto world = db->table("worlds").get(worldId)) name = store::detail::stringOf(*world, "name");
  }
  return BackupFile{text::sanitizeFileName(name, "world") + "-backup.world", kBackupMime, std::move(text)};
}

namespace {

// One part of the new world on its way to the table, with what its writes derive from it.
struct ImportPart {
  const char* table;
  std::vector<Json> records;
  store::PreparedRecords prepared;
};

// Thrown into the builder when the writer gave up, so that it stops building.
struct ImportCancelled {};

// The import of a package that passed checkWorldPackage.
std::string importCheckedWorld(store::Store& store, Json package) {
  store::Database& db = store::detail::writable(store, "import world");
  // The records are built, and what their writes derive from them made, on a second thread while this
  // one writes the parts that are ready: the writing is the larger share and starts with the first
  // part. Written parts go back to that thread to be freed there.
  Handoff<ImportPart> parts;
  Handoff<ImportPart> written;
  ImportPlan plan;
  std::thread builder([&, now = db.now(), newId = db.newIdBatch()] {
    try {
      plan = streamImportPlan(std::move(package), now, newId, [&](const char* table, std::vector<Json>&& records) {
        store::PreparedRecords prepared = store::PreparedRecords::of(table, records);
        if (!parts.put(ImportPart{table, std::move(records), std::move(prepared)})) throw ImportCancelled{};
      });
      parts.finish();
    } catch (const ImportCancelled&) {
      parts.finish();
    } catch (const Json::exception& e) {
      // The check leaves no odd shape for the rules to trip over; should one slip through, the
      // package is refused rather than half-read.
      parts.fail(std::make_exception_ptr(
          CoreError(kInvalidWorldBundle, std::string("The world package is not valid: ") + e.what())));
    } catch (...) {
      parts.fail(std::current_exception());
    }
    while (written.take()) {
    }
  });
  try {
    store::detail::logged(kTag, "Failed to import world package:", [&] {
      db.transaction([&] {
        while (auto part = parts.take()) {
          db.table(part->table).addAll(part->records, part->prepared);
          written.put(std::move(*part));
        }
      });
    });
  } catch (...) {
    parts.cancel();
    written.finish();
    builder.join();
    throw;
  }
  written.finish();
  builder.join();
  if (!plan.hadTemporalIndexes) time::TemporalIndexRepository(store).rebuildForWorld(plan.worldId);
  return plan.worldId;
}

}  // namespace

std::string importWorldAsNew(store::Store& store, Json package) {
  checkWorldPackage(package);
  return importCheckedWorld(store, std::move(package));
}

std::string importWorldText(store::Store& store, std::string_view text) {
  // The reader has checked the package.
  return importCheckedWorld(store, readWorldPackage(text));
}

}  // namespace lk::exchange
