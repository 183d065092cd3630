// Field reference links: the relation-like view of entries' reference field values, derived and never
// stored, and the address of the entry list filtered to one of them.
#pragma once

#include <string>

#include "core/text/json.h"

namespace lk::graph {

// For every entry whose module is in the list, every `entryRef` field of that module and every id its
// value names (the one reference reading) other than the entry itself that is an entry of the list:
// {id "entry_ref:<source>:<field key>:<target>", worldId, sourceEntryId, targetEntryId, sourceTitle,
// targetTitle, sourceModuleId, sourceModuleName, fieldKey, fieldLabel, relationType (= fieldLabel)}.
// Sorted by source module name, field label and source title in Chinese collation (ties keep the
// entries' order).
Json buildFieldReferenceLinks(const Json& entries, const Json& modules);

// The same links shaped as relations: {id, worldId, fromEntryId, toEntryId, relationType, note
// "来自字段引用：<module> / <label>", createdAt ""}.
Json fieldReferenceLinksAsRelations(const Json& links);

// "/world/<w>/entries?moduleId=<m>&refModule=<m>&refField=<key>&refTarget=<target>", each value
// percent-encoded as encodeURIComponent does.
std::string entryListRefUrl(const std::string& worldId, const std::string& sourceModuleId, const std::string& fieldKey,
                            const std::string& targetEntryId);

}  // namespace lk::graph
