// The calendar page's stored side.
#include "core/time/calendar_page_service.h"

#include <algorithm>

#include "core/common/core_error.h"
#include "core/common/input_bounds.h"
#include "core/store/references.h"
#include "core/store/repository_support.h"
#include "core/time/calendar_editor_state.h"
#include "core/time/calendar_holiday_rules.h"
#include "core/time/calendar_preview.h"
#include "core/time/calendar_reform.h"
#include "core/time/calendar_repository.h"

namespace lk::time {
namespace {

using store::detail::stringOf;

// Moves each record into a JSON array, keeping the order of the list.
Json array(std::vector<Json> records) {
  Json out = Json::array();
  for (auto& r : records) out.push_back(std::move(r));
  return out;
}

std::string textAt(const Json& record, const char* key) { return text::textOf(record, key); }

// A month added on the page has no id yet; a stored regime's months all carry one.
void giveMonthIds(Json& regime, const store::Clock& clock) {
  // Only months with an empty id get a new one, so ids already stored stay unchanged across saves.
  for (auto& m : regime["months"]) {
    if (stringOf(m, "id").empty()) m["id"] = clock.newId("calendar_month");
  }
}

// The index rows of the reform entry that started the regime and are dated under it.
std::int64_t reformRowsOf(store::Database& db, const Json& regime) {
  // A regime with no reform entry has no such rows, and 0 is returned without a query. Otherwise
  // the query counts the rows under that entry whose document names this regime.
  const std::string entryId = stringOf(regime, "reformEventId");
  if (entryId.empty()) return 0;
  auto s = db.connection().prepare(
      "SELECT count(*) FROM temporalIndexes WHERE entryId = ?1 AND json_extract(doc, '$.calendarRegimeId') = ?2");
  s.bind(1, entryId).bind(2, stringOf(regime, "id"));
  return s.step() ? s.integer(0) : 0;
}

// The rfind at position 0 is a prefix test: an empty id, or any id that starts with the pending
// marker, has no stored regime behind it.
bool isPending(const std::string& regimeId) { return regimeId.empty() || regimeId.rfind(kPendingRegimeId, 0) == 0; }

}  // namespace

Json CalendarPageService::load(const std::string& worldId) {
  // ensureDefaultCalendar gives the world's current system and regime; `created` is passed on to
  // the page.
  const CurrentCalendar current = CalendarRepository(store_).ensureDefaultCalendar(worldId);
  CalendarRepository repo(store_);
  const std::string systemId = stringOf(current.system, "id");
  const std::string regimeId = stringOf(current.regime, "id");
  const auto holidays = repo.listHolidaysByWorld(worldId);
  // Built from the default state, so the editor's holidays come only from the stored list set on
  // the next line.
  Json editor = applyRegimeToEditor(defaultEditorState(), current.regime, systemId);
  editor["holidays"] = array(holidays);
  return {{"system", current.system},
          {"regime", current.regime},
          {"regimes", array(repo.listRegimesBySystem(systemId))},
          {"holidays", editor["holidays"]},
          {"referenceCount", repo.countTemporalReferences(regimeId)},
          {"editor", std::move(editor)},
          {"created", current.created},
          {"message", "已读取默认历法。"}};
}

Json CalendarPageService::saveRules(const std::string& worldId, const Json& editor,
                                   std::optional<std::int64_t> pageCount) {
  const std::string systemId = textAt(editor, "systemId");
  if (systemId.empty() || systemId == kPendingSystemId) {
    throw CoreError(calendarPageErrors::systemMissing, "缺少历法体系，无法保存。");
  }
  store::Database& db = store::detail::writable(store_, "save calendar regime");
  const std::string now = db.now();
  // The draft is built before the transaction opens, so a malformed editor fails without touching
  // the database.
  Json draft = draftRegime(editor, now);
  return db.transaction([&] {
    store::detail::requireWorld(db, worldId);
    Json system = calendarStore::requireSystem(db, systemId, worldId);
    const std::string loadedId = textAt(editor, "regimeId");
    // A pending id skips the lookup; a stored regime of another world is refused as not found.
    const auto stored = isPending(loadedId) ? std::nullopt : db.table("calendarRegimes").get(loadedId);
    if (stored && stringOf(*stored, "worldId") != worldId) {
      throw CoreError(calendarErrors::regimeNotFound, "没有找到当前制度，无法保存。");
    }
    if (!isPending(loadedId)) {
      std::int64_t count = calendarStore::referencesOf(db, loadedId);
      // With a page count and a stored regime, the reform entry's own rows are discounted, but
      // never below the page's count. For example, with 5 references of which 2 are own rows and a
      // page count of 0, this gives max(0, 3) = 3 and the save is refused. Without a page count,
      // every reference counts.
      if (pageCount && stored) {
        const std::int64_t own = reformRowsOf(db, *stored);
        count = std::max(std::max<std::int64_t>(*pageCount, 0), count - own);
      }
      if (count > 0) {
        throw CoreError(calendarPageErrors::regimeReferenced,
                        "当前制度已有 " + std::to_string(count) +
                            " 条时间记录引用。结构性修改建议使用“创建历法改制”，避免旧历史日期被重算。");
      }
    }
    // Validation runs before an id is given, so a refused draft takes no new id; its problems are
    // joined with "；".
    calendarStore::requireValidRegime(draft, "；");
    draft["id"] = isPending(loadedId) ? db.newId("calendar_regime") : loadedId;
    draft["calendarSystemId"] = systemId;
    draft["worldId"] = worldId;
    draft["updatedAt"] = now;
    giveMonthIds(draft, db.clock());
    // The page's draft knows nothing of the reform that started the regime nor when it was made.
    if (stored) {
      if (stored->contains("reformEventId")) draft["reformEventId"] = (*stored)["reformEventId"];
      if (stored->contains("createdAt")) draft["createdAt"] = (*stored)["createdAt"];
    }
    // The system's time stamp is updated on every save of its rules.
    system["updatedAt"] = now;
    db.table("calendarSystems").put(system);
    db.table("calendarRegimes").put(draft);
    // Built from the sent editor, so its holidays carry through to the next editor state.
    Json next = applyRegimeToEditor(editor, draft, systemId);
    return Json{{"system", system},
                {"regime", draft},
                {"regimes", array(calendarStore::regimesOfSystem(db, systemId))},
                {"referenceCount", 0},
                {"editor", std::move(next)},
                {"message", "历法规则已保存到本地。"}};
  });
}

Json CalendarPageService::createReform(const std::string& worldId, const Json& editor) {
  const std::string systemId = textAt(editor, "systemId");
  const std::string regimeId = textAt(editor, "regimeId");
  // A reform needs both a stored system and a regime that is not pending; otherwise nothing is
  // drafted.
  if (systemId.empty() || systemId == kPendingSystemId || isPending(regimeId)) {
    throw CoreError(calendarPageErrors::reformNeedsRegime, "请先保存或读取一个现有历法制度，再创建改制。");
  }
  store::Database& db = store::detail::writable(store_, "create calendar reform");
  const std::string now = db.now();
  Json next = draftRegime(editor, now);
  next["id"] = db.newId("calendar_regime");
  next["calendarSystemId"] = systemId;
  next["worldId"] = worldId;
  giveMonthIds(next, db.clock());
  ReformRequest request{worldId, systemId, regimeId, std::move(next), std::nullopt, std::nullopt};
  ReformResult result = db.transaction([&] {
    // The old regime is checked inside the transaction, so it cannot vanish between the check and
    // createReformIn.
    const auto stored = db.table("calendarRegimes").get(regimeId);
    if (!stored || stringOf(*stored, "worldId") != worldId) {
      throw CoreError(calendarErrors::regimeNotFound, "没有找到当前制度，无法创建改制。");
    }
    return createReformIn(db, request);
  });
  // The regime list is read after the transaction through a fresh repository, so it includes the
  // new regime and the retired one.
  return {{"regime", result.regime},
          {"retiredRegime", result.retiredRegime},
          {"entry", result.entry},
          {"module", result.module},
          {"moduleCreated", result.moduleCreated},
          {"regimes", array(CalendarRepository(store_).listRegimesBySystem(systemId))},
          {"referenceCount", 0},
          {"editor", applyRegimeToEditor(editor, result.regime, systemId)},
          {"message", "已创建新制度、废止旧制度，并生成一条“历法改制”时间线事件。"}};
}

Json CalendarPageService::saveHolidays(const std::string& worldId, const Json& editor) {
  const std::string systemId = textAt(editor, "systemId");
  if (systemId.empty() || systemId == kPendingSystemId) {
    throw CoreError(calendarPageErrors::systemMissing, "缺少历法体系，无法保存节日。");
  }
  const Json holidays = editor.value("holidays", Json::array());
  if (!holidays.is_array()) throw CoreError(codes::invalidArgument, "holidays must be a list.");
  requireCountWithin(holidays.size(), kMaxHolidays, "holidays");
  // All checks run before anything is stored; one bad holiday stops the whole save.
  const auto messages = validateHolidays(holidays, editor.value("months", Json::array()));
  if (!messages.empty()) {
    std::string joined;
    // Messages are joined with "；", so two problems read as "first；second".
    for (const auto& m : messages) joined += (joined.empty() ? "" : "；") + m;
    throw CoreError(calendarPageErrors::holidaysInvalid, joined);
  }
  // One time stamp is shared by every holiday in the save.
  const std::string now = store_.clock().now();
  Json normalised = Json::array();
  for (const auto& h : holidays) {
    if (!h.is_object()) throw CoreError(codes::invalidArgument, "A holiday must be an object.");
    normalised.push_back(normaliseHoliday(h, editor, worldId, now));
  }
  return {{"holidays", array(CalendarRepository(store_).saveHolidays(worldId, normalised))},
          {"message", "节日与纪念日已保存，可在时间线中显示。"}};
}

Json CalendarPageService::newHoliday(const std::string& worldId, const Json& editor) {
  return time::newHoliday(editor, worldId, store_.clock().now(), store_.clock());
}

Json CalendarPageService::preview(const std::string& worldId, const Json& editor) {
  std::vector<Json> regimes;
  const std::string systemId = textAt(editor, "systemId");
  if (!systemId.empty()) {
    const auto system = CalendarRepository(store_).getSystem(systemId);
    // Stored regimes are used only when the system belongs to this world; otherwise the cards are
    // built from an empty list. Nothing is written.
    if (system && stringOf(*system, "worldId") == worldId) regimes = CalendarRepository(store_).listRegimesBySystem(systemId);
  }
  const std::string now = store_.clock().now();
  return {{"draft", draftRegime(editor, now)}, {"cards", previewCards(editor, regimes, now)}};
}

}  // namespace lk::time
