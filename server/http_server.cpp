// The loopback HTTP server.
#include "server/http_server.h"

#include <httplib.h>


#include "core/common/core_error.h"
#include "core/common/log.h"
#include "core/exchange/entry_import_preview.h"
#include "core/exchange/world_package.h"
#include "core/text/echo_text.h"
#include "server/app_context.h"
#include "server/content_types.h"
#include "server/entry_import_route.h"
#include "server/growing_task_queue.h"
#include "server/guarded_http_server.h"
#include "server/map_image_route.h"
#include "server/print_page_store.h"
#include "server/readable_document_route.h"
#include "server/request_guard.h"
#include "server/rpc_errors.h"
#include "server/rpc_router.h"
#include "server/security_policy.h"
#include "server/world_package_route.h"

namespace lk::server {
namespace {

// Every busy connection holds a thread: event streams for as long as a page is open, keep-alive
// connections between requests. Threads past what is busy retire after a while.
constexpr std::size_t kMaxWorkerThreads = 128;
constexpr auto kIdleWorkerExit = std::chrono::seconds(30);
// Headers are bounded by the library per line; a request as a whole by this much beyond its body.
constexpr std::size_t kHeadAllowance = 1u << 20;
constexpr auto kKeepAlive = std::chrono::seconds(10);

void sendJson(httplib::Response& res, int status, const Json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json; charset=utf-8");
}

void sendError(httplib::Response& res, const std::string& code, const std::string& message) {
  sendJson(res, httpStatusFor(code), errorEnvelope(code, message));
}

// An exported file as a download under its own name, handed to the socket from the one buffer.
void sendDownload(httplib::Response& res, std::shared_ptr<const std::string> text, const std::string& mimeType,
                  const std::string& fileName, const std::string& asciiFallback) {
  res.set_header("Content-Disposition", attachmentDisposition(fileName, asciiFallback));
  res.set_header("Cache-Control", "no-store");
  const std::size_t size = text->size();
  res.set_content_provider(size, mimeType, [text = std::move(text)](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
    return sink.write(text->data() + offset, length);
  });
}

RequestFacts factsOf(const httplib::Request& req) {
  RequestFacts f;
  f.method = req.method;
  f.path = req.path;
  f.host = req.get_header_value("Host");
  if (req.has_header("Origin")) f.origin = req.get_header_value("Origin");
  f.tokenHeader = req.get_header_value(kTokenHeader);
  f.contentType = req.get_header_value("Content-Type");
  f.contentLength = req.body.size();
  if (req.has_header("Content-Length")) {
    try {
      f.contentLength = std::max<std::size_t>(f.contentLength, std::stoull(req.get_header_value("Content-Length")));
    } catch (...) {
    }
  }
  return f;
}

bool acceptsBrotli(const httplib::Request& req) {
  // Accept-Encoding is a comma-separated list of codings with optional weights; q=0 means "not this".
  const std::string ae = req.get_header_value("Accept-Encoding");
  std::size_t pos = 0;
  while (pos <= ae.size()) {
    std::size_t end = ae.find(',', pos);
    if (end == std::string::npos) end = ae.size();
    std::string item = ae.substr(pos, end - pos);
    const std::size_t semi = item.find(';');
    std::string name = item.substr(0, semi);
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    if (name == "br") {
      if (semi == std::string::npos) return true;
      const std::size_t q = item.find("q=", semi);
      return q == std::string::npos || std::atof(item.c_str() + q + 2) > 0;
    }
    pos = end + 1;
  }
  return false;
}

// Reads the body here rather than through the library, which takes a chunked body whole whatever its
// size. False, with the refusal in `res`, when it is too large or cannot be read.
bool readBoundedBody(const httplib::ContentReader& readContent, httplib::Response& res, std::size_t limit,
                     std::string& body, std::size_t expected = 0) {
  // A body that says its length gets its room at once rather than by doubling as it arrives.
  body.reserve(std::min(expected, limit));
  bool tooLarge = false;
  const bool complete = readContent([&](const char* data, std::size_t length) {
    if (length > limit - body.size()) {
      tooLarge = true;
      return false;
    }
    body.append(data, length);
    return true;
  });
  if (complete) return true;
  // The rest of the body is never read, so it must not be taken for the next request.
  GuardedHttpServer::closeAfterResponse(res);
  if (tooLarge) {
    sendError(res, "PAYLOAD_TOO_LARGE", "The request body exceeds " + std::to_string(limit) + " bytes.");
  } else {
    sendError(res, codes::invalidArgument, "The request body could not be read.");
  }
  return false;
}

}  // namespace

HttpServer::HttpServer(AppContext& app, EmbeddedFiles files)
    : app_(app), files_(std::move(files)),
      http_(std::make_unique<GuardedHttpServer>(ConnectionLimits{
          .requestDeadline = app.config.requestDeadline,
          .maxRequestBytes = std::max(app.config.maxRpcBodyBytes, exchange::kMaxPackageBytes) + kHeadAllowance,
      })),
      router_(std::make_unique<RpcRouter>(app)),
      printPages_(std::make_unique<PrintPageStore>()) {
  http_->new_task_queue = [] { return new GrowingTaskQueue(kMaxWorkerThreads, kIdleWorkerExit); };
  // Headers and body go out in separate writes; without NODELAY each answer waits for a delayed ACK.
  http_->set_tcp_nodelay(true);
  http_->set_keep_alive_max_count(1000);
  // The library's default asks for SO_REUSEPORT, which lets a second program share our port and
  // receive half of our connections. SO_REUSEADDR alone still allows a quick restart.
  http_->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
}

HttpServer::~HttpServer() {
  stop();
  if (background_.joinable()) background_.join();
}

bool HttpServer::bind() {
  const int wanted = app_.config.port;
  if (wanted == 0) {
    port_ = http_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
  } else {
    if (!http_->bind_to_port("127.0.0.1", wanted)) return false;
    port_ = wanted;
  }
  guard_ = std::make_unique<RequestGuard>(port_, app_.config.token, app_.config.maxRpcBodyBytes);
  installRoutes();
  return true;
}

bool HttpServer::listen() { return http_->listen_after_bind(); }

void HttpServer::stop() {
  app_.events.close();
  if (http_ && http_->is_running()) http_->stop();
}

void HttpServer::runInBackground(std::function<void(AppContext&, std::mutex& coreMutex)> task) {
  if (background_.joinable()) background_.join();
  background_ = std::thread([this, task = std::move(task)] {
    try {
      task(app_, router_->coreMutex());
    } catch (const std::exception& e) {
      log::warn("HttpServer", std::string("A background task failed: ") + e.what());
    }
  });
}

std::string HttpServer::addressWithToken() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/?token=" + app_.config.token;
}

void HttpServer::installRoutes() {
  const std::string csp = contentSecurityPolicy(app_.config);
  http_->set_default_headers({
      {"Content-Security-Policy", csp},
      {"X-Content-Type-Options", "nosniff"},
      {"X-Frame-Options", "DENY"},
      {"Referrer-Policy", "no-referrer"},
  });
  // The largest body any route takes; each route bounds its own body below this.
  http_->set_payload_max_length(std::max(app_.config.maxRpcBodyBytes, exchange::kMaxPackageBytes));

  http_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (auto refusal = guard_->check(factsOf(req))) {
      log::warn("HttpServer", "refused " + req.method + " " + text::clipForEcho(req.path, 200) + ": " + refusal->message);
      // Refused before its body was read: that body must not be taken for the next request.
      GuardedHttpServer::closeAfterResponse(res);
      sendError(res, refusal->code, refusal->message);
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    if (res.status == 413) {
      sendError(res, "PAYLOAD_TOO_LARGE", "The request body is too large.");
    } else if (res.status == 404) {
      sendError(res, codes::notFound, "Not found.");
    } else {
      sendJson(res, res.status, errorEnvelope(codes::invalidArgument, "The request was not understood."));
    }
  });

  http_->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    sendError(res, codes::internal, "The server failed to answer.");
  });

  http_->Post(R"(/rpc/([A-Za-z0-9_]+\.[A-Za-z0-9_]+))", [this](const httplib::Request& req, httplib::Response& res,
                                                             const httplib::ContentReader& readContent) {
    std::string request;
    if (!readBoundedBody(readContent, res, app_.config.maxRpcBodyBytes, request)) return;
    RpcResponse r = router_->call(req.matches[1].str(), request);
    res.status = r.status;
    if (r.status != 200) {
      // The error handler leaves a response alone only when it carries a body of its own.
      res.set_content(r.text(), "application/json; charset=utf-8");
      return;
    }
    // Large answers (a world's documents) are handed to the socket from the one buffer, uncopied.
    auto body = std::make_shared<const std::string>(std::move(r).text());
    res.set_content_provider(body->size(), "application/json; charset=utf-8",
                             [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               return sink.write(body->data() + offset, length);
                             });
  });

  http_->Get("/rpc/_catalogue", [this](const httplib::Request&, httplib::Response& res) {
    sendJson(res, 200, Json{{"result", router_->catalogue()}});
  });

  http_->Get("/rpc/events", [this](const httplib::Request&, httplib::Response& res) {
    auto sub = app_.events.subscribe();
    if (!sub) {
      sendError(res, "TOO_MANY_CLIENTS", "Too many event-stream clients.");
      return;
    }
    res.set_header("Cache-Control", "no-store");
    res.set_chunked_content_provider(
        "text/event-stream",
        [this, sub](std::size_t offset, httplib::DataSink& sink) {
          // The first write opens the stream at once, so the client sees it connected.
          if (offset == 0) {
            const std::string hello = "retry: 2000\n: connected\n\n";
            return sink.write(hello.data(), hello.size());
          }
          auto text = app_.events.next(sub, kKeepAlive);
          if (!text) {
            sink.done();
            return true;
          }
          // A write to a closed socket fails; returning false ends the stream and frees the worker.
          return sink.write(text->data(), text->size());
        },
        [this, sub](bool) { app_.events.unsubscribe(sub); });
  });

  http_->Get(R"(/rpc/map-images/([A-Za-z0-9_-]{1,200})/([A-Za-z0-9_-]{1,200}))",
             [this](const httplib::Request& req, httplib::Response& res) {
               auto image = readMapImage(app_, router_->coreMutex(), req.matches[1].str(), req.matches[2].str());
               if (!image) {
                 sendError(res, codes::notFound, "No such map image.");
                 return;
               }
               // The asset id is its content, so the file never changes under its address. The browser
               // keeps it per token: a request carrying another token never gets the kept copy.
               res.set_header("Cache-Control", "private, max-age=31536000, immutable");
               res.set_header("Vary", kTokenHeader);
               res.set_content(std::move(image->bytes), image->mimeType);
             });

  http_->Get(R"(/rpc/world-packages/([A-Za-z0-9_-]{1,200}))", [this](const httplib::Request& req, httplib::Response& res) {
    try {
      WorldPackageFile file = exportWorldPackageFile(app_, router_->coreMutex(), req.matches[1].str());
      sendDownload(res, std::make_shared<const std::string>(std::move(file.text)), file.mimeType, file.fileName, "backup.world");
    } catch (const CoreError& e) {
      sendError(res, e.code(), e.what());
    }
  });

  http_->Post(kWorldPackageImportPath, [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& readContent) {
    std::string text;
    const auto expected = static_cast<std::size_t>(req.get_header_value<std::uint64_t>("Content-Length"));
    if (!readBoundedBody(readContent, res, exchange::kMaxPackageBytes, text, expected)) return;
    try {
      sendJson(res, 200, Json{{"result", Json{{"worldId", importWorldPackageFile(app_, router_->coreMutex(), text)}}}});
    } catch (const CoreError& e) {
      sendError(res, e.code(), text::clipForEcho(e.what(), 1024));
    }
  });

  http_->Get(R"(/rpc/readable-documents/([A-Za-z0-9_-]{1,200})/word)", [this](const httplib::Request& req, httplib::Response& res) {
    try {
      WordDocumentFile file = exportWordDocumentFile(app_, router_->coreMutex(), req.matches[1].str());
      sendDownload(res, std::make_shared<const std::string>(std::move(file.text)), file.mimeType, file.fileName, "world-document.doc");
    } catch (const CoreError& e) {
      sendError(res, e.code(), e.what());
    }
  });

  http_->Post(R"(/rpc/readable-documents/([A-Za-z0-9_-]{1,200})/print-page)",
              [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& readContent) {
                std::string body;
                if (!readBoundedBody(readContent, res, 4096, body)) return;
                Json args = Json::parse(body.empty() ? std::string("{}") : body, nullptr, false);
                if (args.is_discarded() || !args.is_object() || (args.contains("mobile") && !args["mobile"].is_boolean())) {
                  sendError(res, codes::invalidArgument, "The body must be an object whose \"mobile\" is true or false.");
                  return;
                }
                try {
                  const auto page = preparePrintPage(app_, router_->coreMutex(), *printPages_, req.matches[1].str(),
                                                     args.value("mobile", false));
                  sendJson(res, 200, Json{{"result", Json{{"address", kPrintPagePrefix + page.id},
                                                          {"downloadAddress", "/rpc" + (kPrintPagePrefix + page.id) + "/download"},
                                                          {"pageName", page.pageName},
                                                          {"fallbackFileName", page.fallbackFileName}}}});
                } catch (const CoreError& e) {
                  sendError(res, e.code(), e.what());
                }
              });

  // Opened by a new window, which cannot send the token: the id is the key. The guard has checked
  // the Host already; the normal security policy applies, so the page's script comes from our files.
  http_->Get(R"(/print-pages/([0-9a-f]{64}))", [this](const httplib::Request& req, httplib::Response& res) {
    auto page = printPages_->find(req.matches[1].str());
    if (!page) {
      sendError(res, codes::notFound, "This print page has expired. Export the document again.");
      return;
    }
    res.set_header("Cache-Control", "no-store");
    res.set_content_provider(page->html.size(), "text/html; charset=utf-8",
                             [page](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               return sink.write(page->html.data() + offset, length);
                             });
  });

  http_->Get(R"(/rpc/print-pages/([0-9a-f]{64})/download)", [this](const httplib::Request& req, httplib::Response& res) {
    auto page = printPages_->find(req.matches[1].str());
    if (!page) {
      sendError(res, codes::notFound, "This print page has expired. Export the document again.");
      return;
    }
    std::string script;
    if (const EmbeddedFiles::File* file = files_.find(kPrintScriptPath)) script = EmbeddedFiles::decompress(*file);
    sendDownload(res, std::make_shared<const std::string>(withInlinePrintScript(page->html, script)), "text/html;charset=utf-8",
                 page->fallbackFileName, "world-document.html");
  });

  http_->Post(kEntryImportPreviewPath, [this](const httplib::Request& req, httplib::Response& res,
                                              const httplib::ContentReader& readContent) {
    std::string bytes;
    if (!readBoundedBody(readContent, res, exchange::kMaxEntryImportBytes, bytes)) return;
    try {
      sendJson(res, 200,
               Json{{"result", previewEntryImportFile(app_, router_->coreMutex(), req.get_param_value("worldId"),
                                                      req.get_param_value("moduleId"),
                                                      text::clipForEcho(req.get_param_value("fileName"), 200), bytes)}});
    } catch (const CoreError& e) {
      sendError(res, e.code(), text::clipForEcho(e.what(), 1024));
    }
  });

  http_->Post(kEntryImportConfirmPath, [this](const httplib::Request&, httplib::Response& res,
                                              const httplib::ContentReader& readContent) {
    std::string body;
    if (!readBoundedBody(readContent, res, app_.config.maxRpcBodyBytes, body)) return;
    const auto args = text::parseJson(body);
    const std::string previewId = args && args->is_object() ? text::textOf(*args, "previewId") : std::string();
    const bool discard = args && args->is_object() && args->value("discard", false) == true;
    if (discard) {
      discardEntryImportPreview(app_, previewId);
      sendJson(res, 200, Json{{"result", nullptr}});
      return;
    }
    // One line per step: the import runs while the answer is written, so the page sees its progress.
    res.set_header("Cache-Control", "no-store");
    res.set_chunked_content_provider("application/x-ndjson", [this, previewId](std::size_t, httplib::DataSink& sink) {
      const auto line = [&sink](const Json& j) {
        const std::string text = j.dump() + "\n";
        // A page that went away still gets its import: the write's failure is ignored.
        sink.write(text.data(), text.size());
      };
      try {
        Json result = confirmEntryImportPreview(app_, router_->coreMutex(), previewId, [&](std::size_t done, std::size_t total) {
          if (done % 250 == 0 || done == total) line(Json{{"progress", Json{{"done", done}, {"total", total}}}});
        });
        line(Json{{"result", std::move(result)}});
      } catch (const CoreError& e) {
        line(errorEnvelope(e.code(), text::clipForEcho(e.what(), 1024)));
      } catch (const std::exception& e) {
        line(errorEnvelope(codes::internal, text::clipForEcho(e.what(), 1024)));
      }
      sink.done();
      return true;
    });
  });

  const auto serveStatic = [this](const httplib::Request& req, httplib::Response& res) {
    if (RequestGuard::isApiPath(req.path)) {
      sendError(res, codes::notFound, "No such endpoint: " + text::clipForEcho(req.path, 200));
      return;
    }
    const auto key = files_.resolve(req.path);
    if (!key) {
      sendError(res, codes::notFound, "The interface is not available.");
      return;
    }
    const EmbeddedFiles::File* file = files_.find(*key);
    const std::string type = contentTypeFor(*key);
    res.set_header("Cache-Control", key->rfind("/assets/", 0) == 0 ? "public, max-age=31536000, immutable" : "no-cache");
    res.set_header("Vary", "Accept-Encoding");
    if (req.method == "HEAD") {
      res.set_header("Content-Type", type);
      return;
    }
    // A sized content provider keeps the HTTP library from compressing the body a second time.
    std::shared_ptr<const std::string> owned;
    std::string_view body = file->compressed;
    if (acceptsBrotli(req)) {
      res.set_header("Content-Encoding", "br");
    } else {
      owned = std::make_shared<const std::string>(EmbeddedFiles::decompress(*file));
      body = *owned;
    }
    res.set_content_provider(body.size(), type, [owned, body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
      return sink.write(body.data() + offset, length);
    });
  };
  http_->Get(R"(/.*)", serveStatic);
  // The body of a POST nobody serves is never read.
  http_->Post(R"(/.*)", [](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader&) {
    GuardedHttpServer::closeAfterResponse(res);
    sendError(res, codes::notFound, "No such endpoint: " + text::clipForEcho(req.path, 200));
  });
}

}  // namespace lk::server
