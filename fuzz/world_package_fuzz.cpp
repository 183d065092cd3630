// Fuzzes the world package reader and the import rules: any text either is refused with
// INVALID_WORLD_BUNDLE or becomes a new world's records, never a crash, a hang or another exception.
// The two-thread reader, which large packages take, must answer what the one-piece reader answers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/common/core_error.h"
#include "core/exchange/import_plan.h"
#include "core/exchange/world_package.h"
#include "core/text/json.h"
#include "core/text/json_split_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto whole = lk::text::parseJson(text);
  const auto split = lk::text::parseJsonSplit(text, 0);
  // dump() tells 1 from 1.0, which == takes as equal.
  if (whole.has_value() != split.has_value() || (whole && whole->dump() != split->dump())) std::abort();
  lk::Json package;
  try {
    package = lk::exchange::readWorldPackage(text);
  } catch (const lk::CoreError& e) {
    if (e.code() != lk::exchange::kInvalidWorldBundle) std::abort();
    return 0;
  }
  int ids = 0;
  const auto plan = lk::exchange::buildImportPlan(package, "2026-01-01T00:00:00.000Z",
                                                  [&](std::string_view prefix) { return std::string(prefix) + "_" + std::to_string(++ids); });
  // The world and every module and entry are always written.
  if (plan.table("worlds").size() != 1 || plan.table("modules").size() != package["modules"].size() ||
      plan.table("entries").size() != package["entries"].size()) {
    std::abort();
  }
  return 0;
}
