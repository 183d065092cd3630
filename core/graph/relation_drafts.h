// The entry editor's relation drafts: their saved and canonical forms, which of them are career
// records, which modules hold faction-like targets, and the type options a category offers.
#pragma once

#include <string>

#include "core/store/editor_draft_dirty.h"
#include "core/text/json.h"

namespace lk::graph {

// The saved form of drafts and the canonical form of stored relations live beside the dirty test that
// compares them, so save and dirty test can never disagree; they are the same functions here.
using store::canonicalRelations;
using store::normalizeRelationDrafts;

// The one type every career record carries.
inline constexpr const char* kCareerRelationType = "职业/身份记录";

// A draft or relation whose trimmed type is "职业/身份记录", or whose category is "faction", whose
// roleName is not blank and whose type contains "职业", "身份", "任职", "职位", "职务", "称号",
// "位阶", "就任" or "任命".
bool isCareerRelation(const Json& relation);

// A module whose `colorTone` is "faction" or whose name contains, letter case ignored, one of the
// twenty words of organisations, realms, families, schools and ranks.
bool isFactionLikeModule(const Json& module);

// The type choices of a category: {options, quick, preselect}. options are the catalogue's enabled
// types of the category, by sortOrder (missing 999), then name in Chinese collation, then id; quick
// holds the first 8 of them; preselect is the first option's name, else the first enabled "general"
// type's name, else "". An unknown category reads as "custom".
Json typeOptions(const Json& catalog, const std::string& category);

}  // namespace lk::graph
