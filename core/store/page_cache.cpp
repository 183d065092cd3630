// The page-cache layer over SQLite's own page cache.
#include "core/store/page_cache.h"

#include <sqlite3.h>

#include <mutex>

namespace lk::store::sql {
namespace {

sqlite3_pcache_methods2 sqliteOwn;

struct Cache {
  sqlite3_pcache* own;
  // No page with a higher number is in `own`: every page enters through fetch or rekey.
  unsigned highest;
  // The page that set `highest`, and a bound for every other page. When SQLite reorders the pages
  // of a b-tree it parks one for a moment under the number of the lock-byte page, far past the end of
  // the file; following the page back keeps the bound near the end of the file.
  sqlite3_pcache_page* highestPage;
  unsigned others;
};

void saw(Cache* c, sqlite3_pcache_page* page, unsigned key) {
  if (key > c->highest) {
    c->others = c->highest;
    c->highest = key;
    c->highestPage = page;
  } else if (page != c->highestPage || key != c->highest) {
    if (key > c->others) c->others = key;
  }
}

Cache* layer(sqlite3_pcache* p) { return reinterpret_cast<Cache*>(p); }

sqlite3_pcache* create(int pageSize, int extraSize, int purgeable) {
  sqlite3_pcache* own = sqliteOwn.xCreate(pageSize, extraSize, purgeable);
  if (own == nullptr) return nullptr;
  auto* c = static_cast<Cache*>(sqlite3_malloc(sizeof(Cache)));
  if (c == nullptr) {
    sqliteOwn.xDestroy(own);
    return nullptr;
  }
  c->own = own;
  c->highest = 0;
  c->highestPage = nullptr;
  c->others = 0;
  return reinterpret_cast<sqlite3_pcache*>(c);
}

void cachesize(sqlite3_pcache* p, int pages) { sqliteOwn.xCachesize(layer(p)->own, pages); }

int pagecount(sqlite3_pcache* p) { return sqliteOwn.xPagecount(layer(p)->own); }

sqlite3_pcache_page* fetch(sqlite3_pcache* p, unsigned key, int createFlag) {
  Cache* c = layer(p);
  sqlite3_pcache_page* page = sqliteOwn.xFetch(c->own, key, createFlag);
  if (page != nullptr) saw(c, page, key);
  return page;
}

void unpin(sqlite3_pcache* p, sqlite3_pcache_page* page, int discard) {
  Cache* c = layer(p);
  sqliteOwn.xUnpin(c->own, page, discard);
  if (discard != 0 && page == c->highestPage) {
    c->highest = c->others;
    c->highestPage = nullptr;
  }
}

void rekey(sqlite3_pcache* p, sqlite3_pcache_page* page, unsigned oldKey, unsigned newKey) {
  Cache* c = layer(p);
  sqliteOwn.xRekey(c->own, page, oldKey, newKey);
  // The page that set `highest` leaves that number: every other page is within `others`.
  if (page == c->highestPage) {
    c->highest = c->others;
    c->highestPage = nullptr;
  }
  saw(c, page, newKey);
}

void truncate(sqlite3_pcache* p, unsigned limit) {
  Cache* c = layer(p);
  // Pages numbered `limit` and up are to go; when none can be cached, SQLite's walk would find none.
  if (limit > c->highest) return;
  sqliteOwn.xTruncate(c->own, limit);
  const unsigned below = limit > 0 ? limit - 1 : 0;
  c->highest = below;
  c->highestPage = nullptr;
  if (c->others > below) c->others = below;
}

void destroy(sqlite3_pcache* p) {
  Cache* c = layer(p);
  sqliteOwn.xDestroy(c->own);
  sqlite3_free(c);
}

void shrink(sqlite3_pcache* p) { sqliteOwn.xShrink(layer(p)->own); }

}  // namespace

void installPageCacheLayer() {
  static std::once_flag once;
  std::call_once(once, [] {
    sqlite3_pcache_methods2 own{};
    if (sqlite3_config(SQLITE_CONFIG_GETPCACHE2, &own) != SQLITE_OK || own.iVersion < 1) return;
    sqliteOwn = own;
    sqlite3_pcache_methods2 methods = own;
    methods.xCreate = create;
    methods.xCachesize = cachesize;
    methods.xPagecount = pagecount;
    methods.xFetch = fetch;
    methods.xUnpin = unpin;
    methods.xRekey = rekey;
    methods.xTruncate = truncate;
    methods.xDestroy = destroy;
    methods.xShrink = shrink;
    // Refused once SQLite has started: then its own cache simply stays in place.
    sqlite3_config(SQLITE_CONFIG_PCACHE2, &methods);
  });
}

}  // namespace lk::store::sql
