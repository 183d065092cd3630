// The text pieces every part of the world dossier writes with: the document's HTML escape and the
// plain text of a JSON scalar as the dossier shows it.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "core/text/json.h"

namespace lk::exchange {

// & < > " ' become &amp; &lt; &gt; &quot; &#39;. (The share pages write &#039; for the quote; the
// dossier keeps its own form so that either can change without the other.)
std::string htmlEscape(std::string_view text);
void appendHtmlEscaped(std::string& out, std::string_view text);

// A text member as a view into the record, "" when the record is not an object or the member is
// absent or not a string. The page is written from records that live until it is done, so lookups
// need not copy.
std::string_view textView(const Json& record, const char* key);

// Texts by id (entry titles, module names), viewing the records they come from.
using TextIndex = std::unordered_map<std::string_view, std::string_view>;

// A value as text: strings as they are, numbers as a JavaScript engine prints them, booleans as
// "true"/"false"; null, absent, lists and maps as "".
std::string plainText(const Json& value);
// The member's plain text, "" when the record is not an object or lacks it.
std::string plainTextOf(const Json& record, const char* key);

}  // namespace lk::exchange
