// The orders of tree nodes: reading a node's place, the sibling normalisation that every listing runs,
// the listing order and the tree record order, and the next position for a new last sibling.
//
// Several orders coexist on purpose and must not be merged: normalisation (main entry first, then
// position or creation time), the listing order (position, title, id), the tree record order of
// displays (position, creation time, title, id) and the order of uncategorised entries (module_tree).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/text/json.h"

namespace lk::store::tree {

inline constexpr const char* kModuleTree = "moduleEntryTree";
inline constexpr const char* kCollectionTree = "worldEntryCollection";
inline constexpr const char* kUntitledEntry = "未命名条目";

// `sortOrder` as a number; anything that is not a number counts as 0.
double sortOrderOf(const Json& node);
bool isFolder(const Json& node);
bool isEntryNode(const Json& node);
// `parentId`, or "" for the root (null, absent or not a string).
std::string parentOf(const Json& node);
// A string field, or "" when absent or not a string.
std::string field(const Json& node, const char* name);

// A position as stored: whole numbers stay integers in the JSON.
Json positionJson(double value);
// Largest `sortOrder` of the siblings + 1000, or 1000 when there are none.
double nextSortOrder(const std::vector<Json>& siblings);

struct SortPatch {
  std::string id;
  std::int64_t sortOrder;
};

// The renumbering that normalisation writes for these nodes: each sibling group (world, tree type,
// scope and effective parent, where a parent that is not a folder among the nodes counts as the root)
// sorted with the normalisation comparator and numbered 1000, 2000, ...; only nodes whose stored
// position differs get a patch, so nodes already in place give none.
std::vector<SortPatch> normalisationPatches(const std::vector<Json>& nodes);

// A sibling group whose positions were laid out by an older numbering that gave folders and entry
// nodes separate counters: some folder and some entry node share a position (missing = 0).
bool isLegacySplitQueue(const std::vector<const Json*>& group);

// Listing order: `sortOrder`, then title in Chinese collation, then id.
void sortInNodeOrder(std::vector<Json>& nodes);
// Tree record order: `sortOrder`, then `createdAt`, then title in Chinese collation, then id.
bool treeRecordLess(const Json& a, const Json& b);

}  // namespace lk::store::tree
