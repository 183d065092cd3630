// The commands the page may send to the host, and nothing more: the version, the scoped opener and
// the two window gestures of drag regions. Pure logic; the GTK side supplies the effects.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/json.h"
#include "host/url_scope.h"

namespace lk::host {

struct BridgeReply {
  bool ok = false;
  Json value;         // the result when ok
  std::string error;  // why not, otherwise
};

struct BridgeEffects {
  // Starts the system browser on an address already admitted by the scope; "" or the failure.
  std::function<std::string(const std::string& url)> openUrl;
  std::function<void()> startDragging;
  std::function<void()> toggleMaximise;
};

class BridgeDispatcher {
 public:
  BridgeDispatcher(std::string version, UrlScope scope, BridgeEffects effects);

  // Runs one command with its JSON arguments. Unknown commands are refused by name.
  BridgeReply invoke(std::string_view command, const Json& args) const;

  // The command names this host grants, in a fixed order.
  static const std::vector<std::string>& grantedCommands();

 private:
  BridgeReply openUrl(const Json& args) const;

  std::string version_;
  UrlScope scope_;
  BridgeEffects effects_;
};

}  // namespace lk::host
