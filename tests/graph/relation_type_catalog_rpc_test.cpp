// The relationTypeCatalog service's stateless operations through the RPC router.
#include <gtest/gtest.h>

#include "core/text/json.h"
#include "server/app_context.h"
#include "server/rpc_router.h"

namespace lk::testing {
namespace {

// A context with the default configuration and a router over it. Each operation is called as
// relationTypeCatalog.<op>, with its arguments passed as JSON text.
TEST(RelationTypeCatalogRpc, CategoriesAndReadings) {
  server::AppContext app{server::ServerConfig{}};
  server::RpcRouter router{app};
  const Json relation = {{"fromEntryId", "a"}, {"toEntryId", "b"}, {"relationType", "守望"}};
  struct Case {
    const char* name;
    const char* op;
    Json args;
    int status;
    const char* pointer;
    Json want;
  };
  // Each case checks the status and one value found by JSON pointer, and a pointer that leads
  // nowhere reads as null. describeRelation needs both titles but not the catalogue; without a
  // catalogue, 守望 reads in its recorded order.
  const Case cases[] = {
      {"five categories", "categories", Json::object(), 200, "/result/4/key", "custom"},
      {"the filter entry first", "categories", {{"withAll", true}}, 200, "/result/0/label", "全部分类"},
      {"a reading through the given catalogue", "describeRelation",
       {{"relation", relation}, {"currentEntryId", "b"}, {"currentTitle", "乙"}, {"otherTitle", "甲"},
        {"catalog", Json::parse(R"([{"name":"守望","reverseName":"被守望","directional":true}])")}},
       200, "/result/semanticSentence", "乙 被守望 甲"},
      {"without a catalogue the type reads as recorded", "describeRelation",
       {{"relation", relation}, {"currentEntryId", "b"}, {"currentTitle", "乙"}, {"otherTitle", "甲"}}, 200,
       "/result/semanticSentence", "甲 守望 乙"},
      {"a title is required", "describeRelation", {{"relation", relation}, {"currentEntryId", "b"}}, 400,
       "/error/code", "INVALID_ARGUMENT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto res = router.call(std::string("relationTypeCatalog.") + c.op, text::jsonStringify(c.args));
    EXPECT_EQ(res.status, c.status) << res.body.dump();
    EXPECT_EQ(res.body.value(Json::json_pointer(c.pointer), Json()), c.want) << res.body.dump();
  }
  // Without withAll the list holds only the five categories.
  EXPECT_EQ(router.call("relationTypeCatalog.categories", "{}").body["result"].size(), 5u);
}

}  // namespace
}  // namespace lk::testing
