// Small stable numbers for the entry ids the relation graph keeps (entries and relation ends), so that
// placing 40 000 relations on the entry order after a save costs an array read each, not a text lookup.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lk::graph {

class GraphEntrySlots {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  // The id's number, given on first sight and kept until clear().
  std::uint32_t slotOf(std::string_view id);
  // The id's number, or kNone when it was never seen.
  std::uint32_t find(std::string_view id) const;
  std::size_t size() const { return slots_.size(); }
  void clear() { slots_.clear(); }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> slots_;
};

}  // namespace lk::graph
