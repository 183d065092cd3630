// The calendar page's stored side: loading the world's current calendar into the editor, saving the
// rules, creating a reform from the editor, and saving the holiday set. Each answer carries the Chinese
// status message the page shows; each refusal is a CoreError whose message is the page's error text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::time {

namespace calendarPageErrors {
inline constexpr const char* systemMissing = "CALENDAR_SYSTEM_MISSING";
inline constexpr const char* regimeReferenced = "CALENDAR_REGIME_REFERENCED";
inline constexpr const char* reformNeedsRegime = "CALENDAR_REFORM_NEEDS_REGIME";
inline constexpr const char* holidaysInvalid = "CALENDAR_HOLIDAYS_INVALID";
}  // namespace calendarPageErrors

class CalendarPageService {
 public:
  explicit CalendarPageService(store::Store& store) : store_(store) {}

  // {system, regime, regimes (of the system), holidays, referenceCount, editor, created, message
  // "已读取默认历法。"}: the current calendar (the default one made on first use), applied to the editor.
  // The caller announces nothing; a created default calendar is no record the interface lists.
  Json load(const std::string& worldId);

  // "保存规则", in one transaction, refusing in this order: no system (CALENDAR_SYSTEM_MISSING
  // "缺少历法体系，无法保存。"), a system that is not the world's (CALENDAR_SYSTEM_NOT_FOUND), a regime
  // referenced by index rows (CALENDAR_REGIME_REFERENCED "当前制度已有 N 条时间记录引用。…"), an invalid
  // draft (CALENDAR_REGIME_INVALID, messages joined by "；"). Stores the system with a new updatedAt
  // and the draft under the loaded regime's id (a fresh one before any exists), keeping the stored
  // regime's reformEventId and createdAt. Answers {system, regime, regimes, referenceCount, editor,
  // message "历法规则已保存到本地。"}.
  // pageCount is the reference count the page holds (as loaded, 0 right after a reform): when given,
  // the rows of the regime's own reform entry do not count beyond it, so the regime a reform just made
  // can be saved until the page loads again; rows of any other entry always count. Without it every
  // stored row counts.
  Json saveRules(const std::string& worldId, const Json& editor, std::optional<std::int64_t> pageCount = std::nullopt);

  // "创建历法改制": CALENDAR_REFORM_NEEDS_REGIME "请先保存或读取一个现有历法制度，再创建改制。" without a
  // system or a regime id, CALENDAR_REGIME_NOT_FOUND "没有找到当前制度，无法创建改制。" when the stored
  // regime is gone; then the reform of the stored regime into the draft (fresh id). Answers {regime,
  // entry, module, moduleCreated, regimes, referenceCount 0, editor, message}.
  Json createReform(const std::string& worldId, const Json& editor);

  // "保存节日": CALENDAR_SYSTEM_MISSING "缺少历法体系，无法保存节日。", CALENDAR_HOLIDAYS_INVALID with the
  // validation messages joined by "；"; else the normalised holidays replace the world's set in one
  // transaction. Answers {holidays, message "节日与纪念日已保存，可在时间线中显示。"}.
  Json saveHolidays(const std::string& worldId, const Json& editor);

  // The holiday card "添加节日" appends (see newHoliday).
  Json newHoliday(const std::string& worldId, const Json& editor);

  // {draft, cards}: the draft regime and the preview wall over the editor's system regimes (those of
  // the world's system named by the editor; none when it names no system of the world).
  Json preview(const std::string& worldId, const Json& editor);

 private:
  store::Store& store_;
};

}  // namespace lk::time
