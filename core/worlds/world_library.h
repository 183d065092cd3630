// The library of worlds: creating a world with its default modules (from the dialog or a template),
// listing, searching, the recent worlds, the world count and deleting.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::worlds {

struct WorldInput {
  std::string name;
  std::string description;
  std::string genre;
  std::vector<std::string> tags;
  std::string sourceType;  // "user" when empty
  std::string sourceId;    // only the sample world sets it
};

// Reads {name, description?, genre?, tags?, sourceType?, sourceId?}; INVALID_ARGUMENT for wrong types,
// and for a name, genre, sourceId or tag longer than a label, a description past its bound or more
// tags than a label has characters (core/common/input_bounds.h).
WorldInput worldInputFromJson(const Json& input);

// The new world record: name, description and genre trimmed (genre absent when empty), tags trimmed
// with empty ones dropped, sourceType "user" by default, the new-world feature switches, and one
// timestamp for createdAt and updatedAt.
Json buildWorldRecord(const std::string& id, const WorldInput& input, const std::string& now);

class WorldLibrary {
 public:
  explicit WorldLibrary(store::Store& store) : store_(store) {}

  // Adds the world and its seven default modules in one transaction and returns the world record.
  // Errors: WORLD_NAME_REQUIRED for a blank name; WORLD_CREATE_FAILED carrying the cause's message
  // ("IndexedDB is not available. Cannot create world." without a database). Announce "world" "created".
  Json createWorld(const WorldInput& input);
  // The same inside a transaction the caller already holds (the sample world adds its content to it).
  Json createWorldIn(store::Database& db, const WorldInput& input);

  // "{template name} - 新世界" with the template's description and tags and the genre = the template
  // name without "模板". Errors: WORLD_TEMPLATE_NOT_FOUND, then those of createWorld.
  Json createWorldFromTemplate(const std::string& templateId);

  // Every world, newest first by lastVisitedAt, else updatedAt.
  std::vector<Json> listWorlds();
  // The worlds whose name, description, genre and tags, joined by blanks, contain the trimmed text
  // (compared lower-cased); all worlds for an empty text.
  std::vector<Json> searchWorlds(std::string_view text);
  // The world, or nothing when it is gone. Errors: WORLD_REFRESH_FAILED when it cannot be read.
  std::optional<Json> refreshWorld(const std::string& id);
  // The world with everything it owns, in one transaction. Errors: WORLD_DELETE_FAILED with the cause.
  // Announce "world" "deleted".
  void deleteWorld(const std::string& id);

 private:
  store::Store& store_;
};

// True when the world's text, as the library search reads it, contains the already trimmed,
// lower-cased query.
bool worldMatchesSearch(const Json& world, std::string_view loweredQuery);

// The first six worlds of a list already ordered by last visit.
std::vector<Json> recentWorlds(const std::vector<Json>& ordered);
// How many of the worlds are not the sample world.
std::size_t countWithoutSample(const std::vector<Json>& worlds);

}  // namespace lk::worlds
