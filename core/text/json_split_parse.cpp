// The two-thread JSON reader. Tracing the outline skips strings and counts brackets, which for a
// valid text finds exactly its elements; whatever the trace does not expect sends the whole text to
// the one-piece reader, and an element that does not read makes the whole text invalid, as it is.
#include "core/text/json_split_parse.h"

#include <atomic>
#include <exception>
#include <thread>
#include <vector>

#include "core/text/json_depth.h"
#include "core/text/json_fast_parse.h"

namespace lk::text {
namespace {

struct Outline {
  // The text with the contents of every array member taken out.
  std::string skeleton;
  // Per member in order: its elements when its value is an array.
  std::vector<std::vector<std::string_view>> elements;
  std::vector<bool> isArray;
};

class Tracer {
 public:
  Tracer(std::string_view text, std::size_t maxDepth) : text_(text), maxDepth_(maxDepth) {}

  // False when the text leaves the plain outline or nests too deeply.
  bool trace(Outline& out) {
    skipSpace();
    if (!take('{') || !deeper(1)) return false;
    std::size_t copied = 0;
    skipSpace();
    if (peek() != '}') {
      for (;;) {
        if (peek() != '"' || !skipString()) return false;
        skipSpace();
        if (!take(':')) return false;
        skipSpace();
        out.elements.emplace_back();
        out.isArray.push_back(peek() == '[');
        if (peek() == '[') {
          ++pos_;
          out.skeleton.append(text_.substr(copied, pos_ - copied));
          if (!elements(out.elements.back())) return false;
          copied = pos_;  // the closing bracket
          ++pos_;
        } else if (!skipValue(1)) {
          return false;
        }
        skipSpace();
        if (take(',')) {
          skipSpace();
          continue;
        }
        break;
      }
    }
    if (!take('}')) return false;
    skipSpace();
    if (pos_ != text_.size()) return false;
    out.skeleton.append(text_.substr(copied));
    return true;
  }

 private:
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

  bool take(char c) {
    if (peek() != c) return false;
    ++pos_;
    return true;
  }

  void skipSpace() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
      ++pos_;
    }
  }

  static bool isWordChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '+' || c == '.';
  }

  bool deeper(std::size_t depth) const { return depth <= maxDepth_; }

  // From the opening quote to just past the closing one.
  bool skipString() {
    ++pos_;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '\\') {
        ++pos_;
      } else if (c == '"') {
        return pos_ <= text_.size();
      }
    }
    return false;
  }

  // One value whose container sits at `depth`: a string, a bracketed value with everything up to
  // its balancing bracket, or a bare word up to the next separator.
  bool skipValue(std::size_t depth) {
    const char first = peek();
    if (first == '"') return skipString();
    if (first == '{' || first == '[') {
      std::size_t level = 0;
      while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c == '"') {
          if (!skipString()) return false;
          continue;
        }
        ++pos_;
        if (c == '{' || c == '[') {
          if (!deeper(depth + ++level)) return false;
        } else if (c == '}' || c == ']') {
          if (--level == 0) return true;
        }
      }
      return false;
    }
    // Only the letters of numbers and literals: the library stops reading at a NUL byte and skips a
    // byte-order mark at the start, so a part holding either could read where the whole text does not.
    const std::size_t start = pos_;
    while (pos_ < text_.size() && isWordChar(text_[pos_])) ++pos_;
    return pos_ > start;
  }

  // The elements of an array member, from just past its opening bracket to its closing one.
  bool elements(std::vector<std::string_view>& out) {
    if (!deeper(2)) return false;
    skipSpace();
    if (peek() == ']') return true;
    for (;;) {
      const std::size_t start = pos_;
      if (!skipValue(2)) return false;
      out.push_back(text_.substr(start, pos_ - start));
      skipSpace();
      if (peek() == ']') return true;
      if (!take(',')) return false;
      skipSpace();
    }
  }

  std::string_view text_;
  std::size_t maxDepth_;
  std::size_t pos_ = 0;
};

// The one-piece reader under the depth limit.
std::optional<Json> parseWhole(std::string_view text, std::size_t maxDepth) {
  if (!jsonDepthWithin(text, maxDepth)) return std::nullopt;
  return parseJsonFast(text);
}

struct Slot {
  std::size_t member;
  std::size_t index;
};

}  // namespace

std::optional<Json> parseJsonSplit(std::string_view text, std::size_t splitFrom, std::size_t maxDepth) {
  if (text.size() < splitFrom) return parseWhole(text, maxDepth);
  Outline outline;
  // The trace checks the depth on its way: a text it accepts is within the limit.
  if (!Tracer(text, maxDepth).trace(outline)) return parseWhole(text, maxDepth);
  auto skeleton = parseJsonFast(outline.skeleton);
  // A repeated member: which of its values stands is the whole reader's rule.
  if (!skeleton || !skeleton->is_object() || skeleton->size() != outline.elements.size()) return parseWhole(text, maxDepth);

  std::vector<Slot> slots;
  std::vector<std::vector<Json>> parsed(outline.elements.size());
  std::size_t bytes = 0;
  for (std::size_t m = 0; m < outline.elements.size(); ++m) {
    parsed[m].resize(outline.elements[m].size());
    for (std::size_t i = 0; i < outline.elements[m].size(); ++i) {
      slots.push_back({m, i});
      bytes += outline.elements[m][i].size();
    }
  }
  // The second thread takes the slots after the first half of the bytes.
  std::size_t half = 0;
  for (std::size_t seen = 0; half < slots.size() && seen < bytes / 2; ++half) {
    seen += outline.elements[slots[half].member][slots[half].index].size();
  }
  std::atomic<bool> failed = false;
  const auto readSlots = [&](std::size_t from, std::size_t to) {
    for (std::size_t s = from; s < to && !failed.load(std::memory_order_relaxed); ++s) {
      const Slot& slot = slots[s];
      auto value = parseJsonFast(outline.elements[slot.member][slot.index]);
      if (!value) {
        failed = true;
        return;
      }
      parsed[slot.member][slot.index] = std::move(*value);
    }
  };
  std::exception_ptr secondError;
  std::thread second([&] {
    try {
      readSlots(half, slots.size());
    } catch (...) {
      secondError = std::current_exception();
      failed = true;
    }
  });
  try {
    readSlots(0, half);
  } catch (...) {
    failed = true;
    second.join();
    throw;
  }
  second.join();
  if (secondError) std::rethrow_exception(secondError);
  if (failed) return std::nullopt;

  std::size_t m = 0;
  for (auto& member : skeleton->items()) {
    if (outline.isArray[m]) member.value().get_ref<Json::array_t&>() = std::move(parsed[m]);
    ++m;
  }
  return skeleton;
}

}  // namespace lk::text
