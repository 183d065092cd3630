// The keep-alive loop of one connection.
#include "server/guarded_http_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lk::server {
namespace {

// Handlers run on the thread of their connection's loop.
thread_local bool closeRequested = false;

// A client may still be sending a body we refused. Closing with its bytes unread would reset the
// connection and could destroy our answer before the client reads it; so stop writing, discard what
// still arrives for a moment, then close.
void lingeringClose(socket_t sock) {
  ::shutdown(sock, SHUT_WR);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  char discard[16384];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{sock, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    if (::recv(sock, discard, sizeof(discard), 0) <= 0) break;
  }
  ::close(sock);
}

}  // namespace

void GuardedHttpServer::closeAfterResponse(httplib::Response& res) {
  closeRequested = true;
  res.set_header("Connection", "close");
}

bool GuardedHttpServer::process_and_close_socket(socket_t sock) {
  ConnectionStream stream(sock, limits_);
  const auto stopping = [this] { return svr_sock_ == INVALID_SOCKET; };
  const std::chrono::milliseconds idle(keep_alive_timeout_sec_ * 1000);
  bool ok = false;
  bool refusedMidRequest = false;
  for (std::size_t left = keep_alive_max_count_; left > 0; --left) {
    if (!stream.awaitRequest(idle, stopping)) break;
    stream.beginRequest();
    bool closed = false;
    closeRequested = false;
    ok = process_request(stream, left == 1, closed, nullptr);
    refusedMidRequest = closeRequested || stream.overBudget();
    if (!ok || closed || refusedMidRequest) break;
  }
  if (refusedMidRequest) {
    lingeringClose(sock);
  } else {
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
  }
  return ok;
}

}  // namespace lk::server
