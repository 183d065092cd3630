// The calendar the entry editor converts world dates with: the world's current calendar, made on
// first need.
#pragma once

#include <string>

#include "core/store/database.h"
#include "core/text/json.h"

namespace lk::worlds {

// {system, regime, stored}. The current calendar: the default system (else the first), its first
// active regime by start (else its last); a world without one gets the default calendar (默认历法 /
// 默认制度, 12 months of 30 days from day 0, 7-day week, no leap rule) stored now, once, even under
// parallel first loads. Only for a world that is not stored is that calendar given unsaved, with
// empty ids and stored false.
Json editorCalendar(store::Database& db, const std::string& worldId);

}  // namespace lk::worlds
