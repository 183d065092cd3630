// The world library.
#include "core/worlds/world_library.h"

#include "core/common/core_error.h"
#include "core/common/input_bounds.h"
#include "core/common/log.h"
#include "core/store/repository_support.h"
#include "core/store/world_repository.h"
#include "core/text/js_string.h"
#include "core/worlds/feature_catalog.h"
#include "core/worlds/sample_world.h"
#include "core/worlds/system_modules.h"
#include "core/worlds/world_templates.h"

namespace lk::worlds {
namespace {

constexpr const char* kTag = "WorldLibraryStore";

// An absent or null key reads as "", so an optional field may be left out or set to null. Any
// other non-string is rejected.
std::string optionalString(const Json& input, const char* key) {
  const auto it = input.find(key);
  if (it == input.end() || it->is_null()) return {};
  if (!it->is_string()) throw CoreError(codes::invalidArgument, std::string("The world's ") + key + " must be a string.");
  return it->get<std::string>();
}

// Runs a write of the library; any failure but a rule of the input becomes the library's code with
// the cause's message, after a log line.
template <typename F>
decltype(auto) asLibraryFailure(const char* code, const char* operation, F&& fn) {
  try {
    return fn();
  } catch (const CoreError& e) {
    if (e.code() == "WORLD_NAME_REQUIRED" || e.code() == codes::invalidArgument) throw;
    log::warn(kTag, std::string(operation) + " failed: " + e.what());
    throw CoreError(code, e.what());
  } catch (const std::exception& e) {
    log::warn(kTag, std::string(operation) + " failed: " + e.what());
    throw CoreError(code, e.what());
  }
}

}  // namespace

WorldInput worldInputFromJson(const Json& input) {
  if (!input.is_object()) throw CoreError(codes::invalidArgument, "The world input must be an object.");
  WorldInput out;
  out.name = optionalString(input, "name");
  out.description = optionalString(input, "description");
  out.genre = optionalString(input, "genre");
  out.sourceType = optionalString(input, "sourceType");
  out.sourceId = optionalString(input, "sourceId");
  // tags may be absent or null. Otherwise every element must be a string, and one bad element
  // rejects the whole input.
  if (const auto tags = input.find("tags"); tags != input.end() && !tags->is_null()) {
    if (!tags->is_array()) throw CoreError(codes::invalidArgument, "The world's tags must be a list of strings.");
    for (const auto& t : *tags) {
      if (!t.is_string()) throw CoreError(codes::invalidArgument, "The world's tags must be a list of strings.");
      out.tags.push_back(t.get<std::string>());
    }
  }
  // An empty sourceType is allowed here and becomes "user" when the record is built.
  if (!out.sourceType.empty() && out.sourceType != "user" && out.sourceType != "sample") {
    throw CoreError(codes::invalidArgument, "A world's sourceType is \"user\" or \"sample\".");
  }
  // Bounds are checked on the trimmed text, which is what the record stores. sourceId is stored
  // untrimmed and is checked as given.
  requireTextWithin(text::jsTrim(out.name), kMaxLabelLength, "The world's name");
  requireTextWithin(text::jsTrim(out.genre), kMaxLabelLength, "The world's genre");
  requireTextWithin(text::jsTrim(out.description), kMaxDescriptionLength, "The world's description");
  requireTextWithin(out.sourceId, kMaxLabelLength, "The world's sourceId");
  // The tag count uses the label-length bound as its limit.
  requireCountWithin(out.tags.size(), kMaxLabelLength, "The world's tags");
  for (const auto& t : out.tags) requireTextWithin(text::jsTrim(t), kMaxLabelLength, "A world's tag");
  return out;
}

Json buildWorldRecord(const std::string& id, const WorldInput& input, const std::string& now) {
  // Name and description are always present, even when empty. Genre and sourceId appear only when
  // non-empty.
  Json world = {{"id", id}, {"name", text::jsTrim(input.name)}, {"description", text::jsTrim(input.description)}};
  const std::string genre = text::jsTrim(input.genre);
  if (!genre.empty()) world["genre"] = genre;
  Json tags = Json::array();
  for (const auto& t : input.tags) {
    std::string trimmed = text::jsTrim(t);
    // Tags that trim to nothing are dropped.
    if (!trimmed.empty()) tags.push_back(std::move(trimmed));
  }
  world["tags"] = std::move(tags);
  world["sourceType"] = input.sourceType.empty() ? "user" : input.sourceType;
  if (!input.sourceId.empty()) world["sourceId"] = input.sourceId;
  world["featureSettings"] = newWorldFeatureSettings();
  world["createdAt"] = now;
  // createdAt and updatedAt share the one timestamp passed in.
  world["updatedAt"] = now;
  return world;
}

Json WorldLibrary::createWorldIn(store::Database& db, const WorldInput& input) {
  // Checked before the transaction starts, so a blank name writes nothing.
  if (text::isBlank(input.name)) throw CoreError("WORLD_NAME_REQUIRED");
  return db.transaction([&] {
    const std::string now = db.now();
    Json world = buildWorldRecord(db.newId("world"), input, now);
    db.table("worlds").add(world);
    // The default modules are created inside the same transaction call with the same timestamp as
    // the world.
    createSystemDefaults(db, world["id"].get<std::string>(), now);
    return world;
  });
}

Json WorldLibrary::createWorld(const WorldInput& input) {
  // Checked outside asLibraryFailure, so the blank-name error is never wrapped. writable runs
  // inside it, so a missing database surfaces as WORLD_CREATE_FAILED.
  if (text::isBlank(input.name)) throw CoreError("WORLD_NAME_REQUIRED");
  return asLibraryFailure("WORLD_CREATE_FAILED", "createWorld", [&] {
    store::Database& db = store::detail::writable(store_, "create world");
    return createWorldIn(db, input);
  });
}

Json WorldLibrary::createWorldFromTemplate(const std::string& templateId) {
  const WorldTemplate* t = findWorldTemplate(templateId);
  if (t == nullptr) throw CoreError("WORLD_TEMPLATE_NOT_FOUND", "No world template " + templateId + ".");
  WorldInput input;
  input.name = t->name + " - 新世界";
  input.description = t->description;
  input.genre = t->name;
  // Removes every occurrence of "模板" (six bytes in UTF-8) from the genre. The name keeps it.
  for (std::size_t at; (at = input.genre.find("模板")) != std::string::npos;) input.genre.erase(at, 6);
  input.tags = t->tags;
  return createWorld(input);
}

std::vector<Json> WorldLibrary::listWorlds() { return store::WorldRepository(store_).listWorlds(); }

bool worldMatchesSearch(const Json& world, std::string_view loweredQuery) {
  // An empty query matches every world.
  if (loweredQuery.empty()) return true;
  std::string haystack = store::detail::stringOf(world, "name");
  haystack += ' ';
  haystack += store::detail::stringOf(world, "description");
  haystack += ' ';
  haystack += store::detail::stringOf(world, "genre");
  if (const auto tags = world.find("tags"); tags != world.end() && tags->is_array()) {
    for (const auto& t : *tags) {
      haystack += ' ';
      // A non-string tag adds only a blank, which keeps the other parts separated.
      if (t.is_string()) haystack += t.get<std::string>();
    }
  }
  // Only the haystack is lower-cased here. The query must already be in the same form, as
  // comparisonKey makes it in searchWorlds.
  return text::toLower(haystack).find(loweredQuery) != std::string::npos;
}

std::vector<Json> WorldLibrary::searchWorlds(std::string_view query) {
  const std::string lowered = text::comparisonKey(query);
  std::vector<Json> out;
  // Each matching world is moved out of the freshly listed vector, so no record is copied twice.
  for (auto& w : listWorlds()) {
    if (worldMatchesSearch(w, lowered)) out.push_back(std::move(w));
  }
  return out;
}

std::vector<Json> recentWorlds(const std::vector<Json>& ordered) {
  // Returns at most six. A list of four returns all four, and an empty list returns none.
  return std::vector<Json>(ordered.begin(), ordered.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(6, ordered.size())));
}

std::size_t countWithoutSample(const std::vector<Json>& worlds) {
  std::size_t n = 0;
  for (const auto& w : worlds) n += isSampleWorld(w) ? 0 : 1;
  return n;
}

std::optional<Json> WorldLibrary::refreshWorld(const std::string& id) {
  return asLibraryFailure("WORLD_REFRESH_FAILED", "refreshWorld", [&]() -> std::optional<Json> {
    store::Database* db = store_.database();
    // Without a database the world reads as gone rather than as a failure.
    if (db == nullptr) return std::nullopt;
    return db->table("worlds").get(id);
  });
}

void WorldLibrary::deleteWorld(const std::string& id) {
  // Any failure of the repository delete is logged and rethrown as WORLD_DELETE_FAILED with the
  // cause's message.
  asLibraryFailure("WORLD_DELETE_FAILED", "deleteWorld", [&] { store::WorldRepository(store_).deleteWorld(id); });
}

}  // namespace lk::worlds
