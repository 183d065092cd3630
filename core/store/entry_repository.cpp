// Entries: listings, writes, sort positions, the entry cascade and search.
#include "core/store/entry_repository.h"

#include <cmath>

#include "core/store/entry_search.h"
#include "core/store/record_shapes.h"
#include "core/store/references.h"
#include "core/store/repository_support.h"
#include "core/text/js_string.h"

namespace lk::store {
namespace {

constexpr const char* kTag = "EntryRepository";

// SQL max ignores NULL positions, so a world with no entries, or only unpositioned ones, yields
// nothing.
std::optional<double> largestPosition(Database& db, const std::string& worldId) {
  auto s = db.connection().prepare("SELECT max(sortOrder) FROM entries WHERE worldId = ?1");
  s.bind(1, worldId);
  if (!s.step() || s.isNull(0)) return std::nullopt;
  return s.real(0);
}

// The clause and the index hint are spliced into the SQL text, so only fixed fragments from this
// file go there. Values go through args, bound as ?1, ?2 and so on in order. Ties on updatedAt
// fall back to ascending id, which keeps the order stable. Returns the stored texts unparsed.
std::vector<std::string> newestFirst(Database& db, const std::string& where, const std::vector<std::string>& args,
                                     const char* index = "") {
  auto s = db.connection().prepare(std::string("SELECT doc FROM entries ") + index + " WHERE " + where +
                                   " ORDER BY updatedAt DESC, id");
  for (std::size_t i = 0; i < args.size(); ++i) s.bind(static_cast<int>(i + 1), args[i]);
  std::vector<std::string> out;
  while (s.step()) out.emplace_back(s.text(0));
  return out;
}

}  // namespace

void EntryRepository::ensurePositions(Database& db, const std::string& worldId) {
  // A listing still answers when the repair cannot be written; the next listing tries again.
  try {
    // Through the position index: the listing index would read every document to test its position.
    const auto missing = newestFirst(db, "worldId = ?1 AND sortOrder IS NULL", {worldId},
                                     "INDEXED BY \"entries__worldId__sortOrder\"");
    // Nothing to repair, so no write and no transaction.
    if (missing.empty()) return;
    double running = largestPosition(db, worldId).value_or(0.0);
    std::vector<SortPosition> positions;
    for (const auto& text : missing) {
      // Each missing entry in turn gets the next step of 1000. With a largest of 3000 and three
      // missing, the newest gets 4000, then 5000 and 6000. With no position stored at all they
      // start at 1000.
      running += 1000;
      positions.push_back({Json::parse(text).at("id").get<std::string>(), detail::positionJson(running)});
    }
    // Writes through updateSortOrders, which opens its own transaction and leaves updatedAt alone,
    // so the newest-first listing that follows keeps its order.
    updateSortOrders(positions);
  } catch (const std::exception& e) {
    log::warn(kTag, "Failed to ensure sort order for world " + worldId + ": " + e.what());
  }
}

std::vector<std::string> EntryRepository::listTextsByWorld(const std::string& worldId) {
  return detail::readOr<std::vector<std::string>>(
      kTag, "Failed to list entries for world " + worldId + " from IndexedDB:", {}, [&] {
        Database* db = store_.database();
        if (db == nullptr) return std::vector<std::string>{};
        // Repairs before reading, so the listing already carries the positions just written.
        ensurePositions(*db, worldId);
        return newestFirst(*db, "worldId = ?1", {worldId});
      });
}

std::vector<Json> EntryRepository::listByWorld(const std::string& worldId) {
  return detail::parseAll(listTextsByWorld(worldId));
}

// Listing already repairs the positions, so this only lists.
std::vector<Json> EntryRepository::ensureSortOrderForWorld(const std::string& worldId) { return listByWorld(worldId); }

std::vector<Json> EntryRepository::listByModule(const std::string& worldId, const std::string& moduleId) {
  return detail::readOr<std::vector<Json>>(
      kTag, "Failed to list entries for module " + moduleId + " from IndexedDB:", {}, [&] {
        Database* db = store_.database();
        if (db == nullptr) return std::vector<Json>{};
        // The repair covers the whole world, not just this module, so new positions continue from
        // the world's largest.
        ensurePositions(*db, worldId);
        return detail::parseAll(newestFirst(*db, "worldId = ?1 AND moduleId = ?2", {worldId, moduleId}));
      });
}

std::optional<Json> EntryRepository::getById(const std::string& id) {
  return detail::readOr<std::optional<Json>>(kTag, "Failed to get entry " + id + " from IndexedDB:", std::nullopt,
                                             [&]() -> std::optional<Json> {
                                               Database* db = store_.database();
                                               if (db == nullptr) return std::nullopt;
                                               // An empty id still goes to the table here.
                                               return db->table("entries").get(id);
                                             });
}

Json EntryRepository::create(Json entry) {
  Database& db = detail::writable(store_, "create entry");
  return detail::logged(kTag, "Failed to create entry:", [&] {
    return db.transaction([&] {
      // Runs before the shape check, so a sortOrder of any non-numeric kind is replaced rather
      // than refused. The largest position is read in the same transaction as the add. Example: a
      // largest of 2500 gives 3500.
      if (entry.is_object() && !entry.value("sortOrder", Json()).is_number()) {
        const auto largest = largestPosition(db, detail::stringOf(entry, "worldId"));
        entry["sortOrder"] = detail::positionJson(largest ? *largest + 1000 : 1000);
      }
      detail::checkRecordShape(detail::RecordKind::Entry, entry);
      if (entry.is_object()) {
        const std::string worldId = detail::stringOf(entry, "worldId");
        // The world is checked first and then the module within it, so a missing world reports
        // WORLD_NOT_FOUND even when the module is missing too.
        detail::requireWorld(db, worldId);
        detail::requireModule(db, detail::stringOf(entry, "moduleId"), worldId);
      }
      // add rather than put, so an existing id fails instead of being overwritten.
      db.table("entries").add(entry);
      return entry;
    });
  });
}

std::optional<Json> EntryRepository::update(const std::string& id, const Json& patch) {
  // Checked before the database is needed, so a bad patch is refused even without one.
  detail::checkRecordShape(detail::RecordKind::Entry, patch);
  Database& db = detail::writable(store_, "update entry");
  return detail::logged(kTag, "Failed to update entry " + id + ":", [&] {
    return db.transaction([&]() -> std::optional<Json> {
      auto table = db.table("entries");
      auto current = table.get(id);
      if (!current) return std::nullopt;
      Json next = detail::mergePatch(std::move(*current), patch, {"id", "worldId", "moduleId", "createdAt"});
      // Stamped after the merge, so an updatedAt carried in the patch never survives.
      next["updatedAt"] = db.now();
      table.put(next);
      return next;
    });
  });
}

std::vector<std::string> EntryRepository::updateSortOrders(const std::vector<SortPosition>& positions) {
  Database* db = store_.database();
  // Without a database this returns empty instead of failing as the writers that go through
  // writable do.
  if (db == nullptr || positions.empty()) return {};
  return detail::logged(kTag, "Failed to update entry sort orders:", [&] {
    return db->transaction([&] {
      auto table = db->table("entries");
      std::vector<std::string> written;
      // A repeated id is written twice, the last position winning, and appears twice in the
      // result.
      for (const auto& p : positions) {
        auto current = table.get(p.id);
        if (!current) continue;
        (*current)["sortOrder"] = p.sortOrder;
        table.put(*current);
        written.push_back(p.id);
      }
      return written;
    });
  });
}

bool EntryRepository::remove(const std::string& id) {
  Database& db = detail::writable(store_, "delete entry");
  return detail::logged(kTag, "Failed to delete entry " + id + ":", [&] {
    return db.transaction([&] {
      // The cascade runs even when the entry was missing, clearing rows that still point at the
      // id.
      const bool existed = db.table("entries").remove(id);
      auto relations = db.table("relations");
      relations.removeWhere({{"fromEntryId", id}});
      relations.removeWhere({{"toEntryId", id}});
      db.table("temporalIndexes").removeWhere({{"entryId", id}});
      db.table("treeNodes").removeWhere({{"refId", id}});
      auto annotations = db.table("annotations");
      // Annotations may target the entry itself, one of its fields or its career, and all three
      // are keyed by the entry id.
      for (const char* type : {"entry", "field", "career"}) {
        annotations.removeWhere({{"targetType", type}, {"targetId", id}});
      }
      return existed;
    });
  });
}

std::vector<std::string> EntryRepository::searchTextsInWorld(const std::string& worldId, const std::string& query) {
  // comparisonKey trims and lower-cases, so a query of only spaces lists the whole world.
  const std::string needle = text::comparisonKey(query);
  if (needle.empty()) return listTextsByWorld(worldId);
  return detail::readOr<std::vector<std::string>>(
      kTag, "Failed to search entries for world " + worldId + " in IndexedDB:", {}, [&] {
        Database* db = store_.database();
        if (db == nullptr) return std::vector<std::string>{};
        // Repaired first, so the hits carry positions just as a listing does.
        ensurePositions(*db, worldId);
        return searchEntryTexts(*db, worldId, needle);
      });
}

std::vector<Json> EntryRepository::searchInWorld(const std::string& worldId, const std::string& query) {
  return detail::parseAll(searchTextsInWorld(worldId, query));
}

}  // namespace lk::store
