// The entry list's tree view of one module: where each entry is placed in the module's folders, the
// folders a tree filter keeps, and the tree panel with its counts. Everything derives from the one
// module-tree assembly, so the panel's counts and the filter always agree.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/text/json.h"

namespace lk::worlds {

class ModuleTreePlacement {
 public:
  // nodes: tree nodes of the world (others are ignored); entries: the module's visible entries as
  // {id, moduleId, title, sortOrder?, updatedAt}.
  ModuleTreePlacement(const Json& module, const std::vector<Json>& nodes, const std::vector<Json>& entries);

  // Whether the id names a folder of the module's tree.
  bool hasFolder(const std::string& folderId) const { return folderTitles_.count(folderId) > 0; }
  // Whether the tree filter keeps the entry: "__uncategorized__" keeps the entries placed nowhere, a
  // folder those placed in it or in any folder shown below it.
  bool keeps(const std::string& treeFolderId, const std::string& entryId) const;
  // The folder's title, "未归类" for the pseudo-folder, "" for none.
  std::string folderTitle(const std::string& treeFolderId) const;

  // {folders: [folder], uncategorized: {id, title, entries, hiddenCount, count} | null, folderCount}
  // folder: {id, title, path, depth, representative: {entryId, title} | null, entries: [{entryId,
  // title}], hiddenCount, count, folders: [folder]}; count = representative (1 or 0) + entries + the
  // counts of the folders below. At most kTreeListedEntries entries are listed per folder.
  Json panel() const;
  // The folders in tree record order as {id, label}, labelled by their path ("未命名分类" when empty).
  Json folderChoices() const;

 private:
  Json folderView(const Json& folder) const;
  void place(const Json& folder, std::vector<std::string>& chain);

  Json tree_;
  Json records_ = Json::array();
  std::unordered_map<std::string, std::string> placedIn_;  // entry id -> folder id
  std::unordered_map<std::string, std::unordered_set<std::string>> subtree_;  // folder -> itself and below
  std::unordered_map<std::string, std::string> folderTitles_;
};

inline constexpr std::size_t kTreeListedEntries = 200;

}  // namespace lk::worlds
