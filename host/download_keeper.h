// Downloads started by the page (exports, backups): saved into the user's download folder under the
// suggested name, never overwriting a file, and tracked so closing waits for them to complete.
#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>
#include <functional>
#include <string>

namespace lk::host {

// "report.pdf" in a folder that has it already → "report (1).pdf", then "report (2).pdf", …
// A suggested name is reduced to its last path part; an empty one becomes "download".
std::filesystem::path uniqueDownloadPath(const std::filesystem::path& folder, const std::string& suggested);

class DownloadKeeper {
 public:
  // `folder` empty means the user's download folder (XDG), else the home folder.
  explicit DownloadKeeper(WebKitWebContext* context, std::filesystem::path folder = {});
  ~DownloadKeeper();
  DownloadKeeper(const DownloadKeeper&) = delete;
  DownloadKeeper& operator=(const DownloadKeeper&) = delete;

  int active() const { return active_; }
  // Called once when no download is running any more (at once if none is).
  void whenIdle(std::function<void()> done);

 private:
  static void onStarted(WebKitWebContext*, WebKitDownload* download, gpointer self);
  static gboolean onDecideDestination(WebKitDownload* download, gchar* suggested, gpointer self);
  static void onFailed(WebKitDownload* download, GError* error, gpointer self);
  static void onFinished(WebKitDownload* download, gpointer self);
  void settle();

  WebKitWebContext* context_;
  std::filesystem::path folder_;
  gulong handler_ = 0;
  int active_ = 0;
  std::function<void()> whenIdle_;
};

}  // namespace lk::host
