// Age texts and compacted summaries.
#include "core/worlds/age_text.h"

#include "core/text/js_string.h"

namespace lk::worlds {
namespace {

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // January and February count as months 13 and 14 of the previous year, putting the leap day last
  // in the shifted year; m must be 1 to 12.
  y -= m <= 2;
  // Floor division for negative years; each era is a 400-year cycle of 146097 days.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of year counted from March 1; March gives index 0, so March 1 gives doy 0.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 traces as y 1969, era 4, yoe 369, doy 306, doe 135080; 4 × 146097 + 135080 − 719468
  // = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// A forward cursor over the text; each reading method moves past the characters only when the read
// succeeds.
class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}
  bool done() const { return i_ == s_.size(); }
  bool peek(char c) const { return i_ < s_.size() && s_[i_] == c; }
  bool take(char c) {
    if (!peek(c)) return false;
    ++i_;
    return true;
  }
  // Exactly n decimal digits.
  std::optional<int> digits(std::size_t n) {
    if (i_ + n > s_.size()) return std::nullopt;
    int v = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const char c = s_[i_ + k];
      if (c < '0' || c > '9') return std::nullopt;
      v = v * 10 + (c - '0');
    }
    i_ += n;
    return v;
  }
  // One or more digits; returns the first three as milliseconds.
  std::optional<int> fraction() {
    std::size_t start = i_;
    int ms = 0, count = 0;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
      if (count < 3) ms = ms * 10 + (s_[i_] - '0');
      ++count;
      ++i_;
    }
    if (i_ == start) return std::nullopt;
    for (; count < 3; ++count) ms *= 10;
    return ms;
  }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

bool daysInMonthOk(int y, int m, int d) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || d < 1) return false;
  // The Gregorian leap rule; years come from four digits, so y is 0 to 9999.
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= (m == 2 && leap ? 29 : days[m - 1]);
}

}  // namespace

// Accepts YYYY-MM-DD alone, read as midnight UTC, or followed by THH:MM with optional :SS and
// fraction, then nothing, Z or ±HH:MM; any other text gives nothing.
std::optional<std::int64_t> parseIsoMillis(std::string_view text) {
  Reader r(text);
  const auto y = r.digits(4);
  if (!y || !r.take('-')) return std::nullopt;
  const auto mo = r.digits(2);
  if (!mo || !r.take('-')) return std::nullopt;
  const auto d = r.digits(2);
  if (!d || !daysInMonthOk(*y, *mo, *d)) return std::nullopt;
  std::int64_t ms = daysFromCivil(*y, static_cast<unsigned>(*mo), static_cast<unsigned>(*d)) * 86400000;
  if (r.done()) return ms;
  if (!r.take('T')) return std::nullopt;
  const auto h = r.digits(2);
  if (!h || !r.take(':')) return std::nullopt;
  const auto mi = r.digits(2);
  if (!mi || *h > 24 || *mi > 59) return std::nullopt;
  int sec = 0, milli = 0;
  if (r.take(':')) {
    const auto s = r.digits(2);
    if (!s || *s > 59) return std::nullopt;
    sec = *s;
    if (r.take('.')) {
      const auto f = r.fraction();
      if (!f) return std::nullopt;
      milli = *f;
    }
  }
  // Hour 24 is accepted only as 24:00:00.000, which lands on midnight of the next day.
  if (*h == 24 && (*mi != 0 || sec != 0 || milli != 0)) return std::nullopt;
  ms += ((static_cast<std::int64_t>(*h) * 60 + *mi) * 60 + sec) * 1000 + milli;
  // A time with no zone is taken as UTC; after Z the text must end.
  if (r.done() || r.take('Z')) return r.done() ? std::optional<std::int64_t>(ms) : std::nullopt;
  const bool plus = r.take('+');
  if (!plus && !r.take('-')) return std::nullopt;
  const auto oh = r.digits(2);
  if (!oh || !r.take(':')) return std::nullopt;
  const auto om = r.digits(2);
  if (!om || !r.done() || *oh > 23 || *om > 59) return std::nullopt;
  const std::int64_t offset = (static_cast<std::int64_t>(*oh) * 60 + *om) * 60000;
  // A positive offset is subtracted to reach UTC: 10:00+02:00 gives 08:00Z.
  return plus ? ms - offset : ms + offset;
}

std::string ageText(std::string_view timestamp, std::string_view now) {
  if (timestamp.empty()) return "-";
  const auto then = parseIsoMillis(timestamp);
  const auto current = parseIsoMillis(now);
  // When either text does not parse, the raw timestamp is shown.
  if (!then || !current) return std::string(timestamp);
  const std::int64_t diff = *current - *then;
  constexpr std::int64_t minute = 60000, hour = 60 * minute, day = 24 * hour;
  // A timestamp later than now gives a negative difference and also lands here.
  if (diff < minute) return "刚刚";
  if (diff < hour) return std::to_string(diff / minute) + " 分钟前";
  if (diff < day) return std::to_string(diff / hour) + " 小时前";
  if (diff < 30 * day) return std::to_string(diff / day) + " 天前";
  // From 30 days on, the first ten UTF-16 units are shown, which is the YYYY-MM-DD part of an ISO
  // timestamp.
  return text::utf16Prefix(timestamp, 10);
}

std::string compactText(std::string_view input, std::size_t max) {
  std::string collapsed;
  bool pendingBlank = false;
  std::size_t i = 0;
  while (i < input.size()) {
    const std::size_t start = i;
    const char32_t c = text::decodeUtf8(input, i);
    if (text::isJsWhitespace(c)) {
      // A blank is remembered only after visible text, so leading whitespace vanishes, and a
      // trailing run is never written.
      pendingBlank = !collapsed.empty();
      continue;
    }
    if (pendingBlank) collapsed += ' ';
    pendingBlank = false;
    collapsed.append(input.substr(start, i - start));
  }
  if (text::utf16Length(collapsed) <= max) return collapsed;
  // The cut counts UTF-16 units, and the ellipsis is added after them, so the result can be max +
  // 1 units long.
  return text::utf16Prefix(collapsed, max) + "…";
}

}  // namespace lk::worlds
