// Who may talk to the loopback server: Host, Origin, session token and body rules. The token is
// accepted only as a header: cookies are not bound to a port, so every other server on 127.0.0.1
// that the browser visits would receive one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lk::server {

inline constexpr const char* kTokenHeader = "X-Lorekeep-Token";

struct RequestFacts {
  std::string method;
  std::string path;
  std::string host;
  std::optional<std::string> origin;
  std::string tokenHeader;  // X-Lorekeep-Token
  std::string contentType;
  std::size_t contentLength = 0;
};

struct Refusal {
  std::string code;
  std::string message;
};

class RequestGuard {
 public:
  RequestGuard(int port, std::string token, std::size_t maxBodyBytes);

  // Paths that belong to the program rather than the interface: never answered with index.html,
  // and never without the token.
  static bool isApiPath(std::string_view path);

  // Nothing when the request may proceed; otherwise why not.
  std::optional<Refusal> check(const RequestFacts& r) const;

  bool tokenMatches(std::string_view candidate) const;

  std::string ownOrigin() const;

 private:
  bool hostAllowed(std::string_view host) const;
  bool originAllowed(std::string_view origin) const;

  int port_;
  std::string token_;
  std::size_t maxBodyBytes_;
};

}  // namespace lk::server
