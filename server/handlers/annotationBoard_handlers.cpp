// Handlers of the "annotationBoard" service: the annotation review board.
#include "core/worlds/annotation_board.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {

Json annotationBoard_view(RpcCall& call) {
  return worlds::annotationBoard(call.app().store, call.string("worldId"), call.optionalString("status").value_or(""),
                                 call.optionalString("kind").value_or(""), call.optionalString("query").value_or(""));
}

}  // namespace lk::server::handlers
