// Print pages kept by random id, bounded in number and in time.
#include "server/print_page_store.h"

#include "core/crypto/random.h"

namespace lk::server {

// The clock is asked for the time on every keep, find and size call, so a test clock decides when
// pages expire, and maxBytes replaces kMaxBytes as the byte limit.
PrintPageStore::PrintPageStore(Clock clock, std::size_t maxBytes) : clock_(std::move(clock)), maxBytes_(maxBytes) {}

namespace {
std::size_t sizeOf(const PrintPage& page) { return page.html.size() + page.fallbackFileName.size(); }
}  // namespace

// Callers hold mutex_. Every page whose expiry is at or before now is erased, and its size is
// taken off bytes_, so bytes_ stays the sum of sizeOf over the pages still kept.
void PrintPageStore::dropExpired(std::chrono::steady_clock::time_point now) {
  for (auto it = pages_.begin(); it != pages_.end();) {
    if (it->second.expires <= now) {
      bytes_ -= sizeOf(*it->second.page);
      it = pages_.erase(it);
    } else {
      ++it;
    }
  }
}

std::string PrintPageStore::keep(PrintPage page) {
  std::string id = crypto::randomHex(32);
  std::lock_guard lock(mutex_);
  const auto now = clock_();
  dropExpired(now);
  const std::size_t size = sizeOf(page);
  // Evicts pages until one more page fits both limits; with 8 pages kept, one goes before the
  // ninth is added. The loop stops on an empty map, so a page larger than maxBytes_ on its own is
  // still kept.
  while (!pages_.empty() && (pages_.size() >= kMaxPages || bytes_ + size > maxBytes_)) {
    auto oldest = pages_.begin();
    // The map is ordered by id, not by age, so the oldest page is found by scanning for the lowest
    // order.
    for (auto it = pages_.begin(); it != pages_.end(); ++it) {
      if (it->second.order < oldest->second.order) oldest = it;
    }
    bytes_ -= sizeOf(*oldest->second.page);
    pages_.erase(oldest);
  }
  bytes_ += size;
  // order comes from a counter that only grows, and the lifetime is counted from the same now used
  // for pruning.
  pages_[id] = Kept{std::make_shared<const PrintPage>(std::move(page)), now + kLifetime, next_++};
  return id;
}

// Expired pages are pruned first, so an id past its lifetime finds nothing even when no keep has
// run since. A caller holding the returned shared_ptr keeps the page alive after it is evicted.
std::shared_ptr<const PrintPage> PrintPageStore::find(const std::string& id) {
  std::lock_guard lock(mutex_);
  dropExpired(clock_());
  const auto it = pages_.find(id);
  return it == pages_.end() ? nullptr : it->second.page;
}

// Prunes expired pages before counting.
std::size_t PrintPageStore::size() {
  std::lock_guard lock(mutex_);
  dropExpired(clock_());
  return pages_.size();
}

}  // namespace lk::server
