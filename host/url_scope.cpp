// The opener's URL scope, parsed with GLib's strict URI parser.
#include "host/url_scope.h"

#include <glib.h>

#include <algorithm>
#include <memory>

#include "core/common/core_error.h"

namespace lk::host {
namespace {

// Owning each parsed URI through this deleter means every early return or throw below still
// releases it.
struct UriFree {
  void operator()(GUri* u) const { g_uri_unref(u); }
};
using UriPtr = std::unique_ptr<GUri, UriFree>;

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = g_ascii_tolower(c);
  return out;
}

// Any scheme other than http and https gets -1, which never equals 80 or 443.
int defaultPort(std::string_view scheme) { return scheme == "https" ? 443 : scheme == "http" ? 80 : -1; }

int effectivePort(std::string_view scheme, int port) { return port < 0 ? defaultPort(scheme) : port; }

bool isLoopbackHost(std::string_view host) {
  // Callers pass an already lower-cased host; the bracketed form is accepted as well as the bare
  // one.
  return host == "127.0.0.1" || host == "localhost" || host == "::1" || host == "[::1]";
}

// Characters that browsers strip or reinterpret before parsing (white space, controls, "\" as "/")
// would let the string we check differ from the address the browser opens.
bool hasAmbiguousCharacters(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    // Everything up to 0x20 covers space, tab, newlines and the other control bytes.
    return u <= 0x20 || u == 0x7f || c == '\\';
  });
}

UriPtr parseStrict(std::string_view text) {
  // These are rejected before parsing, so the parser never sees text a browser would read
  // differently.
  if (hasAmbiguousCharacters(text)) return nullptr;
  const std::string s(text);
  // ENCODED keeps escapes as written, so what we hand on is exactly what was checked.
  return UriPtr(g_uri_parse(s.c_str(), G_URI_FLAGS_ENCODED, nullptr));
}

}  // namespace

ScopeOrigin parseScopeOrigin(std::string_view text, std::string_view setting) {
  const auto invalid = [&](const std::string& why) {
    return CoreError("HOST_CONFIG_INVALID",
                     std::string(setting) + " is not a usable origin (" + why + "): " + std::string(text));
  };
  UriPtr uri = parseStrict(text);
  // A relative address, or one GLib cannot parse, leaves uri null.
  if (!uri) throw invalid("not an absolute address");
  const std::string scheme = lowerAscii(g_uri_get_scheme(uri.get()));
  const char* host = g_uri_get_host(uri.get());
  if (host == nullptr || *host == '\0') throw invalid("no host");
  if (g_uri_get_userinfo(uri.get()) != nullptr) throw invalid("a user part is not allowed");
  const std::string path = g_uri_get_path(uri.get());
  if (!(path.empty() || path == "/") || g_uri_get_query(uri.get()) != nullptr ||
      g_uri_get_fragment(uri.get()) != nullptr) {
    throw invalid("an origin has no path, query or fragment");
  }
  ScopeOrigin o{scheme, lowerAscii(host), g_uri_get_port(uri.get())};
  if (o.port == 0) throw invalid("port 0");
  if (effectivePort(o.scheme, o.port) == defaultPort(o.scheme)) o.port = -1;
  if (o.scheme == "https") return o;
  if (o.scheme == "http" && isLoopbackHost(o.host)) return o;
  throw invalid("https is required; http only for a loopback stand-in");
}

std::optional<std::string> UrlScope::admit(std::string_view url) const {
  UriPtr uri = parseStrict(url);
  if (!uri) return std::nullopt;
  const std::string scheme = lowerAscii(g_uri_get_scheme(uri.get()));
  const char* host = g_uri_get_host(uri.get());
  if (host == nullptr || g_uri_get_userinfo(uri.get()) != nullptr) return std::nullopt;
  const std::string lowHost = lowerAscii(host);
  const int port = g_uri_get_port(uri.get());
  if (port == 0) return std::nullopt;
  const bool inScope = std::any_of(origins_.begin(), origins_.end(), [&](const ScopeOrigin& o) {
    return o.scheme == scheme && o.host == lowHost &&
           effectivePort(o.scheme, o.port) == effectivePort(scheme, port);
  });
  if (!inScope) return std::nullopt;
  // The admitted text is re-serialised from the ENCODED parse, so escapes stay exactly as checked.
  char* text = g_uri_to_string(uri.get());
  std::string out(text);
  g_free(text);
  return out;
}

std::vector<std::string> UrlScope::describe() const {
  std::vector<std::string> out;
  for (const auto& o : origins_) {
    const bool ipv6 = o.host.find(':') != std::string::npos && o.host.front() != '[';
    std::string s = o.scheme + "://" + (ipv6 ? "[" + o.host + "]" : o.host);
    if (o.port >= 0) s += ":" + std::to_string(o.port);
    out.push_back(s);
  }
  return out;
}

}  // namespace lk::host
