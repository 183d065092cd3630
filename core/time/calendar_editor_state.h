// The calendar page's editor state and the regime drafted from it. The page holds the state; the core
// derives the draft on every change, so what the page previews is what a save stores.
//
// Editor state: {systemId, regimeId, name, reformYear, weekLength, effectiveFromDay, previewDay,
// months: [{id, order, name, days, alias?}], leapInterval, leapDayName, holidays: [...]}. Numbers may
// arrive as numbers, integer strings, or null / "" for an empty box.
#pragma once

#include <cstdint>
#include <string>

#include "core/store/clock.h"
#include "core/text/json.h"

namespace lk::time {

inline constexpr const char* kPendingRegimeId = "calendar_regime_pending";
inline constexpr const char* kPendingSystemId = "calendar_system_pending";
inline constexpr const char* kPageRegimeDescription = "从页面编辑器保存的历法制度阶段。";

// The editor before anything is loaded: 默认制度, year 0, a 7-day week from day 0, twelve 30-day months
// 第1月 … 第12月 (month ids empty), no leap rule, leap day name 闰日, no holidays.
Json defaultEditorState();

// The editor showing a regime of a system: its id, name, reformYear, start (also the preview day),
// week length (at least 1), leap interval (`every`, missing = 1, under an interval rule, else 0), leap
// day name (`dayName` or 闰日) and copies of its months. The holidays are kept from `editor`.
Json applyRegimeToEditor(const Json& editor, const Json& regime, const std::string& systemId);

// A whole number from an editor box: the fallback for null, absent or ""; INVALID_ARGUMENT naming the
// key for anything that is not a whole number within ±(2^53 − 1).
std::int64_t editorInteger(const Json& editor, const char* key, std::int64_t fallback);

// The regime the editor describes (id the loaded one or calendar_regime_pending, system the loaded one
// or calendar_system_pending, the page's description, active, open-ended; weekdays calendar_weekday_N
// named 晨日 … 星日 then 第N日; an interval leap rule adding one day when the interval is above 0), with
// both time stamps `now`. Month and week counts are bounded (INVALID_ARGUMENT past them).
Json draftRegime(const Json& editor, const std::string& now);

}  // namespace lk::time
