// The second window the page may open: one of our print pages in a web view related to the main one
// (same web process, same settings), whose print request runs GTK's print dialog. It shows only the
// page it was opened for; anything else it would navigate to is refused, or, when the user clicked an
// address in scope, handed to the system browser.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "host/url_scope.h"

namespace lk::host {

struct PrintWindowSettings {
  std::string pageOrigin;
  const UrlScope* scope = nullptr;
  std::string opener;
  // Test hook: print straight to this PDF file through WebKit's print operation, without the dialog.
  std::string printToFile;
};

// Answers the main view's "create" for a print page: the new view, shown once WebKit says it is
// ready. The window frees itself when it closes.
GtkWidget* openPrintWindow(WebKitWebView* parent, const PrintWindowSettings& settings);

// Closes every print window still open (the program is going away).
void closePrintWindows();

}  // namespace lk::host
