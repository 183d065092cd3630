// The content security policy, built from the configured outside hosts.
#include "server/security_policy.h"

namespace lk::server {

// connect-src gets the site origin and every model source, each after a space, and img-src also
// allows the site origin. The sources go in exactly as configured, so each has to be written as a
// policy source. 'wasm-unsafe-eval' lets WebAssembly compile without allowing eval in general.
std::string contentSecurityPolicy(const ServerConfig& config) {
  std::string connect = "'self' ipc: http://ipc.localhost https://ipc.localhost " + config.siteOrigin;
  for (const auto& s : config.modelSources) connect += " " + s;
  return "default-src 'self'; "
         "base-uri 'self'; "
         "object-src 'none'; "
         "frame-src 'none'; "
         "script-src 'self' 'wasm-unsafe-eval'; "
         "style-src 'self' 'unsafe-inline'; "
         "img-src 'self' data: blob: " + config.siteOrigin + "; "
         "font-src 'self' data:; "
         "media-src 'self' blob:; "
         "worker-src 'self' blob:; "
         "connect-src " + connect + "; "
         "form-action 'self'";
}

}  // namespace lk::server
