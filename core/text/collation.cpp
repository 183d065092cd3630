// Chinese collation through one ICU collator per thread (collators are costly to open).
#include "core/text/collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <memory>

namespace lk::text {
namespace {

icu::Collator* collator() {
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
  if (c == nullptr) return a.compare(b);
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult r = c->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                            icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
  if (U_FAILURE(status)) return a.compare(b);
  return static_cast<int>(r);
}

}  // namespace lk::text
