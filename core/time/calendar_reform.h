// Calendar reform: one regime retired, the next one started, and the change recorded as an entry of the
// world's "历法改制" module, all in one transaction.
#pragma once

#include <optional>
#include <string>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::time {

inline constexpr const char* kReformModuleName = "历法改制";

struct ReformRequest {
  std::string worldId;
  // The stored system and the stored regime to retire; both must be the world's, the regime the system's.
  std::string calendarSystemId;
  std::string sourceRegimeId;
  Json nextRegime;
  std::optional<std::string> reformTitle;
  std::optional<std::string> reformSummary;
};

struct ReformResult {
  Json system;
  Json retiredRegime;
  Json regime;  // the new active regime, with reformEventId
  Json entry;   // the reform entry
  Json module;  // the reform module
  bool moduleCreated = false;
};

// With D the next regime's start: the source is retired with end D − 1 (not validated, so a reform on
// or before its start leaves it ending before it starts); the next regime becomes the active, open
// regime of the system (a fresh id when its id is a pending one or the source's own), validated with
// checkRegime. Then, in one transaction: the system (new updatedAt), both regimes, the reform module
// (found by name or created), the reform entry dated D under the new regime, its index row, and the new
// regime's reformEventId. A failure anywhere leaves every table as it was. The caller announces
// "module" "created" (when moduleCreated) and "entry" "created".
// Errors: CALENDAR_REGIME_INVALID (messages joined by line breaks), WORLD_NOT_FOUND,
// CALENDAR_SYSTEM_NOT_FOUND, CALENDAR_REGIME_NOT_FOUND, INVALID_ARGUMENT for a start that is no day,
// "IndexedDB is not available. Cannot create calendar reform." without a database.
ReformResult createReform(store::Store& store, const ReformRequest& request);

// The same inside a caller's transaction.
ReformResult createReformIn(store::Database& db, const ReformRequest& request);

}  // namespace lk::time
