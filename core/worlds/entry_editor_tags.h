// Tag suggestions of the entry editor, computed from the world's other visible entries.
#pragma once

#include <string>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::worlds {

// [{key, title, description, tags: [label...]}] for the non-empty groups, in order:
// "module" 本模块常用 (the 10 most frequent tags of entries of the module), "recent" 最近使用 (up to 10
// tags in order from entries by newest updatedAt, each entry's tags in stored order), "world"
// 当前世界常用 (the 12 most frequent of all). Only visible entries other than the edited one count.
// Tags compare by key (trimmed, lower-cased); a key on the draft or shown in an earlier group is
// skipped; the label of a key is the first form met; frequency ties go by zh-Hans-CN collation of the
// label. Never throws: a failed read gives no suggestions.
Json suggestTags(store::Store& store, const std::string& worldId, const std::string& entryId,
                 const std::string& moduleId, const Json& draftTags);

}  // namespace lk::worlds
