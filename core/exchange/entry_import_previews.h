// The entry import previews the page has been shown, kept briefly under an id so that what the user
// confirms is exactly what was previewed, without the file or its entries travelling twice.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/exchange/entry_import_preview.h"

namespace lk::exchange {

class EntryImportPreviews {
 public:
  using Clock = std::chrono::steady_clock;
  // A preview older than this is gone; one dialog is rarely open longer.
  static constexpr std::chrono::minutes kLifetime{30};
  // A preview of a 64 MB file holds a few times that in memory: only the latest two are kept (a page
  // has one open at a time; two allow a second window).
  static constexpr std::size_t kKept = 2;

  // Keeps the preview and answers its id.
  std::string keep(EntryImportPreview preview, Clock::time_point now = Clock::now());
  // The preview, removed: each is confirmed at most once. Nothing for an unknown or expired id.
  std::shared_ptr<const EntryImportPreview> take(const std::string& id, Clock::time_point now = Clock::now());
  // Forgets the preview (the dialog was closed); unknown ids are ignored.
  void discard(const std::string& id);
  std::size_t size() const;

 private:
  struct Kept {
    std::string id;
    Clock::time_point at;
    std::shared_ptr<const EntryImportPreview> preview;
  };
  void expire(Clock::time_point now);

  mutable std::mutex mutex_;
  std::deque<Kept> kept_;
};

}  // namespace lk::exchange
