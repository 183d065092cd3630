// Handlers of the "calendarPage" service: the calendar page's load, previews and saves.
#include "core/store/repository_support.h"
#include "core/time/calendar_page_service.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {
namespace {

// Builds a new service over the app's store on every call, so the handlers keep no state between
// calls and each one works on the store as it stands.
time::CalendarPageService page(RpcCall& call) { return time::CalendarPageService(call.app().store); }

}  // namespace

Json calendarPage_load(RpcCall& call) { return page(call).load(call.string("worldId")); }

Json calendarPage_preview(RpcCall& call) { return page(call).preview(call.string("worldId"), call.json("editor")); }

Json calendarPage_saveRules(RpcCall& call) {
  // The editor and referenceCount arguments go to the service as given; referenceCount may be
  // absent.
  return page(call).saveRules(call.string("worldId"), call.json("editor"), call.optionalInteger("referenceCount"));
}

Json calendarPage_createReform(RpcCall& call) {
  const std::string worldId = call.string("worldId");
  Json out = page(call).createReform(worldId, call.json("editor"));
  // The module event is sent only when the reply's moduleCreated is true, while the entry event
  // follows in every case, with both ids read from the reply rather than from the call.
  if (out["moduleCreated"] == true) announce(call, "module", "created", worldId, store::detail::stringOf(out["module"], "id"));
  announce(call, "entry", "created", worldId, store::detail::stringOf(out["entry"], "id"));
  return out;
}

Json calendarPage_newHoliday(RpcCall& call) { return page(call).newHoliday(call.string("worldId"), call.json("editor")); }

Json calendarPage_saveHolidays(RpcCall& call) {
  return page(call).saveHolidays(call.string("worldId"), call.json("editor"));
}

}  // namespace lk::server::handlers
