// The temporal index repository.
#include "core/time/temporal_index.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_set>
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

// A field key that can sit in a JSON path as it is; other keys make the module's values be read whole.
bool plainKey(const std::string& key) {
  if (key.empty()) return false;
  return std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// Whether the text from `at` on is `,"createdAt":"…","updatedAt":"…"}` with plain stamps, nothing more.
bool onlyStampsFrom(std::string_view text, std::size_t at) {
  std::string_view rest = text.substr(at);
  for (const std::string_view key : {std::string_view(",\"createdAt\":\""), std::string_view(",\"updatedAt\":\"")}) {
    if (rest.substr(0, key.size()) != key) return false;
    rest.remove_prefix(key.size());
    const auto close = rest.find_first_of("\"\\");
    if (close == std::string_view::npos || rest[close] != '"') return false;
    rest.remove_prefix(close + 1);
  }
  return rest == "}";
}

// Whether a stored row's text is the new row's apart from the two time stamps at its end: such a row
// is left as it is, so a rebuild of an index that is already current writes nothing.
bool sameApartFromStamps(std::string_view stored, std::string_view fresh) {
  constexpr std::string_view kStamps = ",\"createdAt\":";
  const auto a = stored.rfind(kStamps);
  const auto b = fresh.rfind(kStamps);
  if (a == std::string_view::npos || b == std::string_view::npos || a != b) return false;
  return stored.substr(0, a) == fresh.substr(0, b) && onlyStampsFrom(stored, a);
}

// Indexes entries of one world: the month names come from the world's regimes, read once. The rows it
// replaces are read first; a new row for the same (entry, field key) keeps that row's id and, when it
// says the same, the stored row itself; rows no longer made are deleted at finish().
class Indexer {
 public:
  Indexer(store::Database& db, const std::string& worldId) : db_(db), worldId_(worldId) {
    Json regimes = Json::array();
    for (auto& r : calendarStore::regimesOfWorld(db, worldId)) regimes.push_back(std::move(r));
    resolver_ = TemporalIndexRepository::createMonthNameResolver(regimes);
  }

  // Reads the ids of the rows matching the condition: the rows to replace.
  void takeRows(const std::string& where, const std::string& arg) {
    auto s = db_.connection().prepare("SELECT id, entryId, fieldKey FROM temporalIndexes WHERE " + where);
    s.bind(1, arg);
    while (s.step()) {
      std::string id(s.text(0));
      if (!s.isNull(1) && !s.isNull(2)) previous_[std::string(s.text(1))][std::string(s.text(2))] = id;
      stored_.insert(std::move(id));
    }
  }

  std::vector<Json> index(const std::string& moduleId, const std::string& entryId, const Json& fields,
                          const Json& fieldValues) {
    const auto kept = previous_.find(entryId);
    IndexRowContext context{worldId_, moduleId, entryId, now_, &resolver_,
                            kept != previous_.end() ? &kept->second : nullptr, [this] { return newId_("temporal_index"); }};
    auto rows = buildIndexRows(context, fields, fieldValues);
    // Straight statements from the statement cache: a world rebuild handles tens of thousands of rows.
    for (const auto& row : rows) {
      const std::string id = stringOf(row, "id");
      const std::string text = text::jsonStringify(row);
      const auto old = stored_.find(id);
      if (old == stored_.end()) {
        db_.connection().prepare("INSERT INTO temporalIndexes (id, doc) VALUES (?1, ?2)").bind(1, id).bind(2, text).run();
        continue;
      }
      stored_.erase(old);
      bool same = false;
      {
        auto s = db_.connection().prepare("SELECT doc FROM temporalIndexes WHERE id = ?1");
        s.bind(1, id);
        same = s.step() && sameApartFromStamps(s.text(0), text);
      }
      if (!same) {
        db_.connection().prepare("UPDATE temporalIndexes SET doc = ?2 WHERE id = ?1").bind(1, id).bind(2, text).run();
      }
    }
    return rows;
  }

  // Every entry of the module, reading only the values of its indexed fields.
  std::size_t indexModule(const std::string& moduleId, const Json& fields) {
    std::vector<std::string> keys = indexedKeys(fields);
    if (keys.empty()) return 0;
    const bool whole = !std::all_of(keys.begin(), keys.end(), plainKey);
    std::string sqlText = "SELECT id";
    if (whole) {
      sqlText += ", doc -> '$.fieldValues'";
    } else {
      for (std::size_t i = 0; i < keys.size(); ++i) sqlText += ", doc -> ?" + std::to_string(i + 3);
    }
    sqlText += " FROM entries WHERE worldId = ?1 AND moduleId = ?2 ORDER BY id";
    // Each entry is indexed as it is read: the rows go to another table, which the reading statement
    // does not see.
    auto s = db_.connection().prepare(sqlText);
    s.bind(1, worldId_).bind(2, moduleId);
    if (!whole) {
      for (std::size_t i = 0; i < keys.size(); ++i) s.bind(static_cast<int>(i + 3), "$.fieldValues.\"" + keys[i] + "\"");
    }
    std::size_t count = 0;
    while (s.step()) {
      Json values = Json::object();
      if (whole) {
        if (!s.isNull(1)) values = text::parseJson(s.text(1)).value_or(Json::object());
      } else {
        for (std::size_t i = 0; i < keys.size(); ++i) {
          const int column = static_cast<int>(i + 1);
          if (s.isNull(column)) continue;
          auto value = text::parseJson(s.text(column));
          if (value && value->is_object()) values[keys[i]] = std::move(*value);
        }
      }
      count += index(moduleId, std::string(s.text(0)), fields, values).size();
    }
    return count;
  }

  // Deletes the rows read by takeRows that no new row replaced.
  void finish() {
    for (const auto& id : stored_) {
      db_.connection().prepare("DELETE FROM temporalIndexes WHERE id = ?1").bind(1, id).run();
    }
    stored_.clear();
  }

 private:
  store::Database& db_;
  std::string worldId_;
  std::string now_ = db_.now();
  // The rows one indexer makes (a whole world's, on a rebuild) sit side by side in the id index.
  store::IdMaker newId_ = db_.newIdBatch();
  MonthNameResolver resolver_;
  std::map<std::string, std::map<std::string, std::string>> previous_;
  std::unordered_set<std::string> stored_;  // ids of the rows read by takeRows and not yet replaced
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
    auto rows = indexer.index(moduleId, entryId, fields, fieldValues);
    indexer.finish();
    return rows;
  });
}

std::function<std::size_t(const std::string&, const Json&)> newEntryIndexer(store::Database& db, const std::string& worldId,
                                                                            const std::string& moduleId, const Json& fields) {
  auto indexer = std::make_shared<Indexer>(db, worldId);
  return [indexer, moduleId, fields](const std::string& entryId, const Json& fieldValues) {
    return indexer->index(moduleId, entryId, fields, fieldValues).size();
  };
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
    const std::size_t count = indexer.indexModule(moduleId, fieldsOf(*module));
    indexer.finish();
    return count;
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
    indexer.finish();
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
