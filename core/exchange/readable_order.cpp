// Document orders of modules, entries and tree nodes. Each record is keyed once (its collation key
// included) and the keys are sorted, instead of asking the collator at every comparison: a world of
// twenty thousand entries would otherwise spend most of the dossier's time in the collator.
#include "core/exchange/readable_order.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/text/collation.h"

namespace lk::exchange {
namespace {

struct Keyed {
  bool hasOrder = false;
  double order = 0;
  std::string name;     // collation key of the name or title
  std::string updated;  // entries only
  std::string id;
  const Json* record = nullptr;
};

const std::string& textMember(const Json& record, const char* key) {
  static const std::string empty;
  if (!record.is_object()) return empty;
  const auto it = record.find(key);
  return it != record.end() && it->is_string() ? it->get_ref<const std::string&>() : empty;
}

Keyed keyOf(const Json* record, const char* nameKey, bool withUpdated) {
  Keyed k;
  k.record = record;
  if (record->is_object()) {
    const auto it = record->find("sortOrder");
    if (it != record->end() && it->is_number()) {
      k.hasOrder = true;
      k.order = it->get<double>();
    }
  }
  k.name = text::zhSortKey(textMember(*record, nameKey));
  if (withUpdated) k.updated = textMember(*record, "updatedAt");
  k.id = textMember(*record, "id");
  return k;
}

std::vector<const Json*> records(std::vector<Keyed>& keyed, bool (*less)(const Keyed&, const Keyed&)) {
  std::stable_sort(keyed.begin(), keyed.end(), less);
  std::vector<const Json*> out;
  out.reserve(keyed.size());
  for (const auto& k : keyed) out.push_back(k.record);
  return out;
}

// Records without a numeric position go after every record with one.
bool lessByPositionLast(const Keyed& a, const Keyed& b) {
  if (a.hasOrder != b.hasOrder) return a.hasOrder;
  if (a.hasOrder && a.order != b.order) return a.order < b.order;
  return false;
}

}  // namespace

std::vector<const Json*> sortModulesForDocument(const std::vector<const Json*>& modules) {
  std::vector<Keyed> keyed;
  keyed.reserve(modules.size());
  for (const Json* m : modules) keyed.push_back(keyOf(m, "name", false));
  return records(keyed, [](const Keyed& a, const Keyed& b) {
    if (a.hasOrder != b.hasOrder || (a.hasOrder && a.order != b.order)) return lessByPositionLast(a, b);
    if (a.name != b.name) return a.name < b.name;
    return a.id < b.id;
  });
}

std::vector<const Json*> sortEntriesForDocument(const std::vector<const Json*>& entries) {
  std::vector<Keyed> keyed;
  keyed.reserve(entries.size());
  for (const Json* e : entries) keyed.push_back(keyOf(e, "title", true));
  return records(keyed, [](const Keyed& a, const Keyed& b) {
    if (a.hasOrder != b.hasOrder || (a.hasOrder && a.order != b.order)) return lessByPositionLast(a, b);
    if (a.name != b.name) return a.name < b.name;
    if (a.updated != b.updated) return a.updated > b.updated;
    return a.id < b.id;
  });
}

std::vector<const Json*> sortNodesForDocument(const std::vector<const Json*>& nodes) {
  std::vector<Keyed> keyed;
  keyed.reserve(nodes.size());
  for (const Json* n : nodes) {
    Keyed k = keyOf(n, "title", false);
    if (!k.hasOrder) k.order = 0;  // a missing position counts as 0 here
    keyed.push_back(std::move(k));
  }
  return records(keyed, [](const Keyed& a, const Keyed& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.name != b.name) return a.name < b.name;
    return a.id < b.id;
  });
}

}  // namespace lk::exchange
