// Handlers of the "calendarRepository" service: a world's calendar systems, regimes and holidays, the
// default calendar and reforms. Every call names its world; records of another world are not served.
#include "core/store/repository_support.h"
#include "core/time/calendar_reform.h"
#include "core/time/calendar_repository.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {
namespace {

// A new repository over the shared store is built for each call.
time::CalendarRepository calendars(RpcCall& call) { return time::CalendarRepository(call.app().store); }

// True only when the record exists and its world matches, so a missing record and a record of
// another world are treated alike by every caller.
bool ofWorld(const std::optional<Json>& record, const std::string& worldId) { return record && worldOf(record) == worldId; }

// The record stamped with the world the call names, so a write cannot land in another world.
Json stamped(RpcCall& call, const char* name, const std::string& worldId) {
  Json record = call.json(name);
  // Null, arrays and plain values are all refused with invalidArgument before any world is written
  // into them.
  if (!record.is_object()) throw CoreError(codes::invalidArgument, std::string("Argument ") + name + " must be an object.");
  // Any worldId the caller put in the record is overwritten rather than refused.
  record["worldId"] = worldId;
  return record;
}

}  // namespace

Json calendarRepository_listSystemsByWorld(RpcCall& call) {
  return array(calendars(call).listSystemsByWorld(call.string("worldId")));
}

Json calendarRepository_listRegimesByWorld(RpcCall& call) {
  return array(calendars(call).listRegimesByWorld(call.string("worldId")));
}

Json calendarRepository_listRegimesBySystem(RpcCall& call) {
  auto repo = calendars(call);
  const std::string systemId = call.string("systemId");
  // A system that is missing or belongs to another world gives an empty list, so the caller cannot
  // tell the two cases apart.
  if (!ofWorld(repo.getSystem(systemId), call.string("worldId"))) return Json::array();
  return array(repo.listRegimesBySystem(systemId));
}

Json calendarRepository_getRegime(RpcCall& call) {
  const auto regime = calendars(call).getRegime(call.string("id"));
  // A regime that is missing or of another world comes back as JSON null.
  return ofWorld(regime, call.string("worldId")) ? *regime : Json();
}

Json calendarRepository_listHolidaysByWorld(RpcCall& call) {
  return array(calendars(call).listHolidaysByWorld(call.string("worldId")));
}

Json calendarRepository_listTimelineHolidays(RpcCall& call) {
  return array(calendars(call).listTimelineHolidays(call.string("worldId")));
}

Json calendarRepository_saveHolidays(RpcCall& call) {
  return array(calendars(call).saveHolidays(call.string("worldId"), call.json("holidays")));
}

Json calendarRepository_countTemporalReferences(RpcCall& call) {
  auto repo = calendars(call);
  const std::string regimeId = call.string("regimeId");
  // Answers 0 without counting anything when the regime is missing or of another world.
  if (!ofWorld(repo.getRegime(regimeId), call.string("worldId"))) return 0;
  return repo.countTemporalReferences(regimeId);
}

Json calendarRepository_upsertSystem(RpcCall& call) {
  const std::string worldId = call.string("worldId");
  // The world is read before the record is stamped, so the stored system always carries the world
  // the call names.
  return calendars(call).upsertSystem(stamped(call, "system", worldId));
}

Json calendarRepository_upsertRegime(RpcCall& call) {
  const std::string worldId = call.string("worldId");
  return calendars(call).upsertRegime(stamped(call, "regime", worldId));
}

Json calendarRepository_createReform(RpcCall& call) {
  time::ReformRequest request{call.string("worldId"), call.string("calendarSystemId"), call.string("sourceRegimeId"),
                              call.json("nextRegime"), call.optionalString("reformTitle"),
                              call.optionalString("reformSummary")};
  // Reforms are made on the store directly instead of through the repository; title and summary
  // may be absent.
  auto result = time::createReform(call.app().store, request);
  // The module is announced only if the reform created one; the entry is announced every time,
  // using the request's world.
  if (result.moduleCreated) announce(call, "module", "created", request.worldId, store::detail::stringOf(result.module, "id"));
  announce(call, "entry", "created", request.worldId, store::detail::stringOf(result.entry, "id"));
  // Each part of the result is moved into the reply, so result must not be read after this point.
  return Json{{"regime", std::move(result.regime)},
              {"retiredRegime", std::move(result.retiredRegime)},
              {"entry", std::move(result.entry)},
              {"module", std::move(result.module)},
              {"moduleCreated", result.moduleCreated}};
}

Json calendarRepository_ensureDefaultCalendar(RpcCall& call) {
  // The created flag comes from the repository and is passed on beside the system and regime.
  auto current = calendars(call).ensureDefaultCalendar(call.string("worldId"));
  return Json{{"system", std::move(current.system)}, {"regime", std::move(current.regime)}, {"created", current.created}};
}

}  // namespace lk::server::handlers
