// A thin layer over SQLite's own page cache that skips the end-of-transaction trim when there is
// nothing to trim.
#pragma once

namespace lk::store::sql {

// Installs the layer for the whole process, once, before SQLite starts; Connection::open calls it.
// SQLite 3.40 trims the cache after every write transaction by walking the whole of its hash table,
// even when no cached page lies past the end of the file. Once one large transaction (an import, a
// world deletion) has grown that table, the walk costs a quarter of every later single-entry write.
// The layer remembers the highest page number it has handed out and passes a trim on only when a
// page at or past the trim point can be in the cache; everything else goes to SQLite's cache as it
// is. When SQLite was already started by someone else, nothing is installed and nothing changes.
void installPageCacheLayer();

}  // namespace lk::store::sql
