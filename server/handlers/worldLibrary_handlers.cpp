// Handlers of the "worldLibrary" service.
#include "core/worlds/feature_catalog.h"
#include "core/worlds/library_view.h"
#include "core/worlds/sample_world.h"
#include "core/worlds/world_library.h"
#include "core/worlds/world_templates.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {
namespace {

// Builds a fresh WorldLibrary over the app's store on each call, so no library object is kept from
// one request to the next.
worlds::WorldLibrary library(RpcCall& call) { return worlds::WorldLibrary(call.app().store); }

// Shared tail of both create handlers: reads the new world's "id", announces it as a created world
// with that id in both id positions, and returns the world unchanged. A world without "id" is
// announced with an empty id.
Json created(RpcCall& call, Json world) {
  const std::string id = world.value("id", "");
  announce(call, "world", "created", id, id);
  return world;
}

}  // namespace

Json worldLibrary_libraryView(RpcCall& call) {
  return worlds::libraryView(call.app().store, call.optionalString("search").value_or(""));
}

Json worldLibrary_createWorld(RpcCall& call) {
  return created(call, library(call).createWorld(worlds::worldInputFromJson(call.json("input"))));
}

Json worldLibrary_createWorldFromTemplate(RpcCall& call) {
  return created(call, library(call).createWorldFromTemplate(call.string("templateId")));
}

Json worldLibrary_templates(RpcCall&) { return worlds::worldTemplatesJson(); }

Json worldLibrary_featureCatalog(RpcCall&) { return worlds::worldFeatureCatalogJson(); }

// Announces only when this call made the sample. A sample that already existed returns its id with
// nothing announced. The answer is the id alone, not the world.
Json worldLibrary_getOrCreateSample(RpcCall& call) {
  const auto sample = worlds::getOrCreateSample(call.app().store);
  if (sample.created) announce(call, "world", "created", sample.id, sample.id);
  return sample.id;
}

// When refreshWorld finds nothing, the answer is a null Json rather than an error. Otherwise the
// caller gets the world's card form, not the full world.
Json worldLibrary_refreshWorld(RpcCall& call) {
  const auto world = library(call).refreshWorld(call.string("id"));
  return world ? worlds::worldCard(*world) : Json();
}

// The announcement follows deleteWorld, so a deletion that throws announces nothing.
Json worldLibrary_deleteWorld(RpcCall& call) {
  const std::string id = call.string("id");
  library(call).deleteWorld(id);
  announce(call, "world", "deleted", id, id);
  return nullptr;
}

}  // namespace lk::server::handlers
