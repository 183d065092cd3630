// Warnings and errors of the core.
#include "core/common/log.h"

#include <iostream>
#include <mutex>

#include "core/text/echo_text.h"

namespace lk::log {
namespace {

// One entry is one line: messages quote ids, paths and headers that clients chose.
constexpr std::size_t kMaxMessageBytes = 4096;

std::mutex& sinkMutex() {
  static std::mutex m;
  return m;
}

Sink& currentSink() {
  static Sink sink;
  return sink;
}

void write(Level level, std::string_view tag, std::string_view message) {
  std::string line;
  line += '[';
  line += tag;
  line += "] ";
  line += text::quoteClientText(message, kMaxMessageBytes);
  std::lock_guard lock(sinkMutex());
  if (currentSink()) {
    currentSink()(level, line);
  } else {
    std::cerr << line << '\n';
  }
}

}  // namespace

void warn(std::string_view tag, std::string_view message) { write(Level::Warning, tag, message); }
void error(std::string_view tag, std::string_view message) { write(Level::Error, tag, message); }

Sink setSink(Sink sink) {
  std::lock_guard lock(sinkMutex());
  Sink old = std::move(currentSink());
  currentSink() = std::move(sink);
  return old;
}

}  // namespace lk::log
