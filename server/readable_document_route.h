// The world dossier's two deliveries over HTTP:
//   GET  /rpc/readable-documents/<worldId>/word        the Word form as a download
//   POST /rpc/readable-documents/<worldId>/print-page  {"mobile": bool} makes the print page and keeps
//        it; the answer names its address and the fallback download
//   GET  /print-pages/<id>                             the kept page, for a new window (no token: the
//        window cannot send it; the random id is the key and the Host check still applies)
//   GET  /rpc/print-pages/<id>/download                the same page as an .html download whose print
//        script is inlined, for when no window could be opened (a file opened from disk has no server)
#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "server/app_context.h"
#include "server/print_page_store.h"

namespace lk::server {

inline constexpr const char* kPrintPagePrefix = "/print-pages/";
// The print button and the automatic printing live in this file of the embedded interface.
inline constexpr const char* kPrintScriptPath = "/print-page.js";

struct WordDocumentFile {
  std::string fileName;
  std::string mimeType;
  std::string text;
};

// The dossier's Word form, built under the core mutex. Throws CoreError (WORLD_NOT_FOUND, ...).
WordDocumentFile exportWordDocumentFile(AppContext& app, std::mutex& coreMutex, const std::string& worldId);

struct PreparedPrintPage {
  std::string id;
  std::string pageName;
  std::string fallbackFileName;
};

// Makes the dossier's print page (automatic printing unless mobile) and keeps it in the store.
PreparedPrintPage preparePrintPage(AppContext& app, std::mutex& coreMutex, PrintPageStore& pages,
                                   const std::string& worldId, bool mobile);

// The page with its print script's reference replaced by the script's text, so that the file works
// when it is opened from disk. Unchanged when the page does not reference the script.
std::string withInlinePrintScript(const std::string& page, std::string_view script);

}  // namespace lk::server
