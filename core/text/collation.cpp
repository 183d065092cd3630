// Chinese collation through one ICU collator per thread (collators are costly to open).
#include "core/text/collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <unicode/unistr.h>

#include <memory>
#include <string>

namespace lk::text {
namespace {

icu::Collator* collator() {
  // Opened on the first call in each thread. A failed open leaves null for the whole life of that
  // thread, and every call then falls back to byte order.
  thread_local std::unique_ptr<icu::Collator> instance = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale("zh", "CN", "", "") , status));
    if (U_FAILURE(status)) c.reset();
    return c;
  }();
  return instance.get();
}

}  // namespace

int compareZh(std::string_view a, std::string_view b) {
  icu::Collator* c = collator();
  // Without a collator, plain byte comparison of the UTF-8 text, which is code point order rather
  // than pinyin.
  if (c == nullptr) return a.compare(b);
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult r = c->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                            icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
  // A failed comparison falls back to the same byte order.
  if (U_FAILURE(status)) return a.compare(b);
  // ICU gives -1, 0 or 1, which the header's negative/zero/positive contract accepts.
  return static_cast<int>(r);
}

std::string zhSortKey(std::string_view text) {
  icu::Collator* c = collator();
  // With no collator the text itself is the key, which matches compareZh's byte-order fallback.
  if (c == nullptr) return std::string(text);
  const icu::UnicodeString u =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  // getSortKey returns the full length it needs even when the buffer is too short. For example, a
  // key needing 90 bytes overflows these 64, so the buffer is resized to 90 and the key is taken
  // again.
  std::string key(64, '\0');
  int32_t size = c->getSortKey(u, reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
  if (size > static_cast<int32_t>(key.size())) {
    key.resize(static_cast<std::size_t>(size));
    size = c->getSortKey(u, reinterpret_cast<uint8_t*>(key.data()), size);
  }
  // The key ends with its terminating zero byte, which plain comparison does not need.
  key.resize(size > 0 ? static_cast<std::size_t>(size - 1) : 0);
  return key;
}

}  // namespace lk::text
