// Script messages in, dispatcher replies out.
#include "host/bridge_channel.h"

#include <iostream>

#include "host/bridge_script.h"

namespace lk::host {

BridgeChannel::BridgeChannel(WebKitUserContentManager* manager, WebKitWebView* view, std::string pageOrigin,
                             const std::string& siteOrigin, const BridgeDispatcher& dispatcher)
    : manager_(manager), view_(view), pageOrigin_(std::move(pageOrigin)), dispatcher_(dispatcher) {
  // Registers the reply-capable handler for this channel name in the default script world.
  webkit_user_content_manager_register_script_message_handler_with_reply(manager_, kBridgeChannel, nullptr);
  const std::string signal = std::string("script-message-with-reply-received::") + kBridgeChannel;
  // The detail limits the signal to this channel. Because `this` is the user data, the destructor
  // must disconnect the handler before the object goes away.
  handler_ = g_signal_connect(manager_, signal.c_str(), G_CALLBACK(onMessage), this);

  // Only top documents of our loopback host get the flag and invoke(). WebKit's user-script patterns
  // cannot name a port; the exact origin is checked again for every message.
  const std::string allowed = "http://127.0.0.1/*";
  // WebKit reads the allow list up to the null pointer.
  const gchar* allowList[] = {allowed.c_str(), nullptr};
  const std::string source = bridgeScript(siteOrigin);
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowList, nullptr);
  webkit_user_content_manager_add_script(manager_, script);
  // The manager holds its own reference once the script is added, so this one can be released.
  webkit_user_script_unref(script);
}

BridgeChannel::~BridgeChannel() {
  if (handler_ != 0) g_signal_handler_disconnect(manager_, handler_);
  webkit_user_content_manager_unregister_script_message_handler(manager_, kBridgeChannel);
}

bool BridgeChannel::viewShowsInterface() const {
  const char* uri = webkit_web_view_get_uri(view_);
  if (uri == nullptr) return false;
  const std::string u(uri);
  // The prefix includes the "/" after the origin, so an origin ending in ":8080" does not match a
  // page at ":80800/".
  return u.compare(0, pageOrigin_.size() + 1, pageOrigin_ + "/") == 0;
}

gboolean BridgeChannel::onMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                  gpointer data) {
  auto* self = static_cast<BridgeChannel*>(data);
  // Checked for every message, because the view may have moved to another page since the script
  // ran.
  if (!self->viewShowsInterface()) {
    webkit_script_message_reply_return_error_message(reply, "the bridge answers only the interface's own pages");
    return TRUE;
  }
  // A value that cannot become JSON gives null here; it is parsed as empty text and refused below.
  char* text = jsc_value_to_json(message, 0);
  const auto parsed = text::parseJson(text != nullptr ? text : "");
  g_free(text);
  if (!parsed || !parsed->is_object() || !parsed->contains("command") || !(*parsed)["command"].is_string()) {
    webkit_script_message_reply_return_error_message(reply, "a bridge call needs a command name");
    return TRUE;
  }
  const std::string command = (*parsed)["command"].get<std::string>();
  // A call without "args" passes JSON null to the dispatcher.
  const Json args = parsed->contains("args") ? (*parsed)["args"] : Json(nullptr);
  const BridgeReply r = self->dispatcher_.invoke(command, args);
  if (!r.ok) {
    std::cerr << "[DesktopHost] bridge refused " << command << ": " << r.error << "\n";
    webkit_script_message_reply_return_error_message(reply, r.error.c_str());
    return TRUE;
  }
  const std::string json = r.value.dump();
  // The reply value is built in the message's own JavaScript context, so the page can use it.
  JSCValue* value = jsc_value_new_from_json(jsc_value_get_context(message), json.c_str());
  webkit_script_message_reply_return_value(reply, value);
  // The reply keeps what it needs, so this reference is dropped once the value has been handed
  // over.
  g_object_unref(value);
  return TRUE;
}

}  // namespace lk::host
