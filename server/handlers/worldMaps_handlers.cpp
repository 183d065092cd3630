// Handlers of the "worldMaps" service: maps, layers, features, backups and the SVG export.
#include "core/maps/map_backup.h"
#include "core/maps/map_image.h"
#include "core/maps/map_repository.h"
#include "core/maps/map_svg_export.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {
namespace {

// Builds a fresh MapRepository over the app's store on each call.
maps::MapRepository repo(RpcCall& call) { return maps::MapRepository(call.app().store); }
// The "viewport" argument that each layer and feature change passes on to the repository along
// with the change itself.
const Json& viewportOf(RpcCall& call) { return call.json("viewport"); }

}  // namespace

Json worldMaps_listMaps(RpcCall& call) { return array(repo(call).listMaps(call.string("worldId"))); }

Json worldMaps_entryChoices(RpcCall& call) { return repo(call).entryChoices(call.string("worldId"), call.string("query")); }

Json worldMaps_entryTitles(RpcCall& call) {
  return array(repo(call).entryTitles(call.string("worldId"), stringList(call, "ids")));
}

// A missing map answers null. Otherwise one answer bundles the map with its layers and features,
// all read through the same repository object.
Json worldMaps_openMap(RpcCall& call) {
  const std::string worldId = call.string("worldId"), mapId = call.string("mapId");
  auto r = repo(call);
  auto map = r.getMap(worldId, mapId);
  if (!map) return Json();
  return Json{{"map", *map}, {"layers", array(r.listLayers(worldId, mapId))}, {"features", array(r.listFeatures(worldId, mapId))}};
}

Json worldMaps_createMapFromUpload(RpcCall& call) {
  const std::string base64 = call.string("base64");
  // Four base64 characters carry three bytes: past this the decoded file is over the bound anyway.
  if (base64.size() > (maps::kMaxImageBytes / 3 + 2) * 4) throw CoreError(codes::invalidArgument, maps::kTooLarge);
  auto bytes = maps::base64Decode(base64);
  // Text that base64Decode rejects is refused with the type-refused message.
  if (!bytes) throw CoreError(codes::invalidArgument, maps::kTypeRefused);
  maps::MapUpload u;
  u.worldId = call.string("worldId");
  u.fileName = call.string("fileName");
  u.mimeType = call.string("mimeType");
  u.bytes = std::move(*bytes);
  // Width and height are clamped to -1..1000000 before narrowing to int, so no client number can
  // overflow the int. For example, 5000000000 becomes 1000000 and -7 becomes -1.
  u.width = static_cast<int>(std::clamp<std::int64_t>(call.integer("width"), -1, 1000000));
  u.height = static_cast<int>(std::clamp<std::int64_t>(call.integer("height"), -1, 1000000));
  // Name and description are optional and become empty strings when absent.
  u.name = call.optionalString("name").value_or("");
  u.description = call.optionalString("description").value_or("");
  return repo(call).createFromUpload(u);
}

Json worldMaps_updateMapInfo(RpcCall& call) {
  return repo(call).updateInfo(call.string("worldId"), call.string("mapId"), call.string("name"),
                               call.optionalString("description").value_or(""));
}

Json worldMaps_updateViewport(RpcCall& call) {
  return repo(call).updateViewport(call.string("worldId"), call.string("mapId"), call.json("viewport"));
}

// Answers null once the repository has recorded the active map.
Json worldMaps_rememberActiveMap(RpcCall& call) {
  repo(call).rememberActive(call.string("worldId"), call.string("mapId"));
  return Json();
}

Json worldMaps_deleteMap(RpcCall& call) {
  repo(call).deleteMap(call.string("worldId"), call.string("mapId"));
  return Json();
}

Json worldMaps_addLayer(RpcCall& call) {
  return repo(call).addLayer(call.string("worldId"), call.string("mapId"), call.string("name"), viewportOf(call));
}

Json worldMaps_updateLayer(RpcCall& call) {
  return repo(call).updateLayer(call.string("worldId"), call.string("mapId"), call.string("layerId"), call.json("patch"),
                                viewportOf(call));
}

Json worldMaps_deleteLayer(RpcCall& call) {
  repo(call).deleteLayer(call.string("worldId"), call.string("mapId"), call.string("layerId"), viewportOf(call));
  return Json();
}

// Only description and bindEntryId are read with the optional getters and default to empty
// strings. Every other field uses the plain getters.
Json worldMaps_createFeature(RpcCall& call) {
  maps::NewFeature f;
  f.worldId = call.string("worldId");
  f.mapId = call.string("mapId");
  f.layerId = call.string("layerId");
  f.featureType = call.string("featureType");
  f.semanticType = call.string("semanticType");
  f.name = call.string("name");
  f.description = call.optionalString("description").value_or("");
  f.bindEntryId = call.optionalString("bindEntryId").value_or("");
  f.points = call.json("points");
  f.viewport = viewportOf(call);
  return repo(call).createFeature(f);
}

Json worldMaps_editFeature(RpcCall& call) {
  return repo(call).editFeature(call.string("worldId"), call.string("mapId"), call.string("featureId"), call.json("patch"),
                                viewportOf(call));
}

Json worldMaps_deleteFeature(RpcCall& call) {
  repo(call).deleteFeature(call.string("worldId"), call.string("mapId"), call.string("featureId"), viewportOf(call));
  return Json();
}

Json worldMaps_exportBackup(RpcCall& call) {
  return maps::exportMapBackup(call.app().store, call.string("worldId"), call.string("mapId"));
}

// Only the "map" part of importMapBackup's result goes back to the caller, and any other keys are
// dropped. A result without "map" answers with a null map, because operator[] on a non-const Json
// inserts null.
Json worldMaps_importBackup(RpcCall& call) {
  Json out = maps::importMapBackup(call.app().store, call.string("worldId"), call.string("text"));
  return Json{{"map", out["map"]}};
}

// "watermark" is read as a boolean. "imageHref" is optional and empty when absent.
Json worldMaps_exportSvg(RpcCall& call) {
  return maps::buildExportSvg(call.app().store, call.string("worldId"), call.string("mapId"), call.boolean("watermark"),
                              call.optionalString("imageHref").value_or(""));
}

}  // namespace lk::server::handlers
