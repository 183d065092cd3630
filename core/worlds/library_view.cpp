// The library page's view of the worlds.
#include "core/worlds/library_view.h"

#include "core/store/record_shapes.h"
#include "core/store/repository_support.h"
#include "core/text/js_string.h"
#include "core/worlds/sample_world.h"
#include "core/worlds/visit_history.h"
#include "core/worlds/world_library.h"

namespace lk::worlds {

Json worldForCard(const Json& world) {
  Json shown = store::detail::readRecordShape(store::detail::RecordKind::World, world);
  // readRecordShape may leave out a field of the wrong kind, so name and description are filled
  // with "" afterwards to keep the card's text fields present.
  for (const char* text : {"name", "description"}) {
    if (!shown.contains(text)) shown[text] = "";
  }
  if (!shown.contains("tags")) shown["tags"] = Json::array();
  return shown;
}

Json worldCard(const Json& world) {
  const std::string id = store::detail::stringOf(world, "id");
  return Json{{"world", worldForCard(world)},
              {"isSample", isSampleWorld(world)},
              {"overviewUrl", "/world/" + id},
              {"resumeUrl", getResumeUrl(world)},
              {"locationLabel", getLocationLabel(store::detail::stringOf(world, "lastVisitedRoute"))}};
}

Json libraryView(store::Store& store, std::string_view search) {
  const auto all = WorldLibrary(store).listWorlds();
  // The search text is turned into a comparison key once, and every world is matched against that
  // same key.
  const std::string query = text::comparisonKey(search);
  std::vector<Json> matching;
  for (const auto& w : all) {
    if (worldMatchesSearch(w, query)) matching.push_back(w);
  }
  Json cards = Json::array();
  for (const auto& w : matching) cards.push_back(worldCard(w));
  Json recent = Json::array();
  // recentWorlds is given only the matching worlds, so a search also narrows recentIds.
  for (const auto& w : recentWorlds(matching)) recent.push_back(store::detail::stringOf(w, "id"));
  const bool hasResults = !cards.empty();
  // The counts and hasWorlds are taken from all worlds, not the matches. A search with no hits
  // therefore answers hasWorlds true and hasSearchResults false.
  return Json{{"worlds", std::move(cards)},
              {"recentIds", std::move(recent)},
              {"worldCount", countWithoutSample(all)},
              {"totalCount", all.size()},
              {"hasWorlds", !all.empty()},
              {"hasSearchResults", hasResults}};
}

}  // namespace lk::worlds
