// Identifiers and timestamps of records, and the injectable pair of them that the store uses.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace lk::store {

// "YYYY-MM-DDTHH:MM:SS.mmmZ" in UTC; timestamps in this form sort correctly as plain strings.
std::string formatIso(std::chrono::system_clock::time_point t);
std::string nowIso();

// prefix + "_" + a random lower-case UUID version 4, e.g. "entry_1b4e28ba-2fa1-41d2-883f-0016d3cca427".
std::string createId(std::string_view prefix = "id");

using IdMaker = std::function<std::string(std::string_view prefix)>;

// Ids for one batch of new records, such as an imported world. They look like createId's, but share a
// random stem and count up, so the batch's rows sit side by side in every index keyed by them: random
// ids would touch (and rewrite) nearly every page of those indexes. The stem's 74 random bits keep
// batches apart.
IdMaker createIdBatch();

// Where the store takes the time and new identifiers from; tests replace them. A test that fixes the
// ids empties newIdBatch, and batches then take their ids from newId too.
struct Clock {
  std::function<std::string()> now = nowIso;
  IdMaker newId = [](std::string_view p) { return createId(p); };
  std::function<IdMaker()> newIdBatch = createIdBatch;
};

}  // namespace lk::store
