// What a handler gets: its validated arguments, the program's services, and a queue of change events.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/text/json.h"

namespace lk::server {

struct AppContext;

class RpcCall {
 public:
  RpcCall(AppContext& app, const Json& args) : app_(app), args_(args) {}

  AppContext& app() { return app_; }
  const Json& args() const { return args_; }

  // Accessors for arguments the router has already checked against the declaration.
  // An optional argument that is absent or null reads as nothing.
  bool has(const char* name) const;
  std::string string(const char* name) const;
  std::optional<std::string> optionalString(const char* name) const;
  std::int64_t integer(const char* name) const;
  std::optional<std::int64_t> optionalInteger(const char* name) const;
  double number(const char* name) const;
  bool boolean(const char* name) const;
  std::optional<bool> optionalBoolean(const char* name) const;
  // Objects, arrays and untyped values; null when absent.
  const Json& json(const char* name) const;

  // Answers with an already serialised JSON value (stored documents passed on without parsing them);
  // the handler's returned value is then ignored.
  void setResultText(std::string json) { resultText_ = std::move(json); }
  std::optional<std::string>& resultText() { return resultText_; }

  // Queues a change event; the router publishes the queue, in order, only when the handler succeeds.
  void publish(Json event) { events_.push_back(std::move(event)); }
  std::vector<Json>& events() { return events_; }

 private:
  AppContext& app_;
  const Json& args_;
  std::vector<Json> events_;
  std::optional<std::string> resultText_;
};

}  // namespace lk::server
