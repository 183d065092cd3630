// The calendar the entry editor converts world dates with: the world's current stored calendar, or,
// while the world has none, the default calendar's regime unsaved.
#pragma once

#include <string>

#include "core/store/database.h"
#include "core/text/json.h"

namespace lk::worlds {

// {system, regime, stored}. The stored calendar: the default system (else the first), its first
// active regime by start (else its last). Without one: the default calendar (默认历法 / 默认制度,
// 12 months of 30 days from day 0, 7-day week, no leap rule) with empty ids and stored false; date
// values entered against it carry no calendar ids until the world's calendar is saved.
Json editorCalendar(store::Database& db, const std::string& worldId);

}  // namespace lk::worlds
