// Saving the page's downloads.
#include "host/download_keeper.h"

#include <iostream>
#include <system_error>

namespace lk::host {

// Keeps only the part after the last slash, then adds a counter before the extension until no file
// of that name exists. Example: with report.pdf and report (1).pdf present, the result is report
// (2).pdf. An empty, "." or ".." name becomes download.
std::filesystem::path uniqueDownloadPath(const std::filesystem::path& folder, const std::string& suggested) {
  std::string name = suggested;
  if (const auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") name = "download";
  const std::filesystem::path base(name);
  // "archive.tar.gz" keeps its last extension only; that is what file managers do as well.
  const std::string stem = base.stem().string();
  const std::string ext = base.extension().string();
  std::filesystem::path candidate = folder / name;
  std::error_code ec;
  // exists with an error code returns false instead of throwing, so an unreadable folder ends the
  // loop at the current candidate.
  for (int n = 1; std::filesystem::exists(candidate, ec); ++n) {
    candidate = folder / (stem + " (" + std::to_string(n) + ")" + ext);
  }
  return candidate;
}

DownloadKeeper::DownloadKeeper(WebKitWebContext* context, std::filesystem::path folder)
    : context_(context), folder_(std::move(folder)) {
  // With no folder given, the user's download directory is used, or the home directory when none
  // is set.
  if (folder_.empty()) {
    const char* xdg = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    folder_ = xdg != nullptr ? xdg : g_get_home_dir();
  }
  handler_ = g_signal_connect(context_, "download-started", G_CALLBACK(onStarted), this);
}

DownloadKeeper::~DownloadKeeper() {
  if (handler_ != 0) g_signal_handler_disconnect(context_, handler_);
}

// Only one waiter is kept, so a second call replaces the first. If nothing is running, done runs
// before whenIdle returns.
void DownloadKeeper::whenIdle(std::function<void()> done) {
  whenIdle_ = std::move(done);
  settle();
}

void DownloadKeeper::settle() {
  if (active_ == 0 && whenIdle_) {
    // The callback is moved out and the slot cleared before the call, so a callback that registers
    // a new waiter is not wiped afterwards.
    auto done = std::move(whenIdle_);
    whenIdle_ = nullptr;
    done();
  }
}

void DownloadKeeper::onStarted(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  auto* self = static_cast<DownloadKeeper*>(data);
  // Each download is counted from its start, before a destination exists, so one still choosing
  // where to go keeps a close waiting.
  ++self->active_;
  g_signal_connect(download, "decide-destination", G_CALLBACK(onDecideDestination), self);
  g_signal_connect(download, "failed", G_CALLBACK(onFailed), self);
  g_signal_connect(download, "finished", G_CALLBACK(onFinished), self);
}

gboolean DownloadKeeper::onDecideDestination(WebKitDownload* download, gchar* suggested, gpointer data) {
  auto* self = static_cast<DownloadKeeper*>(data);
  std::error_code ec;
  std::filesystem::create_directories(self->folder_, ec);
  const auto target = uniqueDownloadPath(self->folder_, suggested != nullptr ? suggested : "");
  // With overwrite off, a file that appears between the name check and the write makes the
  // download fail rather than be replaced.
  webkit_download_set_allow_overwrite(download, FALSE);
  webkit_download_set_destination(download, target.c_str());
  // TRUE tells WebKit the destination is decided here.
  return TRUE;
}

void DownloadKeeper::onFailed(WebKitDownload* download, GError* error, gpointer data) {
  std::cerr << "[DesktopHost] download failed: " << (error != nullptr ? error->message : "unknown error") << "\n";
  // "finished" follows "failed", and that is where the count drops.
}

void DownloadKeeper::onFinished(WebKitDownload* download, gpointer data) {
  auto* self = static_cast<DownloadKeeper*>(data);
  if (const char* dest = webkit_download_get_destination(download)) {
    std::cerr << "[DesktopHost] download saved: " << dest << "\n";
  }
  // The guard keeps the count from going below zero if finished arrives for a download that was
  // never counted.
  if (self->active_ > 0) --self->active_;
  self->settle();
}

}  // namespace lk::host
