// The two deliveries of the world dossier, made from its HTML: the Word-compatible form and the print
// page, and the names both travel under.
#include "core/exchange/readable_document.h"
#include "core/exchange/readable_html.h"
#include "core/text/file_name.h"

namespace lk::exchange {
namespace {

// The exact opening tag renderDocument writes; toWordDocument matches only this literal form, so a
// change to the page's opening tag must be made here as well.
constexpr std::string_view kRootTag = "<html lang=\"zh-CN\">";

// The shared stem of the .doc and .html names: the world name through sanitizeFileName with
// "world" as its fallback, then "-world-document".
std::string safeBase(const std::string& worldName) { return text::sanitizeFileName(worldName, "world") + "-world-document"; }

// The toolbar's look; hidden when printing, so only the dossier reaches the paper.
constexpr std::string_view kToolbarStyle =
    "<style>\n"
    ".lk-print-toolbar { position: sticky; top: 0; z-index: 10; display: flex; flex-wrap: wrap; align-items: center;"
    " gap: 12px; padding: 10px 16px; background: #1f2933; color: #ffffff; font-size: 14px; }\n"
    ".lk-print-toolbar span { flex: 1; opacity: 0.85; }\n"
    ".lk-print-toolbar button { padding: 6px 14px; border: 0; border-radius: 6px; background: #ffffff; color: #1f2933;"
    " font-size: 14px; cursor: pointer; }\n"
    "@media print { .lk-print-toolbar { display: none !important; } }\n"
    "</style>\n";

}  // namespace

std::string toWordDocument(const std::string& html) {
  // Only the first occurrence is rewritten; a text without the tag comes back as it was.
  const auto at = html.find(kRootTag);
  if (at == std::string::npos) return html;
  std::string out;
  // The extra 200 bytes roughly cover the namespace attributes added to the tag.
  out.reserve(html.size() + 200);
  out.append(html, 0, at);
  out += "<html lang=\"zh-CN\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
         "xmlns:w=\"urn:schemas-microsoft-com:office:word\" xmlns=\"http://www.w3.org/TR/REC-html40\">";
  // Everything after the original tag is copied unchanged.
  out.append(html, at + kRootTag.size());
  return out;
}

std::string buildPdfPrintPage(const std::string& html, const std::string& pageName, bool mobile,
                              const std::string& printScriptPath) {
  // Escaped once and used in both places the name enters: the title and the toolbar.
  const std::string name = htmlEscape(pageName);
  std::string out;
  out.reserve(html.size() + 1500);
  std::size_t from = 0;

  // The title becomes the page name: browsers offer it as the PDF's file name.
  const auto titleStart = html.find("<title>");
  // </title> is searched only after <title>, so a closing tag earlier in the text is never taken;
  // without either tag the title stays as it was.
  const auto titleEnd = titleStart == std::string::npos ? std::string::npos : html.find("</title>", titleStart);
  if (titleEnd != std::string::npos) {
    // 7 is the length of "<title>": the opening tag is kept, the old title text is skipped, and
    // `from` then points at "</title>", which the next copy keeps.
    out.append(html, 0, titleStart + 7);
    out += name;
    from = titleEnd;
  }
  const auto headEnd = html.find("</head>", from);
  if (headEnd != std::string::npos) {
    // Searching from `from` finds the </head> after the title; `from` stays on it, so "</head>"
    // itself follows the inserted style.
    out.append(html, from, headEnd - from);
    out += kToolbarStyle;
    from = headEnd;
  }
  const auto body = html.find("<body>", from);
  // Without a literal "<body>" the rest is copied as is, with no toolbar and no script.
  if (body == std::string::npos) {
    out.append(html, from);
    return out;
  }
  // Copies up to, not including, the original "<body>"; it is replaced below and skipped at the
  // end by its length of 6.
  out.append(html, from, body - from);
  // The script file reads the attribute: no inline script may run under the security policy.
  out += mobile ? "<body>" : "<body data-lk-auto-print=\"true\">";
  out += "\n<div class=\"lk-print-toolbar\"><strong>";
  out += name;
  out += "</strong><span>";
  out += mobile ? "移动端已关闭自动打印，建议点按钮手动保存，或改用 Word 导出。" : "如果没有自动弹出打印窗口，可以点击右侧按钮。";
  // The id is what the print script looks up to hook the button.
  out += "</span><button type=\"button\" id=\"lk-print-button\">保存为 PDF</button></div>\n";
  out += "<script src=\"";
  // Escaped because the path sits inside an attribute value.
  out += htmlEscape(printScriptPath);
  out += "\"></script>\n";
  out.append(html, body + 6);
  return out;
}

std::string wordFileName(const std::string& worldName) { return safeBase(worldName) + ".doc"; }
std::string htmlFileName(const std::string& worldName) { return safeBase(worldName) + ".html"; }
namespace {

// At most one suffix is removed, ".html" tried before ".pdf": "x.pdf.html" gives "x.pdf". The
// result goes through sanitizeFileName again, falling back to "download".
std::string printBase(const std::string& documentFileName) {
  std::string_view base = documentFileName;
  for (std::string_view ext : {std::string_view(".html"), std::string_view(".pdf")}) {
    if (base.ends_with(ext)) {
      base.remove_suffix(ext.size());
      break;
    }
  }
  return text::sanitizeFileName(base, "download");
}

}  // namespace

std::string pdfPageName(const std::string& documentFileName) { return printBase(documentFileName) + ".pdf"; }
std::string printFallbackFileName(const std::string& documentFileName) { return printBase(documentFileName) + ".html"; }

}  // namespace lk::exchange
