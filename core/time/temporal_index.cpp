// The temporal index repository.
#include "core/time/temporal_index.h"

#include <map>
#include <utility>

#include "core/store/repository_support.h"
#include "core/time/calendar_regime.h"
#include "core/time/calendar_repository.h"
#include "core/time/temporal_index_rows.h"

namespace lk::time {
namespace {

constexpr const char* kTag = "TemporalIndexRepository";
constexpr const char* kAction = "update temporal indexes";
constexpr const char* kOrder = " ORDER BY coalesce(absoluteDayStart, 0), id";

using store::detail::stringOf;

std::vector<std::string> texts(store::Database& db, const std::string& where, const std::string& arg) {
  auto s = db.connection().prepare("SELECT doc FROM temporalIndexes WHERE " + where + kOrder);
  s.bind(1, arg);
  std::vector<std::string> out;
  while (s.step()) out.emplace_back(s.text(0));
  return out;
}

// Indexes entries of one world: the month names come from the world's regimes, read once, and the
// ids of the rows it replaces are handed on by (entry, field key).
class Indexer {
 public:
  Indexer(store::Database& db, const std::string& worldId) : db_(db), worldId_(worldId) {
    Json regimes = Json::array();
    for (auto& r : calendarStore::regimesOfWorld(db, worldId)) regimes.push_back(std::move(r));
    resolver_ = TemporalIndexRepository::createMonthNameResolver(regimes);
  }

  // Takes the ids of the rows matching the condition, then deletes those rows.
  void takeRows(const std::string& where, const std::string& arg) {
    {
      auto s = db_.connection().prepare("SELECT id, entryId, fieldKey FROM temporalIndexes WHERE " + where);
      s.bind(1, arg);
      while (s.step()) {
        if (s.isNull(1) || s.isNull(2)) continue;
        previous_[std::string(s.text(1))][std::string(s.text(2))] = std::string(s.text(0));
      }
    }
    db_.connection().prepare("DELETE FROM temporalIndexes WHERE " + where).bind(1, arg).run();
  }

  std::vector<Json> index(const std::string& moduleId, const std::string& entryId, const Json& fields,
                          const Json& fieldValues) {
    const auto kept = previous_.find(entryId);
    IndexRowContext context{worldId_, moduleId, entryId, now_, &resolver_,
                            kept != previous_.end() ? &kept->second : nullptr, [this] { return db_.newId("temporal_index"); }};
    auto rows = buildIndexRows(context, fields, fieldValues);
    // Straight inserts from the statement cache: a world rebuild writes tens of thousands of rows.
    for (const auto& row : rows) {
      db_.connection()
          .prepare("INSERT INTO temporalIndexes (id, doc) VALUES (?1, ?2)")
          .bind(1, stringOf(row, "id"))
          .bind(2, text::jsonStringify(row))
          .run();
    }
    return rows;
  }

  // Every entry of the module, reading only what the index needs from each.
  std::size_t indexModule(const std::string& moduleId, const Json& fields) {
    if (!hasIndexedFields(fields)) return 0;
    std::vector<std::pair<std::string, std::string>> entries;
    {
      auto s = db_.connection().prepare(
          "SELECT id, json_extract(doc, '$.fieldValues') FROM entries WHERE worldId = ?1 AND moduleId = ?2 ORDER BY id");
      s.bind(1, worldId_).bind(2, moduleId);
      while (s.step()) entries.emplace_back(std::string(s.text(0)), s.isNull(1) ? std::string() : std::string(s.text(1)));
    }
    std::size_t count = 0;
    for (const auto& [id, valuesText] : entries) {
      if (valuesText.empty()) continue;
      const auto values = text::parseJson(valuesText);
      if (values) count += index(moduleId, id, fields, *values).size();
    }
    return count;
  }

 private:
  store::Database& db_;
  std::string worldId_;
  std::string now_ = db_.now();
  MonthNameResolver resolver_;
  std::map<std::string, std::map<std::string, std::string>> previous_;
};

Json fieldsOf(const Json& module) {
  const auto it = module.find("fields");
  return it != module.end() && it->is_array() ? *it : Json::array();
}

void deleteWhere(store::Store& store, const char* field, const std::string& value) {
  store::Database* db = store.database();
  if (db == nullptr) return;
  store::detail::logged(kTag, "Failed to delete temporal indexes:",
                        [&] { db->table("temporalIndexes").removeWhere({{field, value}}); });
}

template <typename F>
std::size_t rebuild(store::Store& store, const std::string& what, F&& fn) {
  store::Database* db = store.database();
  if (db == nullptr) return 0;
  return store::detail::logged(kTag, what, [&] { return db->transaction([&] { return fn(*db); }); });
}

}  // namespace

namespace temporalIndexStore {

std::vector<Json> replaceForEntry(store::Database& db, const std::string& worldId, const std::string& moduleId,
                                  const std::string& entryId, const Json& fields, const Json& fieldValues) {
  return db.transaction([&] {
    Indexer indexer(db, worldId);
    indexer.takeRows("entryId = ?1", entryId);
    return indexer.index(moduleId, entryId, fields, fieldValues);
  });
}

std::size_t rebuildForModule(store::Database& db, const std::string& moduleId) {
  return db.transaction([&]() -> std::size_t {
    const auto module = db.table("modules").get(moduleId);
    if (!module) {
      db.table("temporalIndexes").removeWhere({{"moduleId", moduleId}});
      return 0;
    }
    Indexer indexer(db, stringOf(*module, "worldId"));
    indexer.takeRows("moduleId = ?1", moduleId);
    return indexer.indexModule(moduleId, fieldsOf(*module));
  });
}

std::size_t rebuildForWorld(store::Database& db, const std::string& worldId) {
  return db.transaction([&] {
    Indexer indexer(db, worldId);
    indexer.takeRows("worldId = ?1", worldId);
    std::size_t count = 0;
    for (const auto& module : db.table("modules").where("worldId", worldId)) {
      count += indexer.indexModule(stringOf(module, "id"), fieldsOf(module));
    }
    return count;
  });
}

}  // namespace temporalIndexStore

MonthNameResolver TemporalIndexRepository::createMonthNameResolver(const Json& regimes) {
  std::vector<Regime> read;
  if (regimes.is_array()) {
    for (const auto& r : regimes) {
      if (r.is_object()) read.push_back(readRegime(r, RegimeReading::Lenient));
    }
  }
  return time::createMonthNameResolver(std::move(read));
}

std::vector<std::string> TemporalIndexRepository::listTextsByWorld(const std::string& worldId) {
  return store::detail::readOr<std::vector<std::string>>(
      kTag, "Failed to list temporal indexes for world " + worldId + ":", {}, [&] {
        store::Database* db = store_.database();
        return db == nullptr ? std::vector<std::string>{} : texts(*db, "worldId = ?1", worldId);
      });
}

std::vector<Json> TemporalIndexRepository::listByWorld(const std::string& worldId) {
  return store::detail::parseAll(listTextsByWorld(worldId));
}

std::vector<Json> TemporalIndexRepository::listByEntry(const std::string& entryId) {
  return store::detail::readOr<std::vector<Json>>(
      kTag, "Failed to list temporal indexes for entry " + entryId + ":", {}, [&] {
        store::Database* db = store_.database();
        return db == nullptr ? std::vector<Json>{} : store::detail::parseAll(texts(*db, "entryId = ?1", entryId));
      });
}

std::vector<Json> TemporalIndexRepository::replaceForEntry(const std::string& worldId, const std::string& moduleId,
                                                           const std::string& entryId, const Json& fields,
                                                           const Json& fieldValues) {
  store::Database& db = store::detail::writable(store_, kAction);
  return store::detail::logged(kTag, "Failed to replace temporal indexes of entry " + entryId + ":", [&] {
    return temporalIndexStore::replaceForEntry(db, worldId, moduleId, entryId, fields, fieldValues);
  });
}

std::size_t TemporalIndexRepository::rebuildForEntry(const std::string& entryId) {
  return rebuild(store_, "Failed to rebuild temporal indexes of entry " + entryId + ":", [&](store::Database& db) -> std::size_t {
    const auto entry = db.table("entries").get(entryId);
    const auto module = entry ? db.table("modules").get(stringOf(*entry, "moduleId")) : std::nullopt;
    if (!entry || !module) {
      db.table("temporalIndexes").removeWhere({{"entryId", entryId}});
      return 0;
    }
    return temporalIndexStore::replaceForEntry(db, stringOf(*entry, "worldId"), stringOf(*module, "id"), entryId,
                                               fieldsOf(*module), entry->value("fieldValues", Json::object()))
        .size();
  });
}

std::size_t TemporalIndexRepository::rebuildForModule(const std::string& moduleId) {
  return rebuild(store_, "Failed to rebuild temporal indexes of module " + moduleId + ":",
                 [&](store::Database& db) { return temporalIndexStore::rebuildForModule(db, moduleId); });
}

std::size_t TemporalIndexRepository::rebuildForWorld(const std::string& worldId) {
  return rebuild(store_, "Failed to rebuild temporal indexes of world " + worldId + ":",
                 [&](store::Database& db) { return temporalIndexStore::rebuildForWorld(db, worldId); });
}

void TemporalIndexRepository::deleteForEntry(const std::string& entryId) { deleteWhere(store_, "entryId", entryId); }
void TemporalIndexRepository::deleteForModule(const std::string& moduleId) { deleteWhere(store_, "moduleId", moduleId); }
void TemporalIndexRepository::deleteForWorld(const std::string& worldId) { deleteWhere(store_, "worldId", worldId); }

}  // namespace lk::time
