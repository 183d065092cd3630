// The world package reader: bounds first, then the parse, then the shape of every record.
#include "core/exchange/world_package.h"

#include <unordered_set>

#include "core/common/core_error.h"
#include "core/text/json_depth.h"
#include "core/text/json_split_parse.h"

namespace lk::exchange {
namespace {

CoreError invalid(const std::string& why) { return CoreError(kInvalidWorldBundle, "The world package is not valid: " + why); }

bool isRequired(std::string_view table) { return table == "modules" || table == "entries" || table == "relations"; }

void checkRecord(const Json& record, const char* table) {
  if (!record.is_object()) throw invalid(std::string(table) + " holds an element that is not an object.");
  const auto id = record.find("id");
  // Records are found again by their id when references are rewritten; a number or object there
  // would silently match nothing and break the links the package was meant to keep.
  if (id != record.end() && !id->is_string()) throw invalid(std::string(table) + " holds a record whose id is not a string.");
}

void checkModule(const Json& module) {
  const auto fields = module.find("fields");
  if (fields == module.end() || !fields->is_array()) throw invalid("a module carries no list of fields.");
  if (fields->size() > kMaxFieldsPerModule) throw invalid("a module carries too many fields.");
  for (const auto& field : *fields) {
    if (!field.is_object()) throw invalid("a module field is not an object.");
  }
}

}  // namespace

void checkWorldPackage(const Json& package) {
  if (!package.is_object()) throw invalid("it is not an object.");
  const auto world = package.find("world");
  if (world == package.end() || !world->is_object()) throw invalid("it holds no world.");
  for (const char* table : kPackageTables) {
    const auto it = package.find(table);
    if (it == package.end()) {
      if (isRequired(table)) throw invalid(std::string("it holds no ") + table + ".");
      continue;
    }
    if (!it->is_array()) throw invalid(std::string(table) + " is not a list.");
    if (it->size() > kMaxRecordsPerTable) throw invalid(std::string(table) + " holds too many records.");
    // Two records under one id would become one new id, and the import would fail half-way.
    std::unordered_set<std::string_view> ids;
    for (const auto& record : *it) {
      checkRecord(record, table);
      const auto id = record.find("id");
      if (id != record.end() && !ids.insert(id->get_ref<const std::string&>()).second) {
        throw invalid(std::string(table) + " holds two records with the same id.");
      }
    }
    if (std::string_view(table) == "modules") {
      for (const auto& module : *it) checkModule(module);
    }
  }
}

Json readWorldPackage(std::string_view text) {
  if (text.size() > kMaxPackageBytes) throw invalid("the file is too large.");
  // Read on two threads: the file is mostly the records of a few large lists. The depth is checked
  // before anything recursive reads a part.
  auto package = text::parseJsonSplit(text, text::kSplitParseFrom, kMaxPackageDepth);
  if (!package) throw invalid(text::jsonDepthWithin(text, kMaxPackageDepth) ? "it is not JSON." : "it nests too deeply.");
  checkWorldPackage(*package);
  return std::move(*package);
}

}  // namespace lk::exchange
