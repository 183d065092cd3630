// The world dossier's generator and its two delivery transforms.
#include "core/exchange/readable_document.h"

#include "core/common/core_error.h"
#include "core/store/repository_support.h"
#include "core/text/file_name.h"
#include "core/time/temporal_index.h"

namespace lk::exchange {
namespace {

constexpr const char* kTag = "WorldExchangeService";

void appendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
}

std::string escaped(std::string_view text) {
  std::string out;
  appendEscaped(out, text);
  return out;
}

std::string safeBase(const std::string& worldName) { return text::sanitizeFileName(worldName, "world") + "-world-document"; }

}  // namespace

ReadableDocument exportWorldReadableDocument(store::Store& store, const std::string& worldId) {
  store::Database& db = store::detail::writable(store, "export readable document");
  return store::detail::logged(kTag, "Failed to export readable document " + worldId + ":", [&] {
    time::temporalIndexStore::rebuildForWorld(db, worldId);
    auto world = db.table("worlds").get(worldId);
    if (!world) throw CoreError(codes::worldNotFound);
    const std::string name = store::detail::stringOf(*world, "name");
    std::string html = "<!doctype html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n";
    html += "<title>";
    appendEscaped(html, name + " - 世界观文档");
    html += "</title>\n</head>\n<body>\n<main>\n<h1>";
    appendEscaped(html, name);
    html += "</h1>\n<p class=\"meta\">导出时间：";
    appendEscaped(html, db.now());
    html += "</p>\n</main>\n</body>\n</html>\n";
    return ReadableDocument{htmlFileName(name), std::move(html)};
  });
}

std::string toWordDocument(const std::string& html) {
  static const std::string opening = "<html lang=\"zh-CN\">";
  const auto at = html.find(opening);
  if (at == std::string::npos) return html;
  std::string out = html;
  out.replace(at, opening.size(),
              "<html lang=\"zh-CN\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
              "xmlns:w=\"urn:schemas-microsoft-com:office:word\" xmlns=\"http://www.w3.org/TR/REC-html40\">");
  return out;
}

std::string buildPdfPrintPage(const std::string& html, const std::string& pageName, bool mobile,
                              const std::string& printScriptPath) {
  std::string out = html;
  const std::string name = escaped(pageName);
  const auto titleStart = out.find("<title>");
  const auto titleEnd = titleStart == std::string::npos ? std::string::npos : out.find("</title>", titleStart);
  if (titleEnd != std::string::npos) out.replace(titleStart + 7, titleEnd - titleStart - 7, name);
  const auto body = out.find("<body>");
  if (body != std::string::npos) {
    std::string toolbar = mobile ? "<body>" : "<body data-lk-auto-print=\"true\">";
    toolbar += "\n<div class=\"lk-print-toolbar\"><strong>" + name + "</strong><span>";
    toolbar += mobile ? "移动端已关闭自动打印，建议点按钮手动保存，或改用 Word 导出。" : "如果没有自动弹出打印窗口，可以点击右侧按钮。";
    toolbar += "</span><button type=\"button\" id=\"lk-print-button\">保存为 PDF</button></div>\n";
    toolbar += "<script src=\"" + escaped(printScriptPath) + "\"></script>\n";
    out.replace(body, 6, toolbar);
  }
  return out;
}

std::string wordFileName(const std::string& worldName) { return safeBase(worldName) + ".doc"; }
std::string htmlFileName(const std::string& worldName) { return safeBase(worldName) + ".html"; }
std::string pdfPageName(const std::string& worldName) { return text::sanitizeFileName(safeBase(worldName), "download") + ".pdf"; }

}  // namespace lk::exchange
