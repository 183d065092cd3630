// The entry editor's picker for a reference field: the candidates under their module trees, the
// restriction label and the reading of the current value with its warnings.
#pragma once

#include <string>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::worlds {

struct ReferencePickerQuery {
  std::string worldId;
  std::string moduleId;  // the edited entry's module, which defines the field
  std::string fieldKey;
  std::string entryId;   // the edited entry, never a candidate ("" while creating)
  std::string search;
  Json value;            // the field's current value in any stored shape
};

// {multiple, restrictionLabel, hint, modules: [{moduleId, name, tree}] (visible allowed modules with
// candidates, in module order; tree as assembleModuleTree builds it), current: [{id, title,
// moduleName, known, allowed}], warnings: [text], emptyText (when the allowed range holds no
// candidate at all, else null)}. Candidates: the visible entries of the allowed modules (any module
// when the field allows none) other than the edited one, whose lower-cased title, summary, notes or
// a tag contains the lower-cased search. A world, module or field that is not stored gives an empty
// picker; never throws.
Json referencePicker(store::Store& store, const ReferencePickerQuery& query);

}  // namespace lk::worlds
