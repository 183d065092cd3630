// The three world templates the library offers: a name, a description and starting tags.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/text/json.h"

namespace lk::worlds {

struct WorldTemplate {
  std::string id;
  std::string name;
  std::string description;
  std::vector<std::string> tags;
};

const std::vector<WorldTemplate>& worldTemplates();
const WorldTemplate* findWorldTemplate(std::string_view id);
Json worldTemplatesJson();

}  // namespace lk::worlds
