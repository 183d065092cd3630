// The bridge's command table.
#include "host/bridge_dispatcher.h"

namespace lk::host {
namespace {

// These are the full command strings the page sends, with the plugin prefix. invoke compares
// against them exactly, so any change here must match the drag-region command strings hard-coded
// in the injected script.
constexpr std::string_view kVersion = "plugin:app|version";
constexpr std::string_view kOpenUrl = "plugin:opener|open_url";
constexpr std::string_view kStartDragging = "plugin:window|start_dragging";
constexpr std::string_view kToggleMaximise = "plugin:window|internal_toggle_maximize";

// A reply carries either a value with an empty error, or a null value with a reason; callers test
// ok first.
BridgeReply success(Json value) { return BridgeReply{true, std::move(value), ""}; }
BridgeReply failure(std::string why) { return BridgeReply{false, nullptr, std::move(why)}; }

}  // namespace

BridgeDispatcher::BridgeDispatcher(std::string version, UrlScope scope, BridgeEffects effects)
    : version_(std::move(version)), scope_(std::move(scope)), effects_(std::move(effects)) {}

// The list is built on the first call and then shared, and the configuration dump shows it in this
// order. It must stay in step with the branches of invoke, because nothing ties the two together.
const std::vector<std::string>& BridgeDispatcher::grantedCommands() {
  static const std::vector<std::string> names = {std::string(kVersion), std::string(kOpenUrl),
                                                 std::string(kStartDragging), std::string(kToggleMaximise)};
  return names;
}

BridgeReply BridgeDispatcher::invoke(std::string_view command, const Json& args) const {
  // Null arguments pass, so commands that take none need send none. An array, string or number is
  // refused before the command is looked at, so an unknown command with such arguments reports the
  // argument error.
  if (!args.is_null() && !args.is_object()) return failure("arguments must be an object");
  if (command == kVersion) return success(version_);
  if (command == kOpenUrl) return openUrl(args);
  // Both window gestures reply success whether or not an effect is installed.
  if (command == kStartDragging) {
    if (effects_.startDragging) effects_.startDragging();
    return success(nullptr);
  }
  if (command == kToggleMaximise) {
    if (effects_.toggleMaximise) effects_.toggleMaximise();
    return success(nullptr);
  }
  return failure("command " + std::string(command) + " not allowed");
}

// Checks run in a fixed order: shape, then the refused "with" field, then the scope, then the
// effect. A bad URL is reported before the missing-browser case.
BridgeReply BridgeDispatcher::openUrl(const Json& args) const {
  if (!args.is_object() || !args.contains("url") || !args["url"].is_string()) {
    return failure("open_url needs a url string");
  }
  // Naming another application would bypass the user's choice of browser; the interface never does.
  if (args.contains("with") && !args["with"].is_null()) return failure("opening with a named application is not allowed");
  // Only a URL the scope admits reaches the effect, and the effect receives the value admit
  // returned rather than the raw argument.
  const std::string url = args["url"].get<std::string>();
  const auto admitted = scope_.admit(url);
  if (!admitted) return failure("url not allowed by the scope: " + url);
  if (!effects_.openUrl) return failure("no system browser is configured");
  // The effect reports success with an empty string; any other text goes back to the page as the
  // error.
  if (std::string why = effects_.openUrl(*admitted); !why.empty()) return failure(why);
  return success(nullptr);
}

}  // namespace lk::host
