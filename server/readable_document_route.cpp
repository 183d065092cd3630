// The dossier's deliveries: generation under the core mutex, the Word form, the kept print page.
#include "server/readable_document_route.h"

#include "core/exchange/readable_document.h"

namespace lk::server {

WordDocumentFile exportWordDocumentFile(AppContext& app, std::mutex& coreMutex, const std::string& worldId) {
  exchange::ReadableDocument doc;
  {
    std::lock_guard lock(coreMutex);
    doc = exchange::exportWorldReadableDocument(app.store, worldId);
  }
  // The file name follows the generator's: only its extension changes.
  std::string name = doc.fileName;
  if (name.size() >= 5 && name.compare(name.size() - 5, 5, ".html") == 0) name.replace(name.size() - 5, 5, ".doc");
  return WordDocumentFile{std::move(name), exchange::kWordDocumentMime, exchange::toWordDocument(doc.html)};
}

PreparedPrintPage preparePrintPage(AppContext& app, std::mutex& coreMutex, PrintPageStore& pages,
                                   const std::string& worldId, bool mobile) {
  exchange::ReadableDocument doc;
  {
    std::lock_guard lock(coreMutex);
    doc = exchange::exportWorldReadableDocument(app.store, worldId);
  }
  PreparedPrintPage out;
  out.pageName = exchange::pdfPageName(doc.fileName);
  out.fallbackFileName = exchange::printFallbackFileName(doc.fileName);
  std::string html = exchange::buildPdfPrintPage(doc.html, out.pageName, mobile, kPrintScriptPath);
  out.id = pages.keep(PrintPage{std::move(html), out.fallbackFileName});
  return out;
}

std::string withInlinePrintScript(const std::string& page, std::string_view script) {
  // The element that references the script: from its "<script" through its "</script>".
  const std::string reference = std::string("src=\"") + kPrintScriptPath + "\"";
  const std::size_t src = page.find(reference);
  if (src == std::string::npos) return page;
  const std::size_t open = page.rfind("<script", src);
  const std::size_t close = page.find("</script>", src);
  if (open == std::string::npos || close == std::string::npos) return page;
  // A "</" inside the script's own text could end the element early.
  std::string text(script);
  for (std::size_t p = text.find("</"); p != std::string::npos; p = text.find("</", p + 3)) text.replace(p, 2, "<\\/");
  std::string out;
  out.reserve(page.size() + text.size());
  out.append(page, 0, open);
  out += "<script>\n";
  out += text;
  out += "\n</script>";
  out.append(page, close + 9, std::string::npos);
  return out;
}

}  // namespace lk::server
