// Handlers of the "entryRules" service: the entry editor's pure rules, answered by the core with
// nothing read or written. Regimes come in strictly read, so a fractional count never reaches a value.
#include "core/graph/field_reference_links.h"
#include "core/graph/relation_drafts.h"
#include "core/graph/relation_terms.h"
#include "core/time/world_date_value.h"
#include "core/worlds/entry_field_values.h"
#include "core/worlds/entry_visibility.h"
#include "core/worlds/module_visibility.h"
#include "rpc_handlers.gen.h"
#include "server/rpc_call.h"

namespace lk::server::handlers {
namespace {

// A date edit is returned with its value and error side by side.
Json editJson(const time::DateEdit& edit) { return Json{{"value", edit.value}, {"error", edit.error}}; }

// Every date edit below reads its regime through this, always in Strict mode.
time::Regime regimeArgument(RpcCall& call) { return time::readRegime(call.json("regime"), time::RegimeReading::Strict); }

time::MonthNameResolver resolverArgument(RpcCall& call) {
  // Without a regimes argument the resolver is default-constructed; with one, each regime is read
  // strictly before the resolver is built.
  if (!call.has("regimes")) return {};
  return time::createMonthNameResolver(time::readRegimes(call.json("regimes"), time::RegimeReading::Strict));
}

}  // namespace

Json entryRules_normaliseFieldValue(RpcCall& call) {
  return worlds::normaliseFieldValue(call.json("field"), call.json("value"));
}

Json entryRules_patchFieldValue(RpcCall& call) {
  // Returns the patched field values; nothing is stored.
  return worlds::withFieldValue(call.json("fieldValues"), call.string("fieldKey"), call.json("field"), call.json("value"));
}

Json entryRules_addTag(RpcCall& call) { return worlds::addEntryTag(call.json("tags"), call.string("text")); }

Json entryRules_toggleMultiSelectOption(RpcCall& call) {
  return worlds::toggleMultiSelectOption(call.json("current"), call.string("option"));
}

Json entryRules_chooseReference(RpcCall& call) {
  return worlds::chooseReference(call.json("field"), call.json("current"), call.string("entryId"));
}

Json entryRules_readReferenceIds(RpcCall& call) { return worlds::readReferenceIds(call.json("value")); }

Json entryRules_rolePosition(RpcCall& call) { return worlds::rolePositionOf(call.json("entry")); }

Json entryRules_isCharacterModule(RpcCall& call) { return worlds::isCharacterModule(call.json("module")); }

Json entryRules_evaluateVisibility(RpcCall& call) {
  return worlds::evaluateVisibility(call.json("fields"), call.json("draft"));
}

Json entryRules_groupFields(RpcCall& call) { return worlds::groupFields(call.json("fields")); }

Json entryRules_applyWorldDatePart(RpcCall& call) {
  // The part names which component of the current date the input is for; the regime and calendar
  // system come with the call.
  return editJson(time::applyWorldDatePart(regimeArgument(call), call.string("calendarSystemId"), call.json("current"),
                                           call.string("part"), call.json("input")));
}

Json entryRules_applyRangeDatePart(RpcCall& call) {
  // Like a single date edit, with side choosing which end of the range is edited.
  return editJson(time::applyRangeDatePart(regimeArgument(call), call.string("calendarSystemId"), call.json("current"),
                                           call.string("side"), call.string("part"), call.json("input")));
}

// side picks which end of the range is cleared.
Json entryRules_clearRangeSide(RpcCall& call) { return time::clearRangeSide(call.json("range"), call.string("side")); }

Json entryRules_setDatePrecision(RpcCall& call) {
  return time::setDatePrecision(call.json("value"), call.string("precision"));
}

Json entryRules_setDateConfidence(RpcCall& call) {
  return time::setDateConfidence(call.json("value"), call.string("confidence"));
}

Json entryRules_setRangeSidePrecision(RpcCall& call) {
  return time::setRangeSidePrecision(call.json("range"), call.string("side"), call.string("precision"));
}

Json entryRules_setRangeSideConfidence(RpcCall& call) {
  return time::setRangeSideConfidence(call.json("range"), call.string("side"), call.string("confidence"));
}

Json entryRules_allowedPrecisionsFor(RpcCall& call) { return time::allowedPrecisionsFor(call.json("field")); }

Json entryRules_currentDateText(RpcCall& call) {
  // The resolver is empty when the call sent no regimes.
  return time::currentDateText(call.json("value"), resolverArgument(call));
}

Json entryRules_currentRangeText(RpcCall& call) {
  return time::currentRangeText(call.json("range"), resolverArgument(call));
}

Json entryRules_normalizeRelationDrafts(RpcCall& call) { return graph::normalizeRelationDrafts(call.json("drafts")); }

Json entryRules_canonicalRelations(RpcCall& call) { return graph::canonicalRelations(call.json("relations")); }

Json entryRules_isCareerRelation(RpcCall& call) { return graph::isCareerRelation(call.json("relation")); }

Json entryRules_isFactionLikeModule(RpcCall& call) { return graph::isFactionLikeModule(call.json("module")); }

Json entryRules_typeOptions(RpcCall& call) { return graph::typeOptions(call.json("catalog"), call.string("category")); }

// The only rule here that takes no arguments.
Json entryRules_termStatusOptions(RpcCall&) { return graph::termStatusOptions(); }

Json entryRules_termSummary(RpcCall& call) { return graph::termSummary(call.json("relation")); }

Json entryRules_careerMetaLine(RpcCall& call) { return graph::careerMetaLine(call.json("relation")); }

Json entryRules_sortCareerRecords(RpcCall& call) {
  // titlesById is passed alongside the records for the sort.
  return graph::sortCareerRecords(call.json("records"), call.json("titlesById"));
}

Json entryRules_buildFieldReferenceLinks(RpcCall& call) {
  Json links = graph::buildFieldReferenceLinks(call.json("entries"), call.json("modules"));
  // asRelations defaults to false, so the links come back as built unless the caller asks for them
  // as relations.
  return call.optionalBoolean("asRelations").value_or(false) ? graph::fieldReferenceLinksAsRelations(links) : links;
}

Json entryRules_entryListRefUrl(RpcCall& call) {
  // All four parts are required strings.
  return graph::entryListRefUrl(call.string("worldId"), call.string("sourceModuleId"), call.string("fieldKey"),
                                call.string("targetEntryId"));
}

}  // namespace lk::server::handlers
