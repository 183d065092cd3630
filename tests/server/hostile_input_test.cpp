// Hostile requests over the real server: deep nesting, endless chunked bodies, slow clients,
// forged log lines and huge echoed ids. Each must be refused clearly, write nothing and leave the
// program answering.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <memory>
#include <thread>
#include <vector>

#include "core/common/log.h"
#include "core/text/json_depth.h"
#include "support/rpc_client.h"
#include "support/temp_dir.h"
#include "test_server.h"

namespace lk::testing {
namespace {

// `levels` nested arrays around a number: "[[[1]]]" is three levels.
std::string nestedArrays(std::size_t levels) { return std::string(levels, '[') + "1" + std::string(levels, ']'); }

// `levels` objects opened and never closed: {"a":{"a":…
std::string openObjects(std::size_t levels) {
  // Each level adds five bytes and nothing is ever closed, so 65000 levels make a 325000-byte text
  // that is not valid JSON. The case that uses it still expects the depth message, so the depth
  // refusal must come before any syntax error, or replace it.
  std::string s;
  for (std::size_t i = 0; i < levels; ++i) s += "{\"a\":";
  return s;
}

// A raw connection, for what the HTTP client library will not send.
class RawConnection {
 public:
  // Connects to the loopback address on the given port at once. connected_ only records whether
  // connect succeeded, so callers check connected() or the result of send.
  explicit RawConnection(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    // Five seconds and zero microseconds: each recv in readResponse gives up after that long
    // without data, so a server that holds the socket open in silence cannot hang the test.
    timeval tv{5, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
  }
  ~RawConnection() { ::close(fd_); }
  bool connected() const { return connected_; }
  // With MSG_NOSIGNAL, a write to a socket the server has closed returns a failed call instead of
  // raising SIGPIPE, which is how the loops below notice a close. A partial write also counts as
  // failure.
  bool send(const std::string& text) { return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size()); }
  bool readable() {
    // A zero timeout makes this check return at once: it is true as soon as the server has sent
    // something or closed.
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
  }
  // What the server sent until it closed, went quiet for five seconds, or sent a whole answer.
  std::string readResponse() {
    std::string out;
    char buf[4096];
    ssize_t n;
    // Ends when recv returns 0 (the server closed), when it returns -1 (the five-second timeout or
    // an error), or on the break below.
    while ((n = ::recv(fd_, buf, sizeof(buf), 0)) > 0) {
      out.append(buf, static_cast<std::size_t>(n));
      const auto headEnd = out.find("\r\n\r\n");
      const auto lengthAt = out.find("Content-Length: ");
      // Stops once the headers are complete, Content-Length sits among them and the whole body has
      // arrived. With the blank line at offset 100 and a length of 50, that is 154 bytes. The 16
      // skips the header name, and stoul stops at the CR. The search is case-sensitive, so an
      // answer that spells the header otherwise is read until close or timeout.
      if (headEnd != std::string::npos && lengthAt != std::string::npos && lengthAt < headEnd &&
          out.size() >= headEnd + 4 + std::stoul(out.substr(lengthAt + 16))) {
        break;
      }
    }
    return out;
  }

 private:
  int fd_;
  bool connected_ = false;
};

struct ServerWithStore {
  // Declared before server, so the directory exists when the server is built and is removed only
  // after the server is destroyed.
  TempDir dir;
  std::unique_ptr<TestServer> server;
  explicit ServerWithStore(server::ServerConfig config = {}) {
    // Overrides any dataDir in the given config, so each instance writes only into its own
    // temporary directory.
    config.dataDir = dir.path();
    server = std::make_unique<TestServer>(config);
  }
  std::size_t worldCount() {
    auto client = server->client(true);
    // at throws if the answer has no result, so a failed listing fails the test instead of
    // counting as zero.
    return rpc(*client, "worldRepository.listWorlds", Json::object()).body.at("result").size();
  }
  bool stillAnswers() {
    // Uses a fresh authenticated client and a cheap call. It returns false both when no answer
    // comes back and when the status is not 200.
    auto client = server->client(true);
    auto res = client->Post("/rpc/app.version", "{}", "application/json");
    return res && res->status == 200;
  }
};

Json worldRecord(const std::string& id) {
  return Json{{"id", id}, {"name", "深度"}, {"description", ""}, {"tags", Json::array()},
              {"createdAt", "2026-01-01T00:00:00.000Z"}, {"updatedAt", "2026-01-01T00:00:00.000Z"}};
}

TEST(HostileInput, NestingIsBoundedBeforeParsingWhereverItAppears) {
  ServerWithStore s;
  // The refusal text checked below names 128, so these cases assume kMaxJsonDepth is 128.
  const std::size_t limit = text::kMaxJsonDepth;
  struct Case {
    std::string name;
    std::string op;
    std::string body;
    int status;
    // The expected world count after this case. The store persists across cases, so the count
    // includes worlds created by earlier ones.
    std::size_t worldsAfter;
  };
  // A record inside {"world": {…}} is the second level; the arrays of its "deep" start at the third.
  const auto recordWith = [](const std::string& id, const std::string& deep) {
    // Inserts the deep field just before the dumped record's closing brace, then wraps the record
    // in a world object. With the two outer levels, nestedArrays(limit - 2) reaches exactly the
    // limit and limit - 1 goes one past.
    std::string record = worldRecord(id).dump();
    record.insert(record.size() - 1, ",\"deep\":" + deep);
    return "{\"world\":" + record + "}";
  };
  // Depth arithmetic: the object around x adds one level, so limit - 1 arrays make exactly limit
  // (accepted) and limit arrays make limit + 1 (refused). The argument case sits two objects deep,
  // so limit arrays give limit + 2. Only the record at the limit adds a world, which takes the
  // count from 0 to 1 for all later cases.
  const std::vector<Case> cases = {
      {"body at the limit", "app.version", "{\"x\":" + nestedArrays(limit - 1) + "}", 200, 0},
      {"body one past the limit", "app.version", "{\"x\":" + nestedArrays(limit) + "}", 400, 0},
      {"65000 levels (stack overflow bait)", "app.version", nestedArrays(65000), 400, 0},
      {"65000 open objects, never closed", "app.version", openObjects(65000), 400, 0},
      {"in an argument", "worldRepository.updateWorld", "{\"id\":\"w\",\"patch\":{\"p\":" + nestedArrays(limit) + "}}", 400, 0},
      {"record at the limit is stored", "worldRepository.createWorld", recordWith("w-ok", nestedArrays(limit - 2)), 200, 1},
      {"record past the limit", "worldRepository.createWorld", recordWith("w-deep", nestedArrays(limit - 1)), 400, 1},
      {"record nested 20000 deep", "worldRepository.createWorld", recordWith("w-deeper", nestedArrays(20000)), 400, 1},
      {"brackets inside strings do not count", "app.version", "{\"x\":\"" + std::string(5000, '[') + "\\\"" + "\"}", 200, 1},
  };
  // One client serves all cases, so each refusal must also leave its connection usable for the
  // next request.
  auto client = s.server->client(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto res = client->Post("/rpc/" + c.op, c.body, "application/json");
    ASSERT_TRUE(res) << "no answer: " << httplib::to_string(res.error());
    EXPECT_EQ(res->status, c.status) << res->body.substr(0, 300);
    if (c.status == 400) {
      EXPECT_NE(res->body.find("INVALID_ARGUMENT"), std::string::npos);
      EXPECT_NE(res->body.find("nests deeper than 128"), std::string::npos) << res->body.substr(0, 300);
    }
    // ASSERT, so that a server that stopped answering ends the test instead of failing every
    // remaining case.
    ASSERT_TRUE(s.stillAnswers());
    EXPECT_EQ(s.worldCount(), c.worldsAfter);
  }
}

TEST(HostileInput, DepthScanFollowsStringsAndEscapes) {
  struct Case {
    const char* name;
    const char* text;
    std::size_t limit;
    bool within;
  };
  // The scan only counts nesting and does not validate, so several texts here are not JSON. In the
  // escaped-backslash case the string holds one backslash and ends at the next quote, and the
  // outer array plus three inner ones make 4, which is over 3. Reading the backslash pair wrongly
  // would keep the string open and hide those brackets.
  const Case cases[] = {
      {"flat", "[1,2,{}]", 2, true},
      {"exactly at the limit", "[[{}]]", 3, true},
      {"one past", "[[[{}]]]", 3, false},
      {"brackets in a string", R"(["[[[[[["])", 1, true},
      {"escaped quote keeps the string open", R"(["\"[[[["])", 1, true},
      {"escaped backslash closes it", R"(["\\",[[[]]]])", 3, false},
      {"stray closers do not go negative", "]]]][[", 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(text::jsonDepthWithin(c.text, c.limit), c.within);
  }
}

TEST(HostileInput, ChunkedBodiesObeyTheBodyLimit) {
  server::ServerConfig config;
  // A small limit, so the legitimate request below fits under it while the streamed one passes it
  // quickly.
  config.maxRpcBodyBytes = 4096;
  ServerWithStore s(config);
  const std::string head = "POST /rpc/app.version HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(s.server->port()) +
                           "\r\nX-Lorekeep-Token: " + kTestToken +
                           "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";
  const auto chunk = [](const std::string& data) {
    char size[32];
    std::snprintf(size, sizeof(size), "%zx\r\n", data.size());
    return size + data + "\r\n";
  };
  {
    RawConnection small(s.server->port());
    // Three chunks carry 2002 bytes of a valid empty object, then the zero-size chunk ends the
    // body. At under 4096 bytes it must be answered with 200.
    ASSERT_TRUE(small.send(head + chunk("{") + chunk(std::string(2000, ' ')) + chunk("}") + "0\r\n\r\n"));
    EXPECT_EQ(small.readResponse().substr(0, 12), "HTTP/1.1 200");
  }
  // 64 MB offered 64 KB at a time, as a client that watches for an early answer would send it.
  RawConnection big(s.server->port());
  // The client library cannot send an endless chunked body, so this one goes through a raw socket.
  ASSERT_TRUE(big.send(head));
  // 64 KiB of data is 10000 in hex, so each piece is 65536 + 7 + 2 = 65545 bytes on the wire, and
  // sent counts those bytes.
  const std::string piece = chunk(std::string(64 * 1024, ' '));
  // Sending stops at 64 MiB, as soon as any answer is waiting, or when a send fails because the
  // server closed the socket.
  std::size_t sent = 0;
  while (sent < 64u * 1024 * 1024 && !big.readable() && big.send(piece)) sent += piece.size();
  const std::string answer = big.readResponse();
  EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 413") << answer.substr(0, 200);
  EXPECT_NE(answer.find("PAYLOAD_TOO_LARGE"), std::string::npos);
  // Socket buffers on loopback take a few megabytes before anyone reads them.
  EXPECT_LT(sent, 16u * 1024u * 1024u) << "the server read on long past its limit";
  EXPECT_TRUE(s.stillAnswers());
}

TEST(HostileInput, SlowClientsAreCutOffAndStarveNobody) {
  server::ServerConfig config;
  // 600 ms is short against the loop's 40 lines at 150 ms each, which would take six seconds.
  config.requestDeadline = std::chrono::milliseconds(600);
  ServerWithStore s(config);
  const std::string host = "Host: 127.0.0.1:" + std::to_string(s.server->port()) + "\r\n";

  // One header line every 150 ms would go on for six seconds; the deadline ends it far sooner.
  RawConnection slow(s.server->port());
  ASSERT_TRUE(slow.connected());
  ASSERT_TRUE(slow.send("GET /index.html HTTP/1.1\r\n" + host));
  int linesAccepted = 0;
  // Counts header lines until a send fails. The first send after the server closes can still
  // succeed, so the check is only that the loop stops before all 40 lines, not the exact moment.
  for (; linesAccepted < 40; ++linesAccepted) {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    if (!slow.send("X-Slow-" + std::to_string(linesAccepted) + ": 1\r\n")) break;
  }
  EXPECT_LT(linesAccepted, 40) << "the server never closed a request that kept trickling in";

  // Many slow connections and the event streams at once still leave workers for requests.
  std::vector<std::unique_ptr<RawConnection>> crowd;
  for (int i = 0; i < 40; ++i) {
    // Each crowd connection sends a request line and Host but never the blank line that ends the
    // headers, so it holds an unfinished request. The send results are not checked.
    crowd.push_back(std::make_unique<RawConnection>(s.server->port()));
    crowd.back()->send("POST /rpc/app.version HTTP/1.1\r\n" + host);
  }
  std::vector<std::unique_ptr<EventReader>> streams;
  for (int i = 0; i < 4; ++i) streams.push_back(std::make_unique<EventReader>(s.server->port()));
  auto client = s.server->client(true);
  // Three-second timeouts turn waiting behind the crowd and the event streams into a failed
  // request rather than a slow one.
  client->set_read_timeout(std::chrono::seconds(3));
  client->set_connection_timeout(std::chrono::seconds(3));
  auto res = client->Post("/rpc/app.version", "{}", "application/json");
  ASSERT_TRUE(res) << "a request waited behind slow clients";
  EXPECT_EQ(res->status, 200);
}

TEST(HostileInput, LoggedAndEchoedClientTextIsEscapedAndBounded) {
  ServerWithStore s;
  std::vector<std::string> lines;
  std::mutex linesMutex;
  // Server threads log while the test thread runs, so the captured lines are guarded by a mutex.
  log::setSink([&](log::Level, const std::string& line) {
    std::lock_guard lock(linesMutex);
    lines.push_back(line);
  });
  auto anon = s.server->client(false);
  // The path decodes to a line break followed by text shaped like a log prefix. The request is
  // anonymous, so it is refused with 401.
  auto res = anon->Post("/rpc/%0a[HttpServer]%20FAKE", "{}", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 401);
  auto foreign = s.server->client(true);
  // An Origin that holds an escape sequence and a bell. It is foreign, so the answer is 403.
  auto origin = foreign->Post("/rpc/app.version", {{"Origin", "http://x\x1b[2J\x07"}}, "{}", "application/json");
  ASSERT_TRUE(origin);
  EXPECT_EQ(origin->status, 403);
  // The sink refers to lines and linesMutex on this stack frame, so it is removed before they are
  // read and before they go out of scope.
  log::setSink({});
  {
    std::lock_guard lock(linesMutex);
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
      SCOPED_TRACE(line);
      EXPECT_EQ(line.find('\n'), std::string::npos);
      EXPECT_EQ(line.find('\r'), std::string::npos);
      EXPECT_EQ(line.find('\x1b'), std::string::npos);
    }
    // Assumes the first captured line belongs to the forged path. In it the line break must appear
    // escaped as \x0a, and %20 must appear as a space.
    EXPECT_NE(lines.front().find("\\x0a[HttpServer] FAKE"), std::string::npos);
  }

  // A 10 MB id is refused without being sent back whole.
  const std::string hugeId(10 * 1024 * 1024, 'i');
  // 10 MiB of one letter. Only a non-200 status is required, whichever check refuses it, and the
  // dumped error must stay under 4096 bytes, so it cannot carry the id back.
  auto client = s.server->client(true);
  auto answer = rpc(*client, "worldRepository.updateWorldFeatureSettings", Json{{"id", hugeId}, {"settings", Json::object()}});
  EXPECT_NE(answer.status, 200);
  EXPECT_LT(answer.body.dump().size(), 4096u);
}

}  // namespace
}  // namespace lk::testing
