// Adding and saving in the relation type manager.
#include "core/graph/relation_type_manager.h"

#include "core/crypto/random.h"
#include "core/graph/relation_categories.h"
#include "core/graph/relation_type_input.h"
#include "core/graph/relation_type_store.h"
#include "core/text/js_string.h"

namespace lk::graph {
namespace {

// Trims a text member; an empty or non-text one is left out.
void trimMember(Json& item, const char* key) {
  // A missing member is left alone. A null one is erased. Any other non-string value, such as a
  // number, is kept as it is.
  const auto it = item.find(key);
  if (it == item.end()) return;
  if (!it->is_string()) {
    if (it->is_null()) item.erase(key);
    return;
  }
  // An emptied text is erased rather than stored as "", so the later name check in
  // prepareManagedCatalog treats a blank name as missing.
  std::string trimmed = text::jsTrim(it->get<std::string>());
  if (trimmed.empty()) {
    item.erase(key);
  } else {
    *it = std::move(trimmed);
  }
}

}  // namespace

std::string managerTypeId(std::int64_t millis) {
  static const char* digits = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string out = "reltype-" + std::to_string(millis) + "-";
  // Each random byte picks a character by b % 36. For example, byte 200 gives 200 % 36 = 20, which
  // is 'k', so the result is "reltype-" + millis + "-" + six such characters.
  for (const unsigned char b : crypto::randomBytes(6)) out += digits[b % 36];
  return out;
}

Json managerAddType(const Json& copy, std::string_view name, std::string_view category, const NewRelationTypeId& newId) {
  // A copy that is not an array is treated as empty, so the result is always an array.
  Json out = copy.is_array() ? copy : Json::array();
  const std::string trimmed = text::jsTrim(name);
  if (trimmed.empty()) return out;
  // Items are matched by relationTypeKey rather than by raw name, so two names that give the same
  // key hit the same item.
  const std::string key = relationTypeKey(trimmed);
  const std::string cat = readRelationCategory(category);
  for (Json& item : out) {
    if (!item.is_object()) continue;
    const std::string itemName = text::textOf(item, "name");
    if (text::isBlank(itemName) || relationTypeKey(itemName) != key) continue;
    item["category"] = cat;
    item["enabled"] = true;
    // Only the first matching item is changed; later items with the same key keep their category
    // and enabled flag.
    return out;
  }
  out.push_back({{"id", newId()}, {"name", trimmed}, {"category", cat}, {"directional", true}, {"enabled", true},
                 {"sortOrder", 999}});
  return out;
}

Json prepareManagedCatalog(const Json& copy, const NewRelationTypeId& newId) {
  Json list = Json::array();
  if (copy.is_array()) {
    // i counts every element of the copy, including skipped ones, so a fallback sortOrder reflects
    // the original position. An object at index 2 after a skipped non-object gets 3.
    for (std::size_t i = 0; i < copy.size(); ++i) {
      if (!copy[i].is_object()) continue;
      Json item = copy[i];
      for (const char* key : {"name", "reverseName", "description"}) trimMember(item, key);
      const auto order = item.find("sortOrder");
      if (order == item.end() || !order->is_number()) item["sortOrder"] = static_cast<std::int64_t>(i + 1);
      // The name is trimmed before this check, so an item whose name was blank is dropped here.
      if (!item.contains("name")) continue;
      list.push_back(std::move(item));
    }
  }
  return normalizeRelationTypeCatalog(list, newId);
}

Json saveManagedCatalog(store::Store& store, const std::string& worldId, const Json& copy, const NewRelationTypeId& newId) {
  // The raw copy is checked before it is trimmed, so a bad member throws INVALID_ARGUMENT before
  // anything is prepared. write then checks the prepared list again.
  checkRelationTypeList(copy);
  return RelationTypeCatalogStore(store, newId).write(worldId, prepareManagedCatalog(copy, newId));
}

}  // namespace lk::graph
