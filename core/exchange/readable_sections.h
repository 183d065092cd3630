// The tables and card lists that close the world dossier: eras, holidays, relations, the map index and
// the wiki candidates, each with its text for an empty world. Rows come in the order records are read.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/exchange/readable_html.h"
#include "core/exchange/readable_values.h"
#include "core/text/json.h"

namespace lk::exchange {

void renderEraSection(std::string& out, const std::vector<Json>& eras, const time::MonthNameResolver& months);
void renderHolidaySection(std::string& out, const std::vector<Json>& holidays);
// `titles` maps every entry of the world to its title.
void renderRelationSection(std::string& out, const std::vector<Json>& relations,
                           const TextIndex& titles);
void renderMapSection(std::string& out, const std::vector<Json>& maps, const std::vector<Json>& layers,
                      const std::vector<Json>& features);
void renderWikiSection(std::string& out, const std::vector<Json>& wikiEntries);

// "纪念日", "季节节点", "其他" or "节日" for a holiday's type.
std::string holidayTypeLabel(std::string_view type);

}  // namespace lk::exchange
