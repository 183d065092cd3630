// Field reference links: the relation-like view of entries' reference field values, derived and never
// stored, and the address of the entry list filtered to one of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/text/json.h"

namespace lk::graph {

// An entry as the link rule reads it. The texts must outlive the call; titleKey, when not empty, is
// the title's zhSortKey (saves keying it again).
struct FieldReferenceSource {
  std::string_view id;
  std::string_view moduleId;
  std::string_view title;
  const Json* fieldValues = nullptr;  // null or not an object: no links
  std::string_view titleKey;
};

// One link: positions of its source and target in the given entries, the module and its field.
struct FieldReferenceLink {
  std::size_t source = 0;
  std::size_t target = 0;
  const Json* module = nullptr;
  const Json* field = nullptr;
  std::string targetId;
};

// The links of buildFieldReferenceLinks below, in its order, over light entries.
std::vector<FieldReferenceLink> fieldReferenceLinkList(const std::vector<FieldReferenceSource>& entries,
                                                       const Json& modules);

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
