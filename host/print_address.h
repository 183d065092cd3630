// Which addresses the page may open in a second window: only the print pages our own server keeps,
// "{origin}/print-pages/{64 hex digits}", nothing else of ours and nothing outside.
#pragma once

#include <string_view>

namespace lk::host {

bool isPrintPageAddress(std::string_view uri, std::string_view pageOrigin);

}  // namespace lk::host
