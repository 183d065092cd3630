// The world's eras in the store and the era manager's form.
#include "core/time/era_repository.h"

#include <algorithm>
#include <cstdio>

#include "core/common/input_bounds.h"
#include "core/store/repository_support.h"
#include "core/text/collation.h"
#include "core/text/js_string.h"
#include "core/time/absolute_day.h"
#include "core/time/calendar_repository.h"
#include "core/time/date_conversion.h"

namespace lk::time {
namespace {

using store::detail::stringOf;
constexpr const char* kTag = "[EraRepository]";
constexpr std::size_t kMaxColorLength = 64;

// A missing field gives nothing. Otherwise the text goes to parseAbsoluteDayText, and a non-string
// value is passed as empty text.
std::optional<std::int64_t> dayOf(const Json& era, const char* field) {
  const auto it = era.find(field);
  return it == era.end() ? std::nullopt : parseAbsoluteDayText(it->is_string() ? it->get<std::string>() : std::string());
}

// Milliseconds since 1970 of a "YYYY-MM-DDTHH:MM:SS.mmmZ" stamp; 0 when it is not one.
std::int64_t stampMillis(const std::string& iso) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  // Fewer than six matched fields means the text is no date and time, so the result is 0. A
  // missing millisecond part leaves ms at 0. For example, "1970-01-02T00:00:00.000Z" gives
  // 86400000.
  if (std::sscanf(iso.c_str(), "%d-%d-%dT%d:%d:%d.%dZ", &y, &mo, &d, &h, &mi, &s, &ms) < 6) return 0;
  // Days from the civil date (proleptic Gregorian), so no time zone or locale takes part.
  y -= mo <= 2;
  // Years are counted from March, so the leap day falls last; y was already lowered by one for
  // January and February. era is the 400-year cycle, floored for negative years.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year, with March as 0 and 153 days per five months. For 1970-01-02, y
  // is 1969, and this gives 307.
  const unsigned doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  // doe counts days within the 400-year cycle, 135081 in the example.
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Subtracting 719468 puts 1970-01-01 at day 0. The example gives 4*146097 + 135081 - 719468 = 1.
  const std::int64_t days = static_cast<std::int64_t>(era) * 146097 + doe - 719468;
  // Hours, minutes, seconds and milliseconds are not range-checked, so an out-of-range part simply
  // carries into the total.
  return ((days * 24 + h) * 60 + mi) * 60000 + s * 1000 + ms;
}

// Null passes, so a date can be cleared. An object is bounded only by the length of its serialized
// JSON, and any other type is refused.
void requireDate(const Json& value, const char* what) {
  if (value.is_null()) return;
  if (!value.is_object()) throw CoreError(codes::invalidArgument, std::string(what) + " must be a world date value.");
  requireTextWithin(value.dump(), kMaxDescriptionLength, what);
}

// Applies name, description, colour and dates from the input onto the era, as create and update do.
void applyFields(Json& era, const Json& input, bool creating) {
  // On create every field runs even when absent, so a missing name becomes the default. On update
  // only the keys present in the input change the era.
  if (creating || input.contains("name")) {
    const std::string name = text::jsTrim(stringOf(input, "name"));
    requireTextWithin(name, kMaxLabelLength, "Era name");
    era["name"] = name.empty() ? "未命名时代" : name;
  }
  if (creating || input.contains("description")) {
    const std::string description = text::jsTrim(stringOf(input, "description"));
    requireTextWithin(description, kMaxDescriptionLength, "Era description");
    // An empty description removes the key rather than storing an empty string; colour below works
    // the same way.
    if (description.empty()) era.erase("description");
    else era["description"] = description;
  }
  // Dates work the same on create and update: only keys that are present count, and a null removes
  // that date from the era.
  for (const char* key : {"startDate", "endDate"}) {
    if (!input.contains(key)) continue;
    requireDate(input[key], key);
    if (input[key].is_null()) era.erase(key);
    else era[key] = input[key];
  }
  if (creating || input.contains("color")) {
    const std::string color = text::jsTrim(stringOf(input, "color"));
    requireTextWithin(color, kMaxColorLength, "Era colour");
    if (color.empty()) era.erase("color");
    else era["color"] = color;
  }
  // sortOrder is taken only when given; create fills in a default afterwards when it is still
  // absent.
  if (input.contains("sortOrder")) {
    if (!input["sortOrder"].is_number()) throw CoreError(codes::invalidArgument, "Era sortOrder must be a number.");
    era["sortOrder"] = input["sortOrder"];
  }
  // Runs last, so absoluteDayStart and absoluteDayEnd follow whatever dates the era now holds,
  // including a date kept from before on update.
  deriveEraDays(era);
}

// Sort key for listByWorld. An era with a start day sorts before one without, then smaller day
// first, then numeric sortOrder (a non-number counts as 0), then name in Chinese collation.
bool eraLess(const Json& a, const Json& b) {
  const auto da = dayOf(a, "absoluteDayStart");
  const auto db = dayOf(b, "absoluteDayStart");
  // Exactly one side has a day, and that side sorts first; when both lack one, the day comparison
  // is skipped.
  if (da.has_value() != db.has_value()) return da.has_value();
  if (da && *da != *db) return *da < *db;
  // The default in value() covers a missing key, and a present but non-numeric sortOrder also
  // falls back to 0.
  const double sa = a.value("sortOrder", Json(0)).is_number() ? a["sortOrder"].get<double>() : 0;
  const double sb = b.value("sortOrder", Json(0)).is_number() ? b["sortOrder"].get<double>() : 0;
  if (sa != sb) return sa < sb;
  return text::compareZh(stringOf(a, "name"), stringOf(b, "name")) < 0;
}

// {year, month, day} of the form's date, or nothing when any part is missing or not a whole number.
struct FormDate {
  std::int64_t year, month, day;
};
// A start or end that is not an object counts as missing, as does any part wholeNumber rejects.
std::optional<FormDate> formDate(const Json& form, const char* key) {
  const auto it = form.find(key);
  if (it == form.end() || !it->is_object()) return std::nullopt;
  const auto y = wholeNumber(it->value("year", Json()));
  const auto m = wholeNumber(it->value("month", Json()));
  const auto d = wholeNumber(it->value("day", Json()));
  if (!y || !m || !d) return std::nullopt;
  return FormDate{*y, *m, *d};
}

}  // namespace

// Reads each date object's absoluteDay. The swap makes start the smaller day, so start 500 and end
// 100 store start 100 and end 500. The dates themselves are left as given.
void deriveEraDays(Json& era) {
  const auto day = [&](const char* key) -> std::optional<std::int64_t> {
    const auto it = era.find(key);
    if (it == era.end() || !it->is_object()) return std::nullopt;
    return parseAbsoluteDay(it->value("absoluteDay", Json()));
  };
  auto s = day("startDate");
  auto e = day("endDate");
  if (s && e && *s > *e) std::swap(s, e);
  if (s) era["absoluteDayStart"] = absoluteDayText(*s);
  else era.erase("absoluteDayStart");
  if (e) era["absoluteDayEnd"] = absoluteDayText(*e);
  else era.erase("absoluteDayEnd");
}

std::vector<Json> EraRepository::listByWorld(const std::string& worldId) {
  return store::detail::readOr(kTag, "listByWorld failed:", std::vector<Json>{}, [&] {
    store::Database* db = store_.database();
    if (db == nullptr) return std::vector<Json>{};
    auto eras = db->table("eras").where("worldId", worldId);
    // Stable, so eras equal under eraLess keep the order the table returned them in.
    store::detail::sortStable(eras, eraLess);
    return eras;
  });
}

std::optional<Json> EraRepository::get(const std::string& id) {
  return store::detail::readOr(kTag, "get failed:", std::optional<Json>{}, [&]() -> std::optional<Json> {
    store::Database* db = store_.database();
    if (db == nullptr) return std::nullopt;
    return db->table("eras").get(id);
  });
}

Json EraRepository::create(const std::string& worldId, const Json& input) {
  if (!input.is_object()) throw CoreError(codes::invalidArgument, "An era must be an object.");
  // Resolved before the transaction opens, so a missing database is refused before any read.
  store::Database& db = store::detail::writable(store_, "create era");
  return store::detail::logged(kTag, "create failed:", [&] {
    return db.transaction([&] {
      if (!db.table("worlds").exists(worldId)) throw CoreError(codes::worldNotFound, "World not found.");
      // The count passed includes the era being added, so the limit applies to the total after
      // insertion.
      requireCountWithin(static_cast<std::size_t>(db.table("eras").count({{"worldId", worldId}})) + 1, kMaxErasPerWorld,
                         "The world's eras");
      const std::string now = db.now();
      Json era = {{"id", db.newId("era")}, {"worldId", worldId}};
      applyFields(era, input, true);
      // When now is such a stamp, eras with equal start days list in creation order; any other
      // text gives sortOrder 0.
      if (!era.contains("sortOrder")) era["sortOrder"] = stampMillis(now);
      era["createdAt"] = now;
      era["updatedAt"] = now;
      db.table("eras").add(era);
      return era;
    });
  });
}

std::optional<Json> EraRepository::update(const std::string& id, const Json& patch) {
  if (!patch.is_object()) throw CoreError(codes::invalidArgument, "An era patch must be an object.");
  store::Database& db = store::detail::writable(store_, "update era");
  return store::detail::logged(kTag, "update failed:", [&]() -> std::optional<Json> {
    return db.transaction([&]() -> std::optional<Json> {
      auto era = db.table("eras").get(id);
      // A missing era returns nothing and writes nothing.
      if (!era) return std::nullopt;
      // With creating false, only the patch's keys change, and deriveEraDays recomputes the days
      // from the merged dates.
      applyFields(*era, patch, false);
      (*era)["updatedAt"] = db.now();
      db.table("eras").put(*era);
      return era;
    });
  });
}

std::vector<std::string> EraRepository::remove(const std::string& id) {
  store::Database& db = store::detail::writable(store_, "delete era");
  return store::detail::logged(kTag, "delete failed:", [&] {
    return db.transaction([&] {
      std::vector<std::string> changed;
      const auto era = db.table("eras").get(id);
      if (!era) return changed;
      const std::string worldId = stringOf(*era, "worldId");
      const std::string now = db.now();
      auto entries = db.table("entries");
      // Only entries of the era's own world are rewritten. A matching entry of another world keeps
      // the id and is not reported.
      for (Json entry : entries.whereContains("eraIds", id)) {
        if (stringOf(entry, "worldId") != worldId) continue;
        Json kept = Json::array();
        // Every occurrence of the id is dropped, duplicates included; non-string items stay.
        for (const Json& e : entry["eraIds"])
          if (!(e.is_string() && e.get<std::string>() == id)) kept.push_back(e);
        entry["eraIds"] = kept;
        entry["updatedAt"] = now;
        entries.put(entry);
        changed.push_back(stringOf(entry, "id"));
      }
      // The era goes last, inside the same transaction as the entry rewrites.
      db.table("eras").remove(id);
      return changed;
    });
  });
}

Json EraRepository::saveForm(const std::string& worldId, const Json& form) {
  if (!form.is_object()) throw CoreError(codes::invalidArgument, "The era form must be an object.");
  // Refusals run in order: name first, then both dates, all before any store access.
  if (text::isBlank(stringOf(form, "name"))) throw CoreError(eraErrors::nameMissing, "请填写时代名称。");
  const auto start = formDate(form, "start");
  const auto end = formDate(form, "end");
  if (!start || !end) throw CoreError(eraErrors::datesIncomplete, "请填写完整的开始和结束日期。");
  // One error object supplies the message for every save failure below.
  const CoreError failed(eraErrors::saveFailed, "时代保存失败，请检查日期是否有效。");
  try {
    store::Database& db = store::detail::writable(store_, "create era");
    // The current calendar is read in its own transaction; create or update then opens another.
    const CurrentCalendar calendar = db.transaction([&] { return calendarStore::currentCalendar(db, worldId); });
    // Read leniently here, unlike the strict reading used by checkRegimeRecord.
    const Regime regime = readRegime(calendar.regime, RegimeReading::Lenient);
    const auto dateValue = [&](const FormDate& f) {
      const AbsoluteDayResult r = toAbsoluteDay(regime, f.year, f.month, f.day);
      // A failed conversion refuses the whole save with the shared error.
      if (!r.ok()) throw failed;
      // The stored value records precision "year" even though the year, month and day are all
      // given. displaySnapshot is the regime's own rendering of that day.
      return Json{{"type", "world_date"},
                  {"calendarSystemId", stringOf(calendar.system, "id")},
                  {"calendarRegimeId", regime.id},
                  {"absoluteDay", absoluteDayText(r.day)},
                  {"year", f.year},
                  {"monthOrder", f.month},
                  {"day", f.day},
                  {"displaySnapshot", fromAbsoluteDay(regime, r.day).displayText},
                  {"precision", "year"},
                  {"confidence", "confirmed"},
                  {"inputMode", "calendar_date"}};
    };
    // Both dates are converted before anything is written, so one bad date stores nothing.
    Json input = {{"name", form["name"]},
                  {"description", form.value("description", Json(""))},
                  {"startDate", dateValue(*start)},
                  {"endDate", dateValue(*end)},
                  {"color", form.value("color", Json(""))}};
    const std::string id = stringOf(form, "id");
    // A blank id creates a new era; any other id is treated as an edit.
    if (id.empty()) return create(worldId, input);
    const auto stored = get(id);
    // An id from another world is refused as a save failure. An id not found at all goes on to
    // update, which yields nothing, so null is returned.
    if (stored && stringOf(*stored, "worldId") != worldId) throw failed;
    const auto updated = update(id, input);
    return updated ? *updated : Json();
  } catch (const CoreError& e) {
    // Bound violations, the conversion failure and a missing world all become ERA_SAVE_FAILED with
    // the dialog's message; other CoreError codes pass through unchanged.
    if (e.code() == codes::invalidArgument || e.code() == eraErrors::saveFailed) throw CoreError(eraErrors::saveFailed, failed.what());
    if (e.code() == codes::worldNotFound) throw CoreError(eraErrors::saveFailed, failed.what());
    throw;
  } catch (const std::exception&) {
    // Any other exception is also reported as the save failure.
    throw CoreError(eraErrors::saveFailed, failed.what());
  }
}

}  // namespace lk::time
