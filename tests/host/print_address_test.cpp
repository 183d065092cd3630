// Which addresses the desktop window opens in a second window.
#include <gtest/gtest.h>

#include "host/print_address.h"

namespace lk::host {
namespace {

// Only the given origin followed by /print-pages/ and exactly 64 lower-case hex characters is
// accepted, with nothing after the id.
TEST(PrintAddress, OnlyOurOwnPrintPages) {
  // The port is part of the origin, so port 17175 and the localhost name are refused even though
  // they name the same machine.
  const std::string origin = "http://127.0.0.1:17174";
  // Sixty-four a characters form a valid id; substr(1) gives 63 characters and the extra a gives
  // 65, both refused.
  const std::string id(64, 'a');
  struct Case {
    const char* name;
    std::string uri;
    bool want;
  };
  const std::vector<Case> cases = {
      {"our print page", origin + "/print-pages/" + id, true},
      {"digits and letters", origin + "/print-pages/0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef", true},
      {"another port", "http://127.0.0.1:17175/print-pages/" + id, false},
      {"look-alike host", "http://127.0.0.1:17174.evil.test/print-pages/" + id, false},
      {"localhost name", "http://localhost:17174/print-pages/" + id, false},
      {"external site", "https://site.test/print-pages/" + id, false},
      {"another page of ours", origin + "/world/w1/outcomes", false},
      {"id too short", origin + "/print-pages/" + id.substr(1), false},
      {"id too long", origin + "/print-pages/" + id + "a", false},
      {"upper-case hex", origin + "/print-pages/" + std::string(64, 'A'), false},
      {"path beyond the id", origin + "/print-pages/" + id + "/download", false},
      {"query after the id", origin + "/print-pages/" + id + "?x=1", false},
      {"the download address", origin + "/rpc/print-pages/" + id + "/download", false},
      {"blank", "about:blank", false},
      {"empty", "", false},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    EXPECT_EQ(isPrintPageAddress(tc.uri, origin), tc.want);
  }
  // With an empty origin even a bare path carrying a valid id is refused.
  EXPECT_FALSE(isPrintPageAddress("/print-pages/" + id, ""));
}

}  // namespace
}  // namespace lk::host
