// One client connection as the HTTP library reads and writes it, with a budget for each request:
// its head and body must arrive before a deadline and within a byte limit, however slowly or
// endlessly the client sends.
#pragma once

#include <httplib.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>

namespace lk::server {

struct ConnectionLimits {
  // Time from a request's first byte until its whole head and body have arrived.
  std::chrono::milliseconds requestDeadline{10000};
  // Longest silence inside a request, and longest wait for the client to accept a write.
  std::chrono::milliseconds readTimeout{5000};
  std::chrono::milliseconds writeTimeout{5000};
  // Bytes one request may send, head included; chunked bodies are counted here as they arrive.
  std::size_t maxRequestBytes = 33u * 1024u * 1024u;
};

class ConnectionStream final : public httplib::Stream {
 public:
  ConnectionStream(socket_t sock, ConnectionLimits limits);

  // Waits until the next request starts to arrive; false after `idle` without one, or once
  // `stopping` says the server is shutting down.
  bool awaitRequest(std::chrono::milliseconds idle, const std::function<bool()>& stopping);
  // Starts the next request's budget.
  void beginRequest();
  // True once a read was refused because the request ran past its deadline or byte budget; the
  // library answers such a request with 400 and would go on reading, so the connection must end.
  bool overBudget() const { return overBudget_; }

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, std::size_t size) override;
  ssize_t write(const char* ptr, std::size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return sock_; }

 private:
  // Milliseconds a read may still wait: the silence limit, cut short by the request's deadline.
  int readWaitMs() const;

  socket_t sock_;
  ConnectionLimits limits_;
  std::chrono::steady_clock::time_point deadline_;
  std::size_t requestBytes_ = 0;
  mutable bool overBudget_ = false;
  // The library reads request lines a byte at a time; the buffer keeps that to one recv per packet.
  std::array<char, 4096> buffer_{};
  std::size_t bufferStart_ = 0;
  std::size_t bufferEnd_ = 0;
};

}  // namespace lk::server
