// The world's eras in the store: named background periods with two world dates, listed in day order,
// and the era manager's form that turns year / month / day numbers into those dates.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::time {

// More eras than any world keeps; past it a new era is refused.
inline constexpr std::size_t kMaxErasPerWorld = 1000;

// The era manager's refusals; each message is the text the dialog shows.
namespace eraErrors {
inline constexpr const char* nameMissing = "ERA_NAME_MISSING";
inline constexpr const char* datesIncomplete = "ERA_DATES_INCOMPLETE";
inline constexpr const char* saveFailed = "ERA_SAVE_FAILED";
}  // namespace eraErrors

class EraRepository {
 public:
  explicit EraRepository(store::Store& store) : store_(store) {}

  // The world's eras by numeric absoluteDayStart (a missing start last), then sortOrder, then name in
  // Chinese collation, ties by id. Empty without a database.
  std::vector<Json> listByWorld(const std::string& worldId);
  std::optional<Json> get(const std::string& id);

  // Stores a new era ({name, description, startDate, endDate, color, sortOrder}, all optional): the
  // name trimmed ("未命名时代" when blank), a blank description and an empty colour left out, the two
  // absolute days derived from the dates, sortOrder the creation time in milliseconds unless given.
  // WORLD_NOT_FOUND for a missing world; INVALID_ARGUMENT past the bounds (texts, dates, era count);
  // "IndexedDB is not available. Cannot create era." without a database.
  Json create(const std::string& worldId, const Json& input);

  // Changes only the given fields (name and description as on create, an empty colour removes it),
  // keeps the other date when only one is given, recomputes the days and updatedAt. A missing era is
  // ignored (nothing). "IndexedDB is not available. Cannot update era." without a database.
  std::optional<Json> update(const std::string& id, const Json& patch);

  // In one transaction: deletes the era and takes its id out of the eraIds of every entry of its world
  // that holds it, stamping those entries' updatedAt. Returns the ids of the entries changed (empty
  // when the era did not exist). "IndexedDB is not available. Cannot delete era." without a database.
  std::vector<std::string> remove(const std::string& id);

  // The era manager's save. form = {id?, name, description, start: {year, month, day}, end: {…},
  // color}; the dates are converted under the world's current regime. Refusals in order:
  // ERA_NAME_MISSING "请填写时代名称。", ERA_DATES_INCOMPLETE "请填写完整的开始和结束日期。",
  // ERA_SAVE_FAILED "时代保存失败，请检查日期是否有效。" (an impossible date, a missing world, a
  // failed write). Returns the stored era (creation or update; an edited era that vanished meanwhile
  // gives null).
  Json saveForm(const std::string& worldId, const Json& form);

 private:
  store::Store& store_;
};

// The era's two days as they derive from its dates: the smaller and the larger day when both dates
// have one, else each date's own day (absent when it has none).
void deriveEraDays(Json& era);

}  // namespace lk::time
