// What a core call threw, for tests that compare refusals by their code.
#pragma once

#include <functional>
#include <string>

#include "core/common/core_error.h"

namespace lk::testing {

// The code of the CoreError `fn` throws, or "" when it returns normally.
inline std::string codeOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const CoreError& e) {
    return e.code();
  }
  return "";
}

}  // namespace lk::testing
