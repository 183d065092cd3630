// The HTTP library's server with our own connection loop: every request is read under a deadline
// and a byte budget (see ConnectionStream), so slow or endless clients cannot hold a worker.
#pragma once

#include <httplib.h>

#include "server/connection_stream.h"

namespace lk::server {

class GuardedHttpServer final : public httplib::Server {
 public:
  explicit GuardedHttpServer(ConnectionLimits limits) : limits_(limits) {}

  // Called by a handler that refused a body it did not read: the connection ends after the answer
  // instead of reading the rest of that body as the next request. The answer says so, so that a
  // client does not send its next request down a connection that is closing.
  static void closeAfterResponse(httplib::Response& res);

 private:
  bool process_and_close_socket(socket_t sock) override;

  ConnectionLimits limits_;
};

}  // namespace lk::server
