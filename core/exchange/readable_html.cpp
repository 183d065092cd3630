// The dossier's HTML escape and the plain text of JSON scalars.
#include "core/exchange/readable_html.h"

#include <cstring>

#include "core/text/js_number.h"

namespace lk::exchange {

// Works byte by byte: UTF-8 bytes of multibyte characters are never special, so Chinese text
// passes through in whole runs; `start` marks the first byte not yet copied.
void appendHtmlEscaped(std::string& out, std::string_view text) {
  // Runs without a special character are copied in one piece: most data text has none.
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char* entity = nullptr;
    switch (text[i]) {
      case '&': entity = "&amp;"; break;
      case '<': entity = "&lt;"; break;
      case '>': entity = "&gt;"; break;
      case '"': entity = "&quot;"; break;
      case '\'': entity = "&#39;"; break;
      default: continue;
    }
    // Flushes the plain run before the special character, then writes its entity.
    out.append(text.data() + start, i - start);
    out.append(entity, std::strlen(entity));
    start = i + 1;
  }
  // The last run; an empty text appends nothing.
  out.append(text.data() + start, text.size() - start);
}

std::string htmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  appendHtmlEscaped(out, text);
  return out;
}

// The view points into the record and stays valid only while the record lives unchanged.
std::string_view textView(const Json& record, const char* key) {
  if (!record.is_object()) return {};
  const auto it = record.find(key);
  return it != record.end() && it->is_string() ? std::string_view(it->get_ref<const std::string&>()) : std::string_view();
}

std::string plainText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  // Numbers are read as double before formatting, so integers beyond 2^53 lose precision.
  if (value.is_number()) return text::formatJsNumber(value.get<double>());
  return {};
}

std::string plainTextOf(const Json& record, const char* key) {
  if (!record.is_object()) return {};
  const auto it = record.find(key);
  return it == record.end() ? std::string() : plainText(*it);
}

}  // namespace lk::exchange
