// Kept entry import previews.
#include "core/exchange/entry_import_previews.h"

#include <random>

namespace lk::exchange {
namespace {

// Each id is the prefix followed by 32 lowercase hex digits: two 64-bit draws, each read four bits
// at a time from the lowest bits up. The generator is seeded once per thread.
std::string randomId() {
  static thread_local std::mt19937_64 bits{std::random_device{}()};
  static const char* kHex = "0123456789abcdef";
  std::string id = "entry-import-";
  for (int part = 0; part < 2; ++part) {
    std::uint64_t v = bits();
    for (int i = 0; i < 16; ++i, v >>= 4) id.push_back(kHex[v & 15]);
  }
  return id;
}

}  // namespace

// Runs only with mutex_ already held, from keep and take. It pops from the front, where the oldest
// sits, while that one is older than kLifetime or more than kKept remain. After keep, at most the
// two newest are left.
void EntryImportPreviews::expire(Clock::time_point now) {
  while (!kept_.empty() && (now - kept_.front().at > kLifetime || kept_.size() > kKept)) kept_.pop_front();
}

std::string EntryImportPreviews::keep(EntryImportPreview preview, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  Kept k{randomId(), now, std::make_shared<const EntryImportPreview>(std::move(preview))};
  std::string id = k.id;
  kept_.push_back(std::move(k));
  expire(now);
  return id;
}

std::shared_ptr<const EntryImportPreview> EntryImportPreviews::take(const std::string& id, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  expire(now);
  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    if (it->id == id) {
      // The pointer is moved out before the erase, so the caller receives what the store held.
      auto preview = std::move(it->preview);
      kept_.erase(it);
      return preview;
    }
  }
  return nullptr;
}

void EntryImportPreviews::discard(const std::string& id) {
  std::lock_guard lock(mutex_);
  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    if (it->id == id) {
      kept_.erase(it);
      return;
    }
  }
}

std::size_t EntryImportPreviews::size() const {
  std::lock_guard lock(mutex_);
  return kept_.size();
}

}  // namespace lk::exchange
