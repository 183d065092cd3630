// Safe names for files that the program offers for download.
#pragma once

#include <string>
#include <string_view>

namespace lk::text {

// Trims; each run of \ / : * ? " < > | becomes "-"; each white-space run one blank; hyphen runs one
// hyphen; at most 120 UTF-16 units without splitting a surrogate pair; the fallback when empty.
std::string sanitizeFileName(std::string_view name, std::string_view fallback = "download");

}  // namespace lk::text
