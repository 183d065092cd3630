// The folder groups of one module's section in the world dossier: the module's entries placed by the
// folders of its entry tree, each group titled with its folder path, and "未归类" for the rest.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/text/json.h"

namespace lk::exchange {

inline constexpr const char* kUncategorisedTitle = "未归类";
inline constexpr const char* kUnnamedFolderTitle = "未命名分类";
// The most folders a group's path names; a deeper path starts with "… / " and its lowest folders.
inline constexpr std::size_t kMaxFolderPathDepth = 64;

// Pre-order numbers of folders given in document folder order: roots (folders whose parent is not
// among them) in that order, each folder numbered on its first visit and then its children (in the same
// order); folders left unreached (a cycle) are visited afterwards in list order. No folder is numbered
// twice, and any depth or cycle is walked without recursion.
std::unordered_map<std::string, std::size_t> buildFolderTraversalOrder(const std::vector<const Json*>& folders);

struct ReadableEntryGroup {
  std::string id;     // the folder's id; "" for the uncategorised group
  std::string title;  // "A / B / C", "未命名分类", or "未归类"
  std::vector<const Json*> entries;
};

// The module's groups in document order. `entries` are the module's entries in document order
// (sortEntriesForDocument); `treeNodes` may hold any of the world's tree nodes: only the module entry
// tree of this module counts. Groups without entries do not exist.
std::vector<ReadableEntryGroup> buildReadableEntryGroups(const std::string& moduleId,
                                                         const std::vector<const Json*>& entries,
                                                         const std::vector<const Json*>& treeNodes);

}  // namespace lk::exchange
