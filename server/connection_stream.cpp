// Reads and writes of one client connection under the request budget.
#include "server/connection_stream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace lk::server {
namespace {

using Clock = std::chrono::steady_clock;

// Returns 1 when the wanted event or a hang-up or error is reported, leaving the caller's read or
// write to see the failure. It returns 0 on timeout and -1 on a poll error or any other event. An
// EINTR restarts the wait with the full timeout.
int pollFor(socket_t sock, short events, int timeoutMs) {
  pollfd p{sock, events, 0};
  for (;;) {
    const int n = ::poll(&p, 1, timeoutMs);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n;
    return (p.revents & (events | POLLHUP | POLLERR)) ? 1 : -1;  // POLLNVAL: not a socket any more
  }
}

// For a family other than IPv4 or IPv6, ip becomes empty and port is left unchanged.
void addressOf(const sockaddr_storage& addr, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (addr.ss_family == AF_INET) {
    const auto& a = reinterpret_cast<const sockaddr_in&>(addr);
    ::inet_ntop(AF_INET, &a.sin_addr, text, sizeof(text));
    port = ntohs(a.sin_port);
  } else if (addr.ss_family == AF_INET6) {
    const auto& a = reinterpret_cast<const sockaddr_in6&>(addr);
    ::inet_ntop(AF_INET6, &a.sin6_addr, text, sizeof(text));
    port = ntohs(a.sin6_port);
  }
  ip = text;
}

}  // namespace

// The first request's deadline counts from construction.
ConnectionStream::ConnectionStream(socket_t sock, ConnectionLimits limits)
    : sock_(sock), limits_(limits), deadline_(Clock::now() + limits.requestDeadline) {}

bool ConnectionStream::awaitRequest(std::chrono::milliseconds idle, const std::function<bool()>& stopping) {
  if (bufferStart_ < bufferEnd_) return true;  // a pipelined request is already here
  const auto until = Clock::now() + idle;
  // Short slices, so a stopping server does not wait out every idle connection.
  constexpr int kSliceMs = 100;
  // Returns false once stopping() holds, the idle time runs out or poll fails. With idle = 5000 ms
  // that is at most about 50 slices of 100 ms.
  while (!stopping()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return false;
    const int n = pollFor(sock_, POLLIN, static_cast<int>(std::min<long long>(left, kSliceMs)));
    if (n < 0) return false;
    if (n > 0) return true;
  }
  return false;
}

// Bytes already buffered from the previous read belong to this request, so they start its byte
// count and the deadline restarts.
void ConnectionStream::beginRequest() {
  deadline_ = Clock::now() + limits_.requestDeadline;
  requestBytes_ = bufferEnd_ - bufferStart_;
}

// Example: with 3000 ms left before the deadline and readTimeout 1000 ms this is 1000; past the
// deadline it is 0.
int ConnectionStream::readWaitMs() const {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, limits_.readTimeout.count()));
}

bool ConnectionStream::is_readable() const {
  if (bufferStart_ < bufferEnd_) return true;
  const int wait = readWaitMs();
  if (wait > 0 && pollFor(sock_, POLLIN, wait) > 0) return true;
  // A wait that timed out while deadline time remains is not marked over budget; only a spent
  // deadline is.
  if (readWaitMs() == 0) overBudget_ = true;
  return false;
}

bool ConnectionStream::is_writable() const {
  // Waits up to writeTimeout for room to send; a timeout or poll error counts as not writable.
  if (pollFor(sock_, POLLOUT, static_cast<int>(limits_.writeTimeout.count())) <= 0) return false;
  // A peer that hung up reads as end-of-file; the event stream learns of it here.
  if (pollFor(sock_, POLLIN, 0) <= 0) return true;
  char probe;
  // With input pending, a peek of 0 bytes means the peer closed, and that reports the socket as
  // not writable.
  return ::recv(sock_, &probe, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

ssize_t ConnectionStream::read(char* ptr, std::size_t size) {
  if (bufferStart_ < bufferEnd_) {
    const std::size_t n = std::min(size, bufferEnd_ - bufferStart_);
    std::memcpy(ptr, buffer_.data() + bufferStart_, n);
    bufferStart_ += n;
    return static_cast<ssize_t>(n);
  }
  // Buffered bytes are still handed out above even when the budget is spent; only a fresh recv is
  // refused.
  if (requestBytes_ >= limits_.maxRequestBytes) {
    overBudget_ = true;
    return -1;
  }
  if (!is_readable()) return -1;
  const std::size_t room = limits_.maxRequestBytes - requestBytes_;
  // A read at least as large as the buffer goes straight into the caller's memory. A smaller one
  // fills the buffer and is served from it by the recursive call, which returns at once because
  // the buffer is then non-empty.
  const bool direct = size >= buffer_.size();
  char* target = direct ? ptr : buffer_.data();
  // Capping by room keeps requestBytes_ from ever passing maxRequestBytes.
  const std::size_t want = std::min(direct ? size : buffer_.size(), room);
  ssize_t n;
  do {
    n = ::recv(sock_, target, want, 0);
  } while (n < 0 && errno == EINTR);
  // 0 (end of file) and errors go back to the caller as they are, with the buffer untouched.
  if (n <= 0) return n;
  requestBytes_ += static_cast<std::size_t>(n);
  if (direct) return n;
  bufferStart_ = 0;
  bufferEnd_ = static_cast<std::size_t>(n);
  return read(ptr, size);
}

ssize_t ConnectionStream::write(const char* ptr, std::size_t size) {
  if (!is_writable()) return -1;
  ssize_t n;
  do {
    // MSG_NOSIGNAL stops a closed peer from raising SIGPIPE. The count returned may be shorter
    // than size.
    n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  return n;
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage addr{};
  socklen_t len = sizeof(addr);
  // When getpeername fails, ip and port are left as the caller passed them.
  if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) addressOf(addr, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage addr{};
  socklen_t len = sizeof(addr);
  if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) addressOf(addr, ip, port);
}

}  // namespace lk::server
