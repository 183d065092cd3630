// Round-trip latency of the smallest RPC call over loopback HTTP, and of the router alone.
#include <benchmark/benchmark.h>

#include "server/rpc_router.h"
#include "support/bench_server.h"

namespace {

// Each iteration starts from a running loopback server and posts an empty JSON object to the
// app.version route, so the time covers the client, the HTTP stack and the router together; a
// missing response or any status other than 200 marks the run as failed.
void BM_RpcVersionOverHttp(benchmark::State& state) {
  lk::bench::BenchServer server;
  auto client = server.client();
  for (auto _ : state) {
    auto res = client->Post("/rpc/app.version", "{}", "application/json");
    if (!res || res->status != 200) state.SkipWithError("app.version failed");
    benchmark::DoNotOptimize(res->body);
  }
}
BENCHMARK(BM_RpcVersionOverHttp)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same call made straight on the router, with no socket or server thread, so its time
// subtracted from the HTTP case leaves the transport's share.
void BM_RpcVersionRouterOnly(benchmark::State& state) {
  lk::server::ServerConfig config;
  lk::server::AppContext app(config);
  lk::server::RpcRouter router(app);
  for (auto _ : state) {
    auto r = router.call("app.version", "{}");
    benchmark::DoNotOptimize(r.body);
  }
}
BENCHMARK(BM_RpcVersionRouterOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
