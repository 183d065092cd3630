// Document orders of modules, entries and tree nodes.
#include "core/exchange/readable_order.h"

namespace lk::exchange {
namespace {

// Sort key of one record. The string views point into the record's own strings, so the records
// must outlive the vector. `hasOrder` keeps a missing position apart from a stored 0.
struct Keyed {
  bool hasOrder = false;
  double order = 0;
  std::string_view name;     // the name or title
  std::string_view updated;  // entries only
  std::string_view id;
  const Json* record = nullptr;
};

// Gives an empty view for a non-object record or a missing or non-string member, so callers never
// need to check the type first.
std::string_view textMember(const Json& record, const char* key) {
  if (!record.is_object()) return {};
  const auto it = record.find(key);
  return it != record.end() && it->is_string() ? std::string_view(it->get_ref<const std::string&>()) : std::string_view();
}

std::vector<Keyed> keyAll(const std::vector<const Json*>& records, const char* nameKey) {
  std::vector<Keyed> keyed;
  keyed.reserve(records.size());
  for (const Json* record : records) {
    Keyed k;
    k.record = record;
    if (record->is_object()) {
      const auto it = record->find("sortOrder");
      // Only a JSON number counts as a position; a string such as "3" is treated as missing.
      if (it != record->end() && it->is_number()) {
        k.hasOrder = true;
        k.order = it->get<double>();
      }
    }
    k.name = textMember(*record, nameKey);
    k.updated = textMember(*record, "updatedAt");
    k.id = textMember(*record, "id");
    keyed.push_back(k);
  }
  return keyed;
}

std::vector<const Json*> recordsOf(const std::vector<Keyed>& keyed) {
  std::vector<const Json*> out;
  out.reserve(keyed.size());
  for (const auto& k : keyed) out.push_back(k.record);
  return out;
}

// Records without a numeric position go after every record with one.
bool positionFirst(const Keyed& a, const Keyed& b) {
  // Two records without a position compare equal here, so their order is settled by name and then
  // id in sortWithCollation.
  if (a.hasOrder != b.hasOrder) return a.hasOrder;
  return a.hasOrder && a.order < b.order;
}

std::string_view nameOf(const Keyed& k) { return k.name; }

}  // namespace

std::vector<const Json*> sortModulesForDocument(const std::vector<const Json*>& modules) {
  auto keyed = keyAll(modules, "name");
  sortWithCollation(keyed, positionFirst, nameOf, [](const Keyed& a, const Keyed& b) { return a.id < b.id; });
  return recordsOf(keyed);
}

std::vector<const Json*> sortEntriesForDocument(const std::vector<const Json*>& entries) {
  auto keyed = keyAll(entries, "title");
  sortWithCollation(keyed, positionFirst, nameOf, [](const Keyed& a, const Keyed& b) {
    // updatedAt is compared as text, larger string first, and ties fall to id ascending.
    if (a.updated != b.updated) return a.updated > b.updated;
    return a.id < b.id;
  });
  return recordsOf(keyed);
}

std::vector<const Json*> sortNodesForDocument(const std::vector<const Json*>& nodes) {
  auto keyed = keyAll(nodes, "title");
  for (auto& k : keyed) {
    // The comparator below reads only `order`. A missing position therefore ties with an explicit
    // 0, and a record with sortOrder -1 sorts before both, unlike modules and entries where
    // missing positions go last.
    if (!k.hasOrder) k.order = 0;  // a missing position counts as 0 here
  }
  sortWithCollation(keyed, [](const Keyed& a, const Keyed& b) { return a.order < b.order; }, nameOf,
                    [](const Keyed& a, const Keyed& b) { return a.id < b.id; });
  return recordsOf(keyed);
}

}  // namespace lk::exchange
