// The text pieces every part of the world dossier writes with: the document's HTML escape and the
// plain text of a JSON scalar as the dossier shows it.
#pragma once

#include <string>
#include <string_view>

#include "core/text/json.h"

namespace lk::exchange {

// & < > " ' become &amp; &lt; &gt; &quot; &#39;. (The share pages write &#039; for the quote; the
// dossier keeps its own form so that either can change without the other.)
std::string htmlEscape(std::string_view text);
void appendHtmlEscaped(std::string& out, std::string_view text);

// A value as text: strings as they are, numbers as a JavaScript engine prints them, booleans as
// "true"/"false"; null, absent, lists and maps as "".
std::string plainText(const Json& value);
// The member's plain text, "" when the record is not an object or lacks it.
std::string plainTextOf(const Json& record, const char* key);

}  // namespace lk::exchange
