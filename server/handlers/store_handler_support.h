// What the store's RPC handlers share: announcing changes and converting arguments and results.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/common/core_error.h"
#include "core/store/world_change.h"
#include "core/text/json.h"
#include "server/app_context.h"
#include "server/rpc_call.h"

namespace lk::server::handlers {

// Queues a change event; the router sends it after the handler's writes were committed.
inline void announce(RpcCall& call, const char* kind, const char* action, const std::string& worldId,
                     const std::string& entityId = {}) {
  call.publish(store::worldChangeEvent(kind, action, worldId, entityId));
}

// An array argument of strings.
inline std::vector<std::string> stringList(RpcCall& call, const char* name) {
  std::vector<std::string> out;
  for (const auto& v : call.json(name)) {
    if (!v.is_string()) throw CoreError(codes::invalidArgument, std::string("Argument ") + name + " must hold strings.");
    out.push_back(v.get<std::string>());
  }
  return out;
}

inline Json orNull(const std::optional<Json>& record) { return record ? *record : Json(); }

inline Json array(std::vector<Json> records) {
  Json out = Json::array();
  for (auto& r : records) out.push_back(std::move(r));
  return out;
}

inline Json array(const std::vector<std::string>& strings) {
  Json out = Json::array();
  for (const auto& s : strings) out.push_back(s);
  return out;
}

// The record's `worldId`, or "" when there is no record or it has none.
inline std::string worldOf(const std::optional<Json>& record) {
  if (!record) return {};
  const auto it = record->find("worldId");
  return it != record->end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace lk::server::handlers
