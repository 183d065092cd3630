// The timeline page's stored side: reading everything the view is computed from (rebuilding the
// temporal index first when the page opens or refreshes), then the view, an action, or the chronicle.
#pragma once

#include <memory>
#include <string>

#include "core/store/store.h"
#include "core/text/json.h"
#include "core/time/timeline_view.h"

namespace lk::time {

class TimelineService {
 public:
  explicit TimelineService(store::Store& store) : store_(store) {}

  // The world's source: the current calendar (the default one made on first use), the index rows
  // (rebuilt for the whole world first when rebuild is set), visible modules and entries, the
  // holidays marked for the timeline, the eras and the current system's regimes.
  // WORLD_NOT_FOUND for a missing world; "IndexedDB is not available. …" without a database.
  TimelineSource loadSource(const std::string& worldId, bool rebuild);

  // The same, kept between calls: while the database has had no write since the world's source was
  // read, a view (zoom, pan, filter) reuses it instead of reading 20 000 entries again. A rebuild
  // always reads anew.
  std::shared_ptr<const TimelineSource> source(const std::string& worldId, bool rebuild);

  // {view, notice}: the action (when not null) applied to the state, then the whole view.
  Json view(const std::string& worldId, const Json& state, const Json& action, bool rebuild);

  // The chronicle document for the state (see buildChronicleDocument).
  Json chronicle(const std::string& worldId, const Json& state, const std::string& localDate);

 private:
  store::Store& store_;
};

}  // namespace lk::time
