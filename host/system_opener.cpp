// Starting the opener command.
#include "host/system_opener.h"

#include <glib.h>

#include <vector>

namespace lk::host {

std::string launchOpener(const std::string& command, const std::string& url) {
  gint argc = 0;
  gchar** parsed = nullptr;
  GError* error = nullptr;
  if (!g_shell_parse_argv(command.c_str(), &argc, &parsed, &error)) {
    std::string why = "the opener command cannot be read: " + std::string(error->message);
    g_error_free(error);
    return why;
  }
  std::vector<gchar*> argv(parsed, parsed + argc);
  argv.push_back(const_cast<gchar*>(url.c_str()));
  argv.push_back(nullptr);
  // Without DO_NOT_REAP_CHILD GLib detaches the child, so a browser that keeps running leaves no zombie.
  const gboolean started = g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                                         nullptr, &error);
  g_strfreev(parsed);
  if (!started) {
    std::string why = "the system browser could not be started: " + std::string(error->message);
    g_error_free(error);
    return why;
  }
  return "";
}

}  // namespace lk::host
