// Handlers of the "calendarEngine" service: stateless conversions, formats and checks over the regimes
// a page sends. What comes in is read strictly, so a fractional or non-numeric count is refused here
// before it can reach a stored date.
#include <algorithm>

#include "core/common/core_error.h"
#include "core/time/calendar_engine.h"
#include "rpc_handlers.gen.h"
#include "server/rpc_call.h"

namespace lk::server::handlers {
namespace {

using namespace lk::time;

std::int64_t absoluteDayArgument(RpcCall& call) {
  const auto day = parseAbsoluteDay(call.json("absoluteDay"));
  if (!day) {
    throw CoreError(codes::invalidArgument,
                    "absoluteDay must be a whole number of days (digits with an optional sign) within "
                    "±9007199254740991.");
  }
  return *day;
}

// An optional vocabulary argument: its default when absent, the value when the list holds it.
std::string vocabularyArgument(RpcCall& call, const char* name, const std::vector<std::string>& allowed) {
  const auto given = call.optionalString(name);
  if (!given) return allowed.front();
  if (std::find(allowed.begin(), allowed.end(), *given) != allowed.end()) return *given;
  std::string list;
  for (const auto& v : allowed) list += (list.empty() ? "" : ", ") + v;
  throw CoreError(codes::invalidArgument, std::string(name) + " must be one of " + list + ".");
}

MonthNameResolver resolverArgument(RpcCall& call) {
  if (!call.has("regimes")) return {};
  return createMonthNameResolver(readRegimes(call.json("regimes"), RegimeReading::Strict));
}

}  // namespace

Json calendarEngine_toWorldDate(RpcCall& call) {
  // The value is stored as built: a precision or confidence outside the lists would be kept for good.
  const std::string precision = vocabularyArgument(call, "precision", storedDatePrecisions());
  const std::string confidence = vocabularyArgument(call, "confidence", dateConfidences());
  const Regime regime = readRegime(call.json("regime"), RegimeReading::Strict);
  const std::int64_t monthOrder = call.integer("monthOrder");
  const auto result = toAbsoluteDay(regime, call.integer("year"), monthOrder, call.integer("day"));
  if (!result.ok()) throw CoreError(result.error, explainDateError(result.error, &regime, monthOrder));

  // The stored parts are the ones read back from the day, so every stored date is in canonical form.
  const DateParts parts = fromAbsoluteDay(regime, result.day);
  Json value = {{"type", "world_date"}};
  if (auto system = call.optionalString("calendarSystemId")) value["calendarSystemId"] = *system;
  value["calendarRegimeId"] = regime.id;
  value["absoluteDay"] = absoluteDayText(result.day);
  value["year"] = parts.year;
  value["monthOrder"] = parts.monthOrder.value_or(monthOrder);
  value["day"] = parts.day;
  value["displaySnapshot"] = parts.displayText;
  value["precision"] = precision;
  value["confidence"] = confidence;
  return value;
}

Json calendarEngine_fromAbsoluteDay(RpcCall& call) {
  const std::int64_t day = absoluteDayArgument(call);
  const auto regimes = readRegimes(call.json("regimes"), RegimeReading::Strict);
  const auto parts = fromAbsoluteDayWithRegimes(regimes, day);
  return parts ? datePartsJson(*parts) : Json();
}

Json calendarEngine_formatWorldDate(RpcCall& call) {
  return formatWorldDate(call.json("value"), resolverArgument(call));
}

Json calendarEngine_formatWorldDateRange(RpcCall& call) {
  return formatWorldDateRange(call.json("range"), resolverArgument(call));
}

Json calendarEngine_formatIndexedDay(RpcCall& call) {
  const std::int64_t day = absoluteDayArgument(call);
  const auto regimes = readRegimes(call.json("regimes"), RegimeReading::Strict);
  const std::string style = call.optionalString("style").value_or("timeline");
  if (style != "timeline" && style != "document") {
    throw CoreError(codes::invalidArgument, "style must be \"timeline\" or \"document\".");
  }
  return formatIndexedDay(day, regimes, call.optionalString("precision").value_or(""),
                          call.optionalString("fallback").value_or(""), call.optionalString("confidence").value_or(""),
                          style == "document" ? IndexedDayStyle::Document : IndexedDayStyle::Timeline);
}

Json calendarEngine_checkRegime(RpcCall& call) {
  return checkResultJson(checkRegime(readRegime(call.json("regime"), RegimeReading::Strict)));
}

Json calendarEngine_checkRegimeTimeline(RpcCall& call) {
  return checkResultJson(checkRegimeTimeline(readRegimes(call.json("regimes"), RegimeReading::Strict)));
}

}  // namespace lk::server::handlers
