// Tests over the real server: one RPC call, and a reader of the event stream.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/text/json.h"

namespace lk::testing {

struct Answer {
  int status;
  Json body;
};

// Posts the arguments to /rpc/<op>; status 0 when no answer came.
Answer rpc(httplib::Client& c, const std::string& op, const Json& args);

// Reads the event stream on its own thread and hands over the events as they arrive.
class EventReader {
 public:
  // Returns once the server has said the stream is connected (or after ten seconds).
  explicit EventReader(int port);
  ~EventReader();
  // Waits (bounded) until n events have arrived and returns them all.
  std::vector<Json> waitFor(std::size_t n);

 private:
  httplib::Client client_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::string buffer_;
  std::vector<Json> events_;
  bool connected_ = false;
  bool stop_ = false;
};

}  // namespace lk::testing
