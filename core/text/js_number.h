// Numbers as a JavaScript engine prints and reads them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lk::text {

// Number.prototype.toString(): "3" not "3.0", "1e+21", "1.5e-7", "NaN", "Infinity", "0" for -0.
std::string formatJsNumber(double value);

// Number(text): white space trimmed, "" is 0, decimal with optional exponent, "Infinity", 0x/0o/0b.
// Returns nothing where Number() would give NaN.
std::optional<double> parseJsNumber(std::string_view text);

}  // namespace lk::text
