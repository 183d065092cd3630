// Print pages kept for a short while after they were made. A new window cannot send the session
// token, so it opens the page by an address whose unguessable id is the only key; the pages are few
// and expire, so a forgotten export never holds a world's text for long.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace lk::server {

struct PrintPage {
  std::string html;              // the page the window opens
  std::string fallbackFileName;  // "{safe name}-world-document.html", for the download instead
};

class PrintPageStore {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  static constexpr std::size_t kMaxPages = 8;
  // A large world's dossier runs to tens of megabytes; the pages together stay below this.
  static constexpr std::size_t kMaxBytes = std::size_t{160} << 20;
  static constexpr std::chrono::minutes kLifetime{10};

  explicit PrintPageStore(Clock clock = [] { return std::chrono::steady_clock::now(); }, std::size_t maxBytes = kMaxBytes);

  // Keeps the page and returns its id: 64 hex digits from the system's random source. The oldest
  // pages go while the store would hold more than kMaxPages pages or maxBytes bytes (the newest page
  // is always kept).
  std::string keep(PrintPage page);

  // The page under that id while it lives; nothing for an unknown or expired id.
  std::shared_ptr<const PrintPage> find(const std::string& id);

  std::size_t size();

 private:
  struct Kept {
    std::shared_ptr<const PrintPage> page;
    std::chrono::steady_clock::time_point expires;
    std::uint64_t order;
  };
  void dropExpired(std::chrono::steady_clock::time_point now);

  Clock clock_;
  std::size_t maxBytes_;
  std::size_t bytes_ = 0;
  std::mutex mutex_;
  std::map<std::string, Kept> pages_;
  std::uint64_t next_ = 0;
};

}  // namespace lk::server
