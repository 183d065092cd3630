// The main window and its life: build, load, bridge, menu actions, and the close sequence.
#include "host/desktop_window.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <iostream>
#include <memory>

#include "host/app_icon.h"
#include "host/bridge_channel.h"
#include "host/bridge_dispatcher.h"
#include "host/bridge_script.h"
#include "host/download_keeper.h"
#include "host/menu_bar.h"
#include "host/print_address.h"
#include "host/print_window.h"
#include "host/system_opener.h"

namespace lk::host {
namespace {

// Upper bounds for each step of closing, so a page that never answers cannot keep the program alive.
constexpr guint kFlushGuardSeconds = 5;
constexpr guint kUnloadGuardSeconds = 3;
// Downloads get far longer than the page steps, since a large file may still be writing. Once this
// runs out, closing quits anyway.
constexpr guint kDownloadGuardSeconds = 60;

// compare reads only as much of s as exists, so a shorter s simply returns non-zero; position 0 is
// always in range.
bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Owns the window, the web view and its context, and walks a close through the Stage values in
// order. A stage is left only by advanceClose called with that same stage, which turns late
// callbacks and expired guard timers into no-ops.
class DesktopWindow {
 public:
  DesktopWindow(const HostConfig& config, const DesktopLaunch& launch);
  ~DesktopWindow();

  void show();
  void requestClose();

 private:
  // Stages only move forward, from Open through Flushing, Unloading and Draining to Done.
  // requestClose leaves Open, and advanceClose makes every later step.
  enum class Stage { Open, Flushing, Unloading, Draining, Done };

  void buildWebView();
  void buildWindow();
  void runMenuAction(MenuAction action);
  void showAbout();
  void startDragging();
  void toggleMaximise();
  bool isInterfaceUri(const std::string& uri) const;
  void maybeRunProbe();
  void advanceClose(Stage from);
  void armGuard(Stage stage, guint seconds);

  static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self);
  static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer self);
  static GtkWidget* onCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer self);
  static void onWebProcessGone(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer self);
  static void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);
  static gboolean onSignal(gpointer self);

  // Held by reference, so the HostConfig must outlive the window. runDesktopWindow keeps it alive
  // for the whole main loop.
  const HostConfig& config_;
  DesktopLaunch launch_;
  // dispatcher_ is initialised after config_ in declaration order. Its effect lambdas capture only
  // this and read config_ when they are called.
  BridgeDispatcher dispatcher_;
  MenuHandler menuHandler_;
  WebKitWebContext* context_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;
  WebKitWebView* view_ = nullptr;
  GtkWidget* window_ = nullptr;
  // Both are reset in the destructor before the window and the web objects they were built from
  // are released.
  std::unique_ptr<BridgeChannel> bridge_;
  std::unique_ptr<DownloadKeeper> downloads_;
  // Mirrored from window-state events rather than queried from GTK. toggleMaximise and the
  // full-screen menu action decide from these flags.
  bool maximised_ = false;
  bool fullscreen_ = false;
  bool probeStarted_ = false;
  Stage stage_ = Stage::Open;
  // GLib source ids for the SIGTERM and SIGINT handlers; 0 means not installed.
  guint signalSources_[2] = {0, 0};
};

DesktopWindow::DesktopWindow(const HostConfig& config, const DesktopLaunch& launch)
    : config_(config),
      launch_(launch),
      dispatcher_(config.identity.version, config.urlScope,
                  BridgeEffects{[this](const std::string& url) { return launchOpener(config_.opener, url); },
                                [this] { startDragging(); }, [this] { toggleMaximise(); }}),
      menuHandler_([this](MenuAction a) { runMenuAction(a); }) {
  // The view must exist before buildWindow packs it into the window's box.
  buildWebView();
  buildWindow();
  // g_unix_signal_add delivers the signal through the main loop rather than inside a signal
  // handler, so requestClose runs in ordinary context.
  signalSources_[0] = g_unix_signal_add(SIGTERM, onSignal, this);
  signalSources_[1] = g_unix_signal_add(SIGINT, onSignal, this);
}

// Signal sources are removed first, so no later signal reaches a window being torn down. The
// bridge and download keeper are reset before the widget and the GObjects they were built on are
// released.
DesktopWindow::~DesktopWindow() {
  for (guint id : signalSources_) {
    if (id != 0) g_source_remove(id);
  }
  bridge_.reset();
  downloads_.reset();
  if (window_ != nullptr) gtk_widget_destroy(window_);
  if (content_ != nullptr) g_object_unref(content_);
  if (context_ != nullptr) g_object_unref(context_);
}

void DesktopWindow::buildWebView() {
  // A persistent data manager under the data folder: local storage outlives the process.
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", config_.webDataDir.c_str(), "base-cache-directory", config_.webCacheDir.c_str(), nullptr);
  context_ = webkit_web_context_new_with_website_data_manager(data);
  // The context holds its own reference to the data manager, so this one is dropped at once.
  g_object_unref(data);
  // Created right after the context, so its download-started handler is in place before any page
  // loads.
  downloads_ = std::make_unique<DownloadKeeper>(context_);

  // Automation is switched on only for the test hook; the context then reports each new driver
  // session to onAutomationStarted.
  if (launch_.automation) {
    webkit_web_context_set_automation_allowed(context_, TRUE);
    g_signal_connect(context_, "automation-started", G_CALLBACK(onAutomationStarted), this);
  }

  content_ = webkit_user_content_manager_new();
  // The context, content manager and automation flag are all given at construction, in one
  // g_object_new call.
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager", content_,
                                       "is-controlled-by-automation", launch_.automation ? TRUE : FALSE, nullptr));
  // The bridge is attached to the content manager before anything loads; show() loads the start
  // page later.
  bridge_ = std::make_unique<BridgeChannel>(content_, view_, launch_.pageOrigin, config_.siteOrigin, dispatcher_);

  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  // The page opens a print window once the core has made the document, when the click that asked for
  // it may no longer count; "create" below admits only our print pages, so nothing else opens.
  g_object_set(settings, "enable-developer-extras", FALSE, "javascript-can-open-windows-automatically", TRUE,
               "enable-write-console-messages-to-stdout", TRUE, nullptr);

  const Rgba& bg = config_.window.background;
  // Rgba channels run from 0 to 255, but GDK wants 0.0 to 1.0; for example, 128 becomes about
  // 0.502.
  const GdkRGBA rgba{bg.r / 255.0, bg.g / 255.0, bg.b / 255.0, bg.a / 255.0};
  webkit_web_view_set_background_color(view_, &rgba);

  g_signal_connect(view_, "load-changed", G_CALLBACK(onLoadChanged), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(onDecidePolicy), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(onWebProcessGone), this);
  g_signal_connect(view_, "create", G_CALLBACK(onCreate), this);
}

void DesktopWindow::buildWindow() {
  const WindowSettings& w = config_.window;
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), w.title.c_str());
  gtk_window_set_role(GTK_WINDOW(window_), w.label.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window_), w.width, w.height);
  gtk_window_set_position(GTK_WINDOW(window_), w.centred ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
  gtk_window_set_resizable(GTK_WINDOW(window_), w.resizable);
  gtk_window_set_deletable(GTK_WINDOW(window_), w.closable);
  gtk_window_set_decorated(GTK_WINDOW(window_), w.decorations);
  GdkGeometry hints{};
  hints.min_width = w.minWidth;
  hints.min_height = w.minHeight;
  // Only the minimum size is hinted. With GDK_HINT_MIN_SIZE alone, GTK ignores the other fields of
  // hints, which stay zero.
  gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &hints, GDK_HINT_MIN_SIZE);

  GtkCssProvider* css = gtk_css_provider_new();
  // Paints the GTK window in the same colour given to the view.
  const std::string rule = "window { background-color: " + w.background.hex() + "; }";
  gtk_css_provider_load_from_data(css, rule.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window_), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // The style context keeps its own reference, so the provider is released here.
  g_object_unref(css);

  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  // The menu bar takes its natural height (no expand, no fill), and the view fills the rest.
  gtk_box_pack_start(GTK_BOX(box), buildMenuBar(applicationMenu(), menuHandler_), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(view_), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window_), box);

  // onDelete always returns TRUE, so the close button never destroys the window directly; closing
  // always goes through requestClose.
  g_signal_connect(window_, "delete-event", G_CALLBACK(onDelete), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(onWindowState), this);
}

// Maximise and full-screen are applied after show_all, and the start URL is loaded last, so the
// first load happens in a window that is already shown.
void DesktopWindow::show() {
  gtk_widget_show_all(window_);
  if (config_.window.maximized) gtk_window_maximize(GTK_WINDOW(window_));
  if (config_.window.fullscreen) gtk_window_fullscreen(GTK_WINDOW(window_));
  webkit_web_view_load_uri(view_, launch_.startUrl.c_str());
}

// Each case returns a void call's result, which C++ allows. HideOthers, ShowAll and Separator do
// nothing here.
void DesktopWindow::runMenuAction(MenuAction action) {
  GtkWindow* win = GTK_WINDOW(window_);
  switch (action) {
    case MenuAction::About: return showAbout();
    case MenuAction::HideApp:
    case MenuAction::Minimise: return gtk_window_iconify(win);
    case MenuAction::HideOthers:
    case MenuAction::ShowAll:
    case MenuAction::Separator: return;
    case MenuAction::Quit:
    case MenuAction::CloseWindow: return requestClose();
    case MenuAction::Undo: return webkit_web_view_execute_editing_command(view_, WEBKIT_EDITING_COMMAND_UNDO);
    case MenuAction::Redo: return webkit_web_view_execute_editing_command(view_, WEBKIT_EDITING_COMMAND_REDO);
    case MenuAction::Cut: return webkit_web_view_execute_editing_command(view_, WEBKIT_EDITING_COMMAND_CUT);
    case MenuAction::Copy: return webkit_web_view_execute_editing_command(view_, WEBKIT_EDITING_COMMAND_COPY);
    case MenuAction::Paste: return webkit_web_view_execute_editing_command(view_, WEBKIT_EDITING_COMMAND_PASTE);
    case MenuAction::SelectAll:
      return webkit_web_view_execute_editing_command(view_, WEBKIT_EDITING_COMMAND_SELECT_ALL);
    // Zoom uses the same toggle as a double press on a drag region.
    case MenuAction::Zoom: return toggleMaximise();
    case MenuAction::ToggleFullScreen:
      // Decides from fullscreen_, so it relies on GTK having already reported the current state.
      return fullscreen_ ? gtk_window_unfullscreen(win) : gtk_window_fullscreen(win);
  }
}

void DesktopWindow::showAbout() {
  const Identity& id = config_.identity;
  GtkWidget* about = gtk_about_dialog_new();
  GtkAboutDialog* a = GTK_ABOUT_DIALOG(about);
  gtk_about_dialog_set_program_name(a, id.productName.c_str());
  gtk_about_dialog_set_version(a, id.version.c_str());
  gtk_about_dialog_set_comments(a, id.description.c_str());
  gtk_about_dialog_set_website(a, config_.siteOrigin.c_str());
  gtk_window_set_transient_for(GTK_WINDOW(about), GTK_WINDOW(window_));
  gtk_window_set_modal(GTK_WINDOW(about), TRUE);
  // Any response, including closing the dialog, destroys it.
  g_signal_connect(about, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  // The website link goes the same way as the page's links: through the scope and the opener.
  g_signal_connect(about, "activate-link", G_CALLBACK(+[](GtkAboutDialog*, gchar* uri, gpointer data) -> gboolean {
                     const auto* self = static_cast<DesktopWindow*>(data);
                     if (const auto admitted = self->config_.urlScope.admit(uri)) {
                       if (std::string why = launchOpener(self->config_.opener, *admitted); !why.empty()) {
                         std::cerr << "[DesktopHost] " << why << "\n";
                       }
                     }
                     // Returning TRUE tells GTK the link was handled, so GTK never opens it
                     // itself. An address the scope refuses is dropped without a message.
                     return TRUE;
                   }),
                   this);
  gtk_widget_show(about);
}

// The move uses the pointer's current screen position and button 1, because the request arrives
// through the bridge with no GDK event to take them from.
void DesktopWindow::startDragging() {
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(window_));
  GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer == nullptr) return;
  gint x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  gtk_window_begin_move_drag(GTK_WINDOW(window_), 1, x, y, GDK_CURRENT_TIME);
}

// Decides from maximised_. Two toggles made before the state event arrives therefore both go the
// same way.
void DesktopWindow::toggleMaximise() {
  if (maximised_) {
    gtk_window_unmaximize(GTK_WINDOW(window_));
  } else {
    gtk_window_maximize(GTK_WINDOW(window_));
  }
}

bool DesktopWindow::isInterfaceUri(const std::string& uri) const {
  return uri == launch_.pageOrigin || startsWith(uri, launch_.pageOrigin + "/");
}

// Runs at most once per window, on the first finished load of the interface. Both result and
// failure go to stdout.
void DesktopWindow::maybeRunProbe() {
  if (launch_.probeScript.empty() || probeStarted_) return;
  probeStarted_ = true;
  webkit_web_view_call_async_javascript_function(
      view_, launch_.probeScript.c_str(), -1, nullptr, nullptr, "lorekeep-probe.js", nullptr,
      [](GObject* source, GAsyncResult* result, gpointer) {
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
        if (value == nullptr) {
          std::cout << "[DesktopHost] probe failed: " << error->message << std::endl;
          g_error_free(error);
          return;
        }
        // A null JSON result is printed as undefined.
        char* json = jsc_value_to_json(value, 0);
        std::cout << "[DesktopHost] probe: " << (json != nullptr ? json : "undefined") << std::endl;
        g_free(json);
        g_object_unref(value);
      },
      nullptr);
}

// Closing: hide the window (the page sees visibilitychange), let the page's close listeners finish
// their writes, unload the page (pagehide), wait for running downloads, then leave the main loop; the
// server is stopped only after that.
void DesktopWindow::requestClose() {
  // Only the first request counts. Signals, menu Quit, Close Window and the close button all land
  // here, and every later call returns at once.
  if (stage_ != Stage::Open) return;
  stage_ = Stage::Flushing;
  // Print windows are closed before the main window hides.
  closePrintWindows();
  gtk_widget_hide(window_);
  // The guard is armed before the script starts, so a page whose listeners never settle still
  // moves on after the flush limit.
  armGuard(Stage::Flushing, kFlushGuardSeconds);
  webkit_web_view_call_async_javascript_function(
      view_, closeHookCall().c_str(), -1, nullptr, nullptr, "lorekeep-close.js", nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
        if (value != nullptr) g_object_unref(value);
        if (error != nullptr) g_error_free(error);
        // The result and any error are discarded; closing moves on either way. If the guard has
        // already advanced past Flushing, advanceClose ignores this call.
        static_cast<DesktopWindow*>(data)->advanceClose(Stage::Flushing);
      },
      this);
}

// Each timer carries the stage it was armed for and does nothing if that stage has already been
// left. The destroy notify frees the Guard once the source goes away.
void DesktopWindow::armGuard(Stage stage, guint seconds) {
  struct Guard {
    DesktopWindow* self;
    Stage stage;
  };
  g_timeout_add_seconds_full(
      G_PRIORITY_DEFAULT, seconds,
      [](gpointer data) -> gboolean {
        auto* g = static_cast<Guard*>(data);
        if (g->self->stage_ == g->stage) {
          std::cerr << "[DesktopHost] closing did not finish a step in time; going on\n";
          g->self->advanceClose(g->stage);
        }
        return G_SOURCE_REMOVE;
      },
      new Guard{this, stage}, [](gpointer data) { delete static_cast<Guard*>(data); });
}

// Each case sets the next stage before starting its work, so an immediate callback sees the new
// stage. For example, with no running downloads, whenIdle calls back at once:
// advanceClose(Draining) then finds stage_ already Draining and moves to Done.
void DesktopWindow::advanceClose(Stage from) {
  if (stage_ != from) return;
  switch (from) {
    case Stage::Flushing:
      stage_ = Stage::Unloading;
      armGuard(Stage::Unloading, kUnloadGuardSeconds);
      // Loading a blank page unloads the interface and fires its pagehide. onLoadChanged reports
      // when the blank load finishes.
      webkit_web_view_load_uri(view_, "about:blank");
      return;
    case Stage::Unloading:
      stage_ = Stage::Draining;
      armGuard(Stage::Draining, kDownloadGuardSeconds);
      downloads_->whenIdle([this] { advanceClose(Stage::Draining); });
      return;
    case Stage::Draining:
      stage_ = Stage::Done;
      // Quitting returns gtk_main in runDesktopWindow; the window's destructor runs when that
      // local goes out of scope.
      gtk_main_quit();
      return;
    case Stage::Open:
    case Stage::Done: return;
  }
}

gboolean DesktopWindow::onDelete(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<DesktopWindow*>(self)->requestClose();
  // TRUE stops the default handler, which would destroy the window.
  return TRUE;
}

gboolean DesktopWindow::onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  auto* self = static_cast<DesktopWindow*>(data);
  // Both flags are recomputed from the full new state on every event.
  self->maximised_ = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  self->fullscreen_ = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  return FALSE;
}

void DesktopWindow::onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* self = static_cast<DesktopWindow*>(data);
  // Only finished loads matter here; started, redirected and committed events are ignored.
  if (event != WEBKIT_LOAD_FINISHED) return;
  const char* uri = webkit_web_view_get_uri(view);
  const std::string u = uri != nullptr ? uri : "";
  // A blank page finishing during Unloading ends that stage. An interface page finishing while
  // Open may start the probe. Any other finished load does nothing.
  if (self->stage_ == Stage::Unloading && u == "about:blank") {
    self->advanceClose(Stage::Unloading);
  } else if (self->stage_ == Stage::Open && self->isInterfaceUri(u)) {
    self->maybeRunProbe();
  }
}

gboolean DesktopWindow::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                       gpointer data) {
  auto* self = static_cast<DesktopWindow*>(data);
  // Response decisions are left to WebKit's default; only navigation and new-window requests are
  // checked.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // about:blank (which the close sequence loads), blob: and data: addresses count as the page's
  // own, along with the interface origin.
  const bool ownDocument = self->isInterfaceUri(uri) || uri == "about:blank" || startsWith(uri, "blob:") ||
                           startsWith(uri, "data:");
  // Own documents pass only as plain navigations; as new-window requests they fall through to the
  // checks below.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && ownDocument) return FALSE;
  // A print page may open in a window of its own ("create" below makes it).
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION && isPrintPageAddress(uri, self->launch_.pageOrigin)) return FALSE;
  // The view never leaves the interface and never opens a second window. A link the page did not
  // hand over itself still reaches the system browser when the user clicked it and it is in scope.
  webkit_policy_decision_ignore(decision);
  // Only a user gesture can send an address to the system browser, and only if the scope admits
  // it. In every case the view itself stays where it was.
  if (webkit_navigation_action_is_user_gesture(action)) {
    if (const auto admitted = self->config_.urlScope.admit(uri)) {
      if (std::string why = launchOpener(self->config_.opener, *admitted); !why.empty()) {
        std::cerr << "[DesktopHost] " << why << "\n";
      }
      return TRUE;
    }
  }
  // Reached by scripted navigation to anything outside the page's own documents, and by gestures
  // toward addresses the scope refuses.
  std::cerr << "[DesktopHost] navigation refused: " << uri << "\n";
  return TRUE;
}

// A new window only for our own print pages: a related view with the same settings. Every other
// request yields no view, so window.open() gives null and the page takes its documented fallback;
// external addresses reach the system browser through the bridge, never through a window of ours.
GtkWidget* DesktopWindow::onCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer data) {
  auto* self = static_cast<DesktopWindow*>(data);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // Refused once closing has begun as well, so no print window appears while the main window is
  // going away.
  if (self->stage_ != Stage::Open || uri == nullptr || !isPrintPageAddress(uri, self->launch_.pageOrigin)) {
    std::cerr << "[DesktopHost] new window refused: " << (uri != nullptr ? uri : "") << "\n";
    return nullptr;
  }
  // The scope is passed by address, so the config must outlive any print window.
  return openPrintWindow(view, PrintWindowSettings{self->launch_.pageOrigin, &self->config_.urlScope, self->config_.opener,
                                                   self->launch_.printToFile});
}

// While Open, the start URL is loaded again. During closing, a dead page can no longer answer, so
// the current stage is ended at once; in Draining this quits without waiting for downloads.
void DesktopWindow::onWebProcessGone(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto* self = static_cast<DesktopWindow*>(data);
  std::cerr << "[DesktopHost] the page's process ended (reason " << static_cast<int>(reason) << ")\n";
  if (self->stage_ == Stage::Open) {
    webkit_web_view_load_uri(view, self->launch_.startUrl.c_str());
  } else {
    self->advanceClose(self->stage_);
  }
}

// The driver's session gets this window's own view (with its bridge, policy and downloads) rather
// than a new one, so what it drives is what a user sees.
void DesktopWindow::onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* self = static_cast<DesktopWindow*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "lorekeep");
  webkit_application_info_set_version(info, WEBKIT_MAJOR_VERSION, WEBKIT_MINOR_VERSION, WEBKIT_MICRO_VERSION);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // create-web-view hands back the existing view, passed in as user data, instead of making a new
  // one.
  g_signal_connect(session, "create-web-view",
                   G_CALLBACK(+[](WebKitAutomationSession*, gpointer view) { return static_cast<WebKitWebView*>(view); }),
                   self->view_);
}

gboolean DesktopWindow::onSignal(gpointer self) {
  static_cast<DesktopWindow*>(self)->requestClose();
  // G_SOURCE_CONTINUE keeps the handler installed, so later signals are still caught; requestClose
  // ignores all but the first.
  return G_SOURCE_CONTINUE;
}

}  // namespace

// Always returns 0 once the main loop ends. The application name and default icons are set before
// any window exists, so every window created afterwards picks them up.
int runDesktopWindow(const HostConfig& config, const DesktopLaunch& launch) {
  g_set_application_name(config.identity.productName.c_str());
  GList* icons = nullptr;
  // Icons are drawn at 32, 128 and 256 pixels. The list's references are dropped once GTK has
  // taken the list as the default.
  for (int size : {32, 128, 256}) icons = g_list_append(icons, drawAppIcon(size));
  gtk_window_set_default_icon_list(icons);
  g_list_free_full(icons, g_object_unref);
  DesktopWindow window(config, launch);
  window.show();
  gtk_main();
  return 0;
}

}  // namespace lk::host
