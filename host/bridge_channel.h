// The page's way to the bridge: a WebKit script-message channel with reply. It exists only inside
// the window's web view, never on the HTTP server, so no other local page can reach it.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "host/bridge_dispatcher.h"

namespace lk::host {

class BridgeChannel {
 public:
  // Registers the channel and the document-start script on `manager`. Messages are answered only
  // while `view` shows a page of `pageOrigin` ("http://127.0.0.1:PORT").
  BridgeChannel(WebKitUserContentManager* manager, WebKitWebView* view, std::string pageOrigin,
                const std::string& siteOrigin, const BridgeDispatcher& dispatcher);
  ~BridgeChannel();
  BridgeChannel(const BridgeChannel&) = delete;
  BridgeChannel& operator=(const BridgeChannel&) = delete;

 private:
  static gboolean onMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                            gpointer self);
  bool viewShowsInterface() const;

  WebKitUserContentManager* manager_;
  WebKitWebView* view_;
  std::string pageOrigin_;
  const BridgeDispatcher& dispatcher_;
  gulong handler_ = 0;
};

}  // namespace lk::host
