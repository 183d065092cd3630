// Who may talk to the loopback server.
#include "server/request_guard.h"

#include "core/crypto/random.h"
#include "core/exchange/entry_import_preview.h"
#include "core/exchange/world_package.h"
#include "core/text/echo_text.h"
#include "server/entry_import_route.h"
#include "server/world_package_route.h"

namespace lk::server {

RequestGuard::RequestGuard(int port, std::string token, std::size_t maxBodyBytes)
    : port_(port), token_(std::move(token)), maxBodyBytes_(maxBodyBytes) {}

bool RequestGuard::isApiPath(std::string_view path) {
  for (std::string_view prefix : {"/rpc/", "/api/", "/local-llm/", "/desktop/"}) {
    if (path.substr(0, prefix.size()) == prefix) return true;
    if (path == prefix.substr(0, prefix.size() - 1)) return true;
  }
  return false;
}

std::string RequestGuard::ownOrigin() const { return "http://127.0.0.1:" + std::to_string(port_); }

bool RequestGuard::hostAllowed(std::string_view host) const {
  // Only our own loopback name and port: a foreign name is a DNS-rebinding attempt.
  const std::string port = ":" + std::to_string(port_);
  return host == "127.0.0.1" + port || host == "localhost" + port;
}

bool RequestGuard::originAllowed(std::string_view origin) const {
  const std::string port = ":" + std::to_string(port_);
  return origin == "http://127.0.0.1" + port || origin == "http://localhost" + port;
}

bool RequestGuard::tokenMatches(std::string_view candidate) const {
  return !token_.empty() && crypto::constantTimeEquals(candidate, token_);
}

std::optional<Refusal> RequestGuard::check(const RequestFacts& r) const {
  if (!hostAllowed(r.host)) return Refusal{"FORBIDDEN", "Host " + text::quoteClientText(r.host) + " is not allowed."};
  if (r.origin && !originAllowed(*r.origin)) {
    return Refusal{"FORBIDDEN", "Origin " + text::quoteClientText(*r.origin) + " is not allowed."};
  }
  if (!isApiPath(r.path)) return std::nullopt;

  // Cross-origin preflights are never granted, so a foreign page cannot send JSON here.
  if (r.method == "OPTIONS") return Refusal{"METHOD_NOT_ALLOWED", "Preflight requests are not accepted."};
  if (!tokenMatches(r.tokenHeader)) return Refusal{"UNAUTHORIZED", "A valid session token is required."};
  if (r.method == "POST") {
    const std::string_view ct = r.contentType;
    const std::string_view json = "application/json";
    if (ct.substr(0, json.size()) != json || (ct.size() > json.size() && ct[json.size()] != ';')) {
      return Refusal{"UNSUPPORTED_MEDIA_TYPE", "Requests must be sent as application/json."};
    }
    // A world package file may carry map images inline, an entry file is bounded on its own; every
    // other body is an RPC request.
    const std::size_t limit = r.path == kWorldPackageImportPath     ? exchange::kMaxPackageBytes
                              : r.path == kEntryImportPreviewPath ? exchange::kMaxEntryImportBytes
                                                                  : maxBodyBytes_;
    if (r.contentLength > limit) {
      return Refusal{"PAYLOAD_TOO_LARGE", "The request body exceeds " + std::to_string(limit) + " bytes."};
    }
  }
  return std::nullopt;
}

}  // namespace lk::server
