// The RPC path end to end over HTTP: envelopes, argument errors, the catalogue and the event stream.
#include <gtest/gtest.h>

#include <atomic>

#include "core/text/json.h"
#include "test_server.h"

namespace lk::testing {
namespace {

// Every case posts through one client that carries the token. Bodies are compared byte for byte,
// so envelope key order and message wording are part of what is tested. The malformed-name case
// has a want of nullptr, so it checks only the 404.
TEST(Rpc, AnswersWithEnvelopes) {
  TestServer server;
  auto client = server.client(true);
  struct Case {
    const char* name;
    const char* path;
    const char* body;
    int status;
    const char* want;
  };
  // An empty body is read as no arguments and answers like {}. A body of [1] parses as JSON but is
  // refused because it is not an object. A name without the dot is not routed at all and gets 404.
  const Case cases[] = {
      {"version", "/rpc/app.version", "{}", 200, R"({"result":"0.3.174"})"},
      {"empty body means no arguments", "/rpc/app.version", "", 200, R"({"result":"0.3.174"})"},
      {"unknown operation", "/rpc/app.nothing", "{}", 404, R"({"error":{"code":"NOT_FOUND","message":"Unknown operation app.nothing."}})"},
      {"broken json", "/rpc/app.version", "{", 400, R"({"error":{"code":"INVALID_ARGUMENT","message":"The request body is not valid JSON."}})"},
      {"arguments not an object", "/rpc/app.version", "[1]", 400, R"({"error":{"code":"INVALID_ARGUMENT","message":"The arguments must be a JSON object."}})"},
      {"malformed name", "/rpc/appversion", "{}", 404, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto res = client->Post(c.path, c.body, "application/json");
    // A false result means no response arrived, and asserting stops the test before res is
    // dereferenced.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    if (c.want) EXPECT_EQ(res->body, c.want);
  }
}

TEST(Rpc, CatalogueListsTheRunningOperations) {
  TestServer server;
  auto res = server.client(true)->Get("/rpc/_catalogue");
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200);
  const auto doc = text::parseJson(res->body);
  ASSERT_TRUE(doc);
  bool found = false;
  // found keeps the verdict of the last operation named app.version, so that operation must be
  // listed with a result type of "string".
  for (const auto& op : (*doc)["result"]["operations"]) {
    if (op["name"] == "app.version") found = op["result"] == "string";
  }
  EXPECT_TRUE(found) << res->body;
}

TEST(EventStream, DeliversPublishedEventsInOrderWithIncreasingIds) {
  TestServer server;
  auto client = server.client(true);
  std::string received;
  // The publisher polls clientCount every 10 ms for up to 500 tries (about 5 s), so it publishes
  // only after the GET below has subscribed. Events published earlier would be lost, because a
  // stream replays nothing to later subscribers.
  std::thread publisher([&] {
    for (int i = 0; i < 500 && server.app().events.clientCount() == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    server.app().events.publish(Json{{"kind", "entry"}, {"action", "created"}, {"worldId", "w1"}});
    server.app().events.publish(Json{{"kind", "entry"}, {"action", "deleted"}, {"worldId", "w1"}});
  });
  // Get blocks on this thread. The receiver returns false once "deleted" has arrived, which ends
  // the download and lets Get return.
  auto res = client->Get("/rpc/events", [&](const char* data, size_t len) {
    received.append(data, len);
    return received.find("deleted") == std::string::npos;
  });
  // Joining before the checks ensures both publish calls have finished before anything is
  // inspected or destroyed.
  publisher.join();
  // The first two events on a fresh server carry ids 1 and 2. The data line keeps the published
  // key order, with kind before action.
  const auto first = received.find("id: 1\ndata: {\"kind\":\"entry\",\"action\":\"created\"");
  const auto second = received.find("id: 2\ndata: {\"kind\":\"entry\",\"action\":\"deleted\"");
  EXPECT_NE(first, std::string::npos) << received;
  EXPECT_NE(second, std::string::npos) << received;
  EXPECT_LT(first, second);
}

TEST(EventStream, KeepAliveClientLimitAndClose) {
  // The argument 2 caps subscribers, so the third subscribe is refused with nullptr.
  server::EventStream stream(2);
  auto a = stream.subscribe();
  auto b = stream.subscribe();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(stream.subscribe(), nullptr);
  // With nothing queued, next waits out its 5 ms timeout and returns a keep-alive comment frame
  // instead of an event.
  EXPECT_EQ(stream.next(a, std::chrono::milliseconds(5)), ": keep-alive\n\n");
  stream.publish(Json{{"n", 1}});
  // An event is framed as an id line, a data line of compact JSON and a blank line.
  EXPECT_EQ(stream.next(a, std::chrono::milliseconds(5)), "id: 1\ndata: {\"n\":1}\n\n");
  // Nothing is replayed to a subscriber that joins later.
  stream.unsubscribe(b);
  // Unsubscribing b freed the second slot, so c is admitted and gets a keep-alive rather than
  // event 1.
  auto c = stream.subscribe();
  EXPECT_EQ(stream.next(c, std::chrono::milliseconds(5)), ": keep-alive\n\n");
  stream.close();
  // After close, next returns nullopt even for a subscriber that is still registered.
  EXPECT_EQ(stream.next(a, std::chrono::milliseconds(5)), std::nullopt);
}

TEST(EventStream, AClientThatStopsReadingIsCutOff) {
  // With 3 as the second argument, four unread events push the slow subscriber past that bound.
  // Its next read then returns nullopt instead of any queued event.
  server::EventStream stream(4, 3);
  auto slow = stream.subscribe();
  for (int i = 0; i < 4; ++i) stream.publish(Json{{"n", i}});
  EXPECT_EQ(stream.next(slow, std::chrono::milliseconds(5)), std::nullopt);
}

TEST(EventStream, ADisconnectedClientIsReleased) {
  TestServer server;
  {
    auto client = server.client(true);
    // The receiver refuses the first chunk, so the client drops the connection, and leaving the
    // block destroys the client.
    client->Get("/rpc/events", [&](const char*, size_t) { return false; });
  }
  // The server notices the closed socket at its next write; an event forces that write.
  for (int i = 0; i < 300 && server.app().events.clientCount() > 0; ++i) {
    server.app().events.publish(Json{{"ping", i}});
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(server.app().events.clientCount(), 0u);
}

}  // namespace
}  // namespace lk::testing
