// The world dossier ("世界档案"): one self-contained, human-readable HTML page generated from a world,
// and its two deliveries (the Word-compatible form and the print page that becomes a PDF). The
// dossier is for reading only; it cannot be imported again.
//
// Final signatures (namespace lk::exchange):
//   ReadableDocument exportWorldReadableDocument(store::Store& store, const std::string& worldId);
//   std::string toWordDocument(const std::string& html);
//   std::string buildPdfPrintPage(const std::string& html, const std::string& pageName, bool mobile,
//                                 const std::string& printScriptPath);
//   std::string wordFileName(const std::string& worldName);
//   std::string htmlFileName(const std::string& worldName);
//   std::string pdfPageName(const std::string& documentFileName);
//   std::string printFallbackFileName(const std::string& documentFileName);
// The export time comes from the store's clock (store.clock().now(), injectable through
// store::Clock), like every other time stamp the core writes.
#pragma once

#include <string>

#include "core/store/store.h"

namespace lk::exchange {

inline constexpr const char* kWordDocumentMime = "application/msword;charset=utf-8";
inline constexpr const char* kHtmlDocumentMime = "text/html;charset=utf-8";

struct ReadableDocument {
  std::string fileName;  // htmlFileName(world name): "{safe name}-world-document.html"
  std::string html;      // the whole page, UTF-8
};

// Rebuilds the world's temporal index, reads the world's thirteen tables and returns the dossier.
// Errors: CoreError WORLD_NOT_FOUND for a missing world; "IndexedDB is not available. Cannot export
// readable document." without a database.
ReadableDocument exportWorldReadableDocument(store::Store& store, const std::string& worldId);

// The Word form: the opening <html lang="zh-CN"> gains the Office namespaces (o, w and the HTML 4.0
// default namespace). Nothing else changes; a text without that opening tag is returned unchanged.
std::string toWordDocument(const std::string& html);

// The print page: a toolbar (class "lk-print-toolbar", hidden in print) right after <body> with the
// page name, the hint (automatic or mobile) and a "保存为 PDF" button; the title replaced by the page
// name; the toolbar's own style before </head>; and, right after the toolbar,
// <script src="{printScriptPath}"></script> (no inline script: the security policy forbids it). The
// script finds the button by id "lk-print-button" and prints on its click; it prints by itself 350 ms
// after load when <body> carries data-lk-auto-print="true" (absent on mobile). The page name is
// HTML-escaped wherever it enters, and so is the script path. A text without <title>, </head> or
// <body> simply lacks what would go there.
std::string buildPdfPrintPage(const std::string& html, const std::string& pageName, bool mobile,
                              const std::string& printScriptPath);

// "{sanitizeFileName(name, "world")}-world-document.doc"
std::string wordFileName(const std::string& worldName);
// "{sanitizeFileName(name, "world")}-world-document.html"
std::string htmlFileName(const std::string& worldName);
// The print page's name from the dossier's file name (ReadableDocument::fileName): the name without
// its ".html" (or ".pdf"), through sanitizeFileName again, then ".pdf". The second pass matters only
// for names the first one left with a hyphen at the end ("a?" gives "a--world-document.html", whose
// page is "a-world-document.pdf").
std::string pdfPageName(const std::string& documentFileName);
// The name of the print page downloaded when no window opens: the same with ".html".
std::string printFallbackFileName(const std::string& documentFileName);

}  // namespace lk::exchange
