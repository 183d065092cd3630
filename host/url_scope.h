// The addresses the system browser may be asked to open: exact configured origins, nothing else.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lk::host {

// One configured origin: scheme, lower-case host, and port (-1 for the scheme's default).
struct ScopeOrigin {
  std::string scheme;
  std::string host;
  int port = -1;
};

// Reads "https://host[:port]" (a trailing "/" is tolerated). Plain http is accepted only for a
// loopback host, where tests put their stand-ins for outside services. Throws lk::CoreError
// HOST_CONFIG_INVALID naming the setting when the text is not such an origin.
ScopeOrigin parseScopeOrigin(std::string_view text, std::string_view setting);

class UrlScope {
 public:
  UrlScope() = default;
  explicit UrlScope(std::vector<ScopeOrigin> origins) : origins_(std::move(origins)) {}

  // The address to hand to the opener when `url` lies in the scope: same scheme, the exact host (no
  // sub-domain, no look-alike), the same port, no user part; any path, query or fragment. Nothing
  // for every other address, "mailto:" and "tel:" included.
  std::optional<std::string> admit(std::string_view url) const;
  bool allows(std::string_view url) const { return admit(url).has_value(); }

  // "scheme://host[:port]" of each origin, for the configuration dump.
  std::vector<std::string> describe() const;

 private:
  std::vector<ScopeOrigin> origins_;
};

}  // namespace lk::host
