// The sample world's copy.
#include "core/worlds/sample_copy.h"

#include "core/exchange/world_exchange.h"
#include "core/store/repository_support.h"
#include "core/text/js_string.h"
#include "core/worlds/sample_world.h"

namespace lk::worlds {

// Removes every "（示例）" wherever it occurs, then trims and appends "（我的副本）"; an empty or all-marker
// name yields just "（我的副本）".
std::string sampleCopyName(const std::string& exportedName) {
  static const std::string kMarker = "（示例）";
  std::string name = exportedName;
  // After an erase the search restarts at the same position, so text that closes up there is
  // checked again. For example, "甲（示例）乙（示例）" becomes "甲乙".
  for (auto at = name.find(kMarker); at != std::string::npos; at = name.find(kMarker, at)) name.erase(at, kMarker.size());
  return text::jsTrim(name) + "（我的副本）";
}

std::string copyToUserWorld(store::Store& store, const std::string& worldId) {
  // The export runs before the write transaction opens, so a failed export writes nothing.
  const Json package = exchange::exportWorld(store, worldId);
  store::Database& db = store::detail::writable(store, "copy world");
  return db.transaction([&] {
    const std::string copyId = exchange::importWorldAsNew(store, package);
    Json world = *db.table("worlds").get(copyId);
    // The new name is taken from the exported package's world, not from the freshly imported
    // record.
    world["name"] = sampleCopyName(store::detail::stringOf(package["world"], "name"));
    // Keeps every tag except the sample tag, in order; a missing or non-array "tags" is left
    // untouched.
    if (world.contains("tags") && world["tags"].is_array()) {
      Json tags = Json::array();
      for (const auto& tag : world["tags"]) {
        if (tag != kSampleTag) tags.push_back(tag);
      }
      world["tags"] = std::move(tags);
    }
    // With the sample tag gone and sourceType no longer "sample", neither test in isSampleWorld
    // matches the copy.
    world["sourceType"] = "user";
    world.erase("sourceId");
    db.table("worlds").put(world);
    return copyId;
  });
}

}  // namespace lk::worlds
