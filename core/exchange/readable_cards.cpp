// Entry cards, role badges and tag chips of the world dossier.
#include "core/exchange/readable_cards.h"

#include <algorithm>

#include "core/exchange/readable_html.h"
#include "core/worlds/entry_field_values.h"

namespace lk::exchange {


// Returns pointers into the module's fields array, which must outlive them. Only object items are
// kept. The sort uses the numeric order, with a missing or non-numeric order counting as 0; the
// stable sort keeps ties in array order.
std::vector<const Json*> fieldsForDocument(const Json& module) {
  std::vector<const Json*> fields;
  const auto list = module.is_object() ? module.find("fields") : module.end();
  if (!module.is_object() || list == module.end() || !list->is_array()) return fields;
  for (const Json& f : *list)
    if (f.is_object()) fields.push_back(&f);
  const auto orderOf = [](const Json* f) {
    const auto it = f->find("order");
    return it != f->end() && it->is_number() ? it->get<double>() : 0.0;
  };
  std::stable_sort(fields.begin(), fields.end(), [&](const Json* a, const Json* b) { return orderOf(a) < orderOf(b); });
  return fields;
}

void renderRoleBadges(std::string& out, const Json& entry) {
  const std::string position = worlds::rolePositionOf(entry);
  out += "<div class=\"role-badges\"><span class=\"role-badge\">";
  // main and npc get their own labels; any other position, including an empty one, gets the
  // secondary label.
  out += position == "main" ? "主要人物" : position == "npc" ? "NPC" : "次要人物";
  out += "</span>";
  // Only a value exactly equal to true shows the badge.
  if (entry.is_object() && entry.value("roleHighlighted", Json(false)) == true)
    out += "<span class=\"role-badge\">高亮角色</span>";
  out += "</div>\n";
}

void renderTagChips(std::string& out, const Json& tags) {
  if (!tags.is_array()) return;
  bool opened = false;
  for (const Json& tag : tags) {
    const std::string text = plainText(tag);
    if (text.empty()) continue;
    // The wrapper opens with the first non-empty tag, so a list of only empty texts writes
    // nothing.
    out += opened ? "" : "<div class=\"tags\">";
    opened = true;
    out += "<span class=\"tag\">";
    appendHtmlEscaped(out, text);
    out += "</span>";
  }
  if (opened) out += "</div>\n";
}

void renderEntryCard(std::string& out, const Json& entry, bool characterModule, const std::vector<const Json*>& fields,
                     const ReadableValueContext& context) {
  out += "<article class=\"card\">\n<h5 class=\"entry-title\">";
  appendHtmlEscaped(out, textView(entry, "title"));
  out += "</h5>\n";
  const std::string_view summary = textView(entry, "summary");
  if (!summary.empty()) {
    out += "<p class=\"summary\">";
    appendHtmlEscaped(out, summary);
    out += "</p>\n";
  }
  if (characterModule) renderRoleBadges(out, entry);
  if (const auto tags = entry.find("tags"); tags != entry.end()) renderTagChips(out, *tags);
  const auto values = entry.find("fieldValues");
  // Values are shown in the field order given, under each field's label. Values without a matching
  // field definition, and values whose formatted text is empty, are skipped. The list opens only
  // when something is written.
  if (values != entry.end() && values->is_object() && !values->empty()) {
    bool opened = false;
    for (const Json* field : fields) {
      const auto value = values->find(textView(*field, "key"));
      if (value == values->end()) continue;
      const std::string text = formatFieldValue(*field, *value, context);
      if (text.empty()) continue;
      if (!opened) out += "<dl class=\"fields\">\n";
      opened = true;
      out += "<dt>";
      appendHtmlEscaped(out, textView(*field, "label"));
      out += "</dt><dd>";
      appendHtmlEscaped(out, text);
      out += "</dd>\n";
    }
    if (opened) out += "</dl>\n";
  }
  // Notes reuse the summary paragraph style and come after the fields.
  const std::string_view notes = textView(entry, "notes");
  if (!notes.empty()) {
    out += "<p class=\"summary\">";
    appendHtmlEscaped(out, notes);
    out += "</p>\n";
  }
  out += "</article>\n";
}

}  // namespace lk::exchange
