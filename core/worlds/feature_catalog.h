// The optional workspace features of a world: the catalogue of the fourteen switches, their defaults,
// and how a world's stored switches resolve against it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/text/json.h"

namespace lk::worlds {

struct WorldFeature {
  std::string key;
  std::string label;
  std::string group;
  std::string groupLabel;
  std::string description;
  // For worlds that store no value for the key (worlds made before the switch existed).
  bool defaultEnabled;
  // What a newly created world stores.
  bool newWorldValue;
  // The path segment under "/world/{worldId}/"; empty for a feature without a page of its own.
  std::string routeSegment;
};

// The fourteen features in their display order.
const std::vector<WorldFeature>& worldFeatureCatalog();
const WorldFeature* findWorldFeature(std::string_view key);

// The catalogue as JSON rows, for the interface.
Json worldFeatureCatalogJson();

// The featureSettings map a new world starts with: every key with its new-world value.
Json newWorldFeatureSettings();

// A key outside the catalogue counts as on; otherwise the stored boolean, else the catalogue default.
bool isWorldFeatureEnabled(const Json& world, std::string_view key);

// Every catalogue key mapped to isWorldFeatureEnabled, in catalogue order.
Json resolveWorldFeatures(const Json& world);

}  // namespace lk::worlds
