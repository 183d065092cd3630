// JSON.stringify-compatible printing of ordered documents.
#include "core/text/json.h"

#include <cmath>

#include "core/text/js_number.h"
#include "core/text/json_depth.h"

namespace lk::text {
namespace {

// Bytes from 0x80 up pass through unchanged, so UTF-8 text stays as it is. Only the quote, the
// backslash and bytes below 0x20 are escaped.
void appendString(std::string& out, const std::string& s) {
  static const char* hex = "0123456789abcdef";
  out += '"';
  // Plain bytes go over in runs; record texts are long and rarely need an escape.
  std::size_t run = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    // This flushes the plain bytes before i; run then moves past the byte being escaped.
    out.append(s, run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += hex[c >> 4];
        out += hex[c & 0xF];
    }
  }
  // This writes the tail after the last escape, or the whole string when none was needed.
  out.append(s, run, s.size() - run);
  out += '"';
}

// An indent of zero or less keeps the output on one line.
void newline(std::string& out, int indent, int depth) {
  if (indent <= 0) return;
  out += '\n';
  out.append(static_cast<std::size_t>(indent * depth), ' ');
}

void write(std::string& out, const Json& v, int indent, int depth) {
  switch (v.type()) {
    case Json::value_t::null:
    // A discarded value, left by a failed parse, prints as null instead of failing.
    case Json::value_t::discarded:
      out += "null";
      break;
    case Json::value_t::boolean:
      out += v.get<bool>() ? "true" : "false";
      break;
    case Json::value_t::number_integer:
      out += std::to_string(v.get<std::int64_t>());
      break;
    case Json::value_t::number_unsigned:
      out += std::to_string(v.get<std::uint64_t>());
      break;
    // Non-finite values are caught first because formatJsNumber would spell them "NaN" or
    // "Infinity", which are not JSON.
    case Json::value_t::number_float: {
      const double d = v.get<double>();
      out += std::isfinite(d) ? formatJsNumber(d) : "null";
      break;
    }
    case Json::value_t::string:
      appendString(out, v.get_ref<const std::string&>());
      break;
    case Json::value_t::binary:
      out += "null";
      break;
    case Json::value_t::array: {
      // Empty containers are printed bare, so indented output never breaks a line inside "[]".
      if (v.empty()) { out += "[]"; break; }
      out += '[';
      bool first = true;
      for (const auto& item : v) {
        if (!first) out += ',';
        first = false;
        // Each element starts on its own line one level deeper, and the closing bracket returns to
        // the container's level; with indent 2, [1,2] prints as "[\n  1,\n  2\n]".
        newline(out, indent, depth + 1);
        write(out, item, indent, depth + 1);
      }
      newline(out, indent, depth);
      out += ']';
      break;
    }
    case Json::value_t::object: {
      if (v.empty()) { out += "{}"; break; }
      out += '{';
      bool first = true;
      // Members come out in the order the ordered_json keeps them, which is insertion order.
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out += ',';
        first = false;
        newline(out, indent, depth + 1);
        appendString(out, it.key());
        // The blank after the colon only appears in indented output, as JSON.stringify does.
        out += indent > 0 ? ": " : ":";
        write(out, it.value(), indent, depth + 1);
      }
      newline(out, indent, depth);
      out += '}';
      break;
    }
  }
}

}  // namespace

std::string jsonStringify(const Json& value, int indent) {
  std::string out;
  write(out, value, indent, 0);
  return out;
}

std::string textOf(const Json& record, const char* key) {
  if (!record.is_object()) return {};
  const auto it = record.find(key);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<Json> parseJson(std::string_view text) {
  // The flat depth scan runs before the recursive library parse, so an overly deep text never
  // reaches it.
  if (!jsonDepthWithin(text)) return std::nullopt;
  // With exceptions turned off, the library reports bad syntax by returning a discarded value
  // instead of throwing.
  Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

}  // namespace lk::text
