// The one error type the core throws: an upper-case code the interface can switch on, and the message.
#pragma once

#include <stdexcept>
#include <string>

namespace lk {

// Codes shared across subsystems; rule errors use their own upper-case code as both code and message.
namespace codes {
inline constexpr const char* invalidArgument = "INVALID_ARGUMENT";
inline constexpr const char* notFound = "NOT_FOUND";
inline constexpr const char* dbUnavailable = "DB_UNAVAILABLE";
inline constexpr const char* internal = "INTERNAL";
// A write named a record that does not exist (or lies in another world).
inline constexpr const char* worldNotFound = "WORLD_NOT_FOUND";
inline constexpr const char* moduleNotFound = "MODULE_NOT_FOUND";
inline constexpr const char* entryNotFound = "ENTRY_NOT_FOUND";
}  // namespace codes

class CoreError : public std::runtime_error {
 public:
  CoreError(std::string code, const std::string& message) : std::runtime_error(message), code_(std::move(code)) {}
  // A rule error whose message is its code ("MODULE_HAS_ENTRIES").
  explicit CoreError(const std::string& code) : CoreError(code, code) {}

  const std::string& code() const noexcept { return code_; }

 private:
  std::string code_;
};

}  // namespace lk
