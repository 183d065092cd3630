// Warnings and errors of the core, each prefixed with its component tag ("[EntryRepository] ...").
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lk::log {

enum class Level { Warning, Error };

// Writes "[tag] message" to standard error, or to the sink a test installed.
void warn(std::string_view tag, std::string_view message);
void error(std::string_view tag, std::string_view message);

using Sink = std::function<void(Level, const std::string& line)>;

// Replaces the destination of every line; an empty sink restores standard error. Returns the old one.
Sink setSink(Sink sink);

}  // namespace lk::log
