// The four module templates: a named set of fields with a tone and a description that a new module,
// or one without entries, can start from.
#pragma once

#include <string>
#include <vector>

#include "core/store/clock.h"
#include "core/text/json.h"

namespace lk::worlds {

// The template cards: id, label, moduleName, tone, description (the module's), summary (the card's
// short text) and the field labels.
Json listModuleTemplates();

// The draft with the template applied: name, description and tone from the template; capabilities
// timeline and calendarBindable off, career on exactly for a character tone; all fields replaced by
// the template's (time-stamped ids, filter and condition flags from the type rules, required false,
// order by position), reference fields limited to the world modules named as the template says
// (unrestricted when none has the name). Errors: MODULE_TEMPLATE_NOT_FOUND.
Json applyModuleTemplate(const std::string& templateId, const Json& draft, const std::vector<Json>& worldModules,
                         const store::Clock& clock);

// The template's label ("种族设定"); "" for an unknown id.
std::string moduleTemplateLabel(const std::string& templateId);

}  // namespace lk::worlds
