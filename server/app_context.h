// The program's long-lived services, shared by every RPC handler behind the core mutex.
#pragma once

#include "core/exchange/entry_import_previews.h"
#include "core/store/schema.h"
#include "core/store/store.h"
#include "server/event_stream.h"
#include "server/server_config.h"

namespace lk::server {

struct AppContext {
  explicit AppContext(ServerConfig c)
      : config(std::move(c)), store(config.dataDir / store::kDatabaseFileName) {}

  ServerConfig config;
  EventStream events;
  // Opened on the first call that needs it; without it the program runs with empty reads.
  store::Store store;
  // Entry import previews awaiting the user's confirmation.
  exchange::EntryImportPreviews entryImports;
};

}  // namespace lk::server
