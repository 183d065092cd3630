// Numbers as a JavaScript engine prints and reads them.
#include "core/text/js_number.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/text/js_string.h"

namespace lk::text {

std::string formatJsNumber(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return "0";

  // Shortest round-trip digits and the decimal exponent, then the layout rules of Number::toString.
  char buf[64];
  // to_chars in scientific form with no precision gives the shortest digits that read back as the
  // same double; for 123.45 that is "1.2345e+02". The sign is dropped here and put back below.
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  const std::string sci(buf, res.ptr);
  const auto ePos = sci.find('e');
  std::string digits;
  for (std::size_t i = 0; i < ePos; ++i) {
    if (sci[i] != '.') digits += sci[i];
  }
  // The exponent keeps its sign, so "e-07" reads as -7. k counts significant digits and n is where
  // the decimal point falls: 123.45 gives digits "12345", k = 5, n = 3.
  const int exp10 = std::atoi(sci.c_str() + ePos + 1);
  const int k = static_cast<int>(digits.size());
  const int n = exp10 + 1;

  std::string out = value < 0 ? "-" : "";
  // Whole numbers below 1e21 are padded with zeros: 1500 has digits "15", k = 2, n = 4, giving
  // "1500".
  if (k <= n && n <= 21) {
    out += digits + std::string(n - k, '0');
  } else if (0 < n && n <= 21) {
    out += digits.substr(0, n) + "." + digits.substr(n);
  } else if (-6 < n && n <= 0) {
    out += "0." + std::string(-n, '0') + digits;
  } else {
    // Everything else prints as d[.ddd]e±x with an unpadded exponent: 1e21 (k = 1, n = 22) prints
    // "1e+21", and 1.5e-7 prints "1.5e-7".
    out += digits.substr(0, 1);
    if (k > 1) out += "." + digits.substr(1);
    out += "e";
    out += (n - 1 >= 0) ? "+" : "-";
    out += std::to_string(std::abs(n - 1));
  }
  return out;
}

namespace {

// Digits of either case are read in the given base into a double. An empty body, or a digit at or
// above the radix such as "0x1G", gives nothing. Long bodies round in the double rather than
// wrapping.
std::optional<double> parseRadix(std::string_view body, int radix) {
  if (body.empty()) return std::nullopt;
  double v = 0;
  for (char c : body) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'z') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z') d = c - 'A' + 10;
    else return std::nullopt;
    if (d >= radix) return std::nullopt;
    v = v * radix + d;
  }
  return v;
}

}  // namespace

std::optional<double> parseJsNumber(std::string_view text) {
  const std::string t = jsTrim(text);
  if (t.empty()) return 0.0;
  // A radix prefix needs at least one digit after it and no sign before it, so "0x" and "-0x10"
  // fall through to the decimal check, which rejects them at the 'x'.
  if (t.size() > 2 && t[0] == '0') {
    const char p = t[1];
    if (p == 'x' || p == 'X') return parseRadix(std::string_view(t).substr(2), 16);
    if (p == 'o' || p == 'O') return parseRadix(std::string_view(t).substr(2), 8);
    if (p == 'b' || p == 'B') return parseRadix(std::string_view(t).substr(2), 2);
  }
  std::string_view body = t;
  bool negative = false;
  // The sign is stripped here and applied after strtod, so "-Infinity" and "-5" pass through the
  // same checks as their unsigned forms.
  if (body[0] == '+' || body[0] == '-') {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  if (body == "Infinity") return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  // StrDecimalLiteral: digits [. digits] [e sign digits], with at least one digit before or after the point.
  std::size_t i = 0;
  std::size_t intDigits = 0, fracDigits = 0;
  while (i < body.size() && body[i] >= '0' && body[i] <= '9') { ++i; ++intDigits; }
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') { ++i; ++fracDigits; }
  }
  // ".5" and "5." both pass here, but a lone "." or "e5" does not.
  if (intDigits + fracDigits == 0) return std::nullopt;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') { ++i; ++expDigits; }
    if (expDigits == 0) return std::nullopt;
  }
  // Any leftover byte, such as inner white space or the suffix of "5px", means NaN. Because only
  // this grammar gets through, strtod never sees its own extras like "inf", "nan" or hex.
  if (i != body.size()) return std::nullopt;
  // strtod in the C locale reads the validated literal as JS does, overflow to Infinity included.
  const std::string plain(body);
  const double v = std::strtod(plain.c_str(), nullptr);
  return negative ? -v : v;
}

}  // namespace lk::text
