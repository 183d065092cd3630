// Print windows: a related view per print page, the GTK print dialog on the page's print request, or
// with the test hook a PDF file written by WebKit's own print operation.
#include "host/print_window.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <iostream>
#include <set>

#include "host/print_address.h"
#include "host/system_opener.h"

namespace lk::host {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 820;

std::set<GtkWidget*>& openWindows() {
  static std::set<GtkWidget*> windows;
  return windows;
}

// The file backend's printer. Its name is translated with the user's language, so it is found by
// what it is: GTK's one virtual printer that takes PDF.
std::string filePrinterName() {
  std::string name;
  gtk_enumerate_printers(
      [](GtkPrinter* printer, gpointer data) -> gboolean {
        if (gtk_printer_is_virtual(printer) && gtk_printer_accepts_pdf(printer)) {
          *static_cast<std::string*>(data) = gtk_printer_get_name(printer);
          return TRUE;
        }
        return FALSE;
      },
      &name, nullptr, TRUE);
  return name.empty() ? "Print to File" : name;
}

class PrintWindow {
 public:
  PrintWindow(WebKitWebView* parent, const PrintWindowSettings& settings) : settings_(settings) {
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", parent, "settings",
                                         webkit_web_view_get_settings(parent), "is-controlled-by-automation",
                                         webkit_web_view_is_controlled_by_automation(parent), nullptr));
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window_), kWidth, kHeight);
    gtk_window_set_role(GTK_WINDOW(window_), "print");
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    openWindows().insert(window_);

    g_signal_connect(view_, "ready-to-show", G_CALLBACK(onReady), this);
    g_signal_connect(view_, "close", G_CALLBACK(onClose), this);
    g_signal_connect(view_, "print", G_CALLBACK(onPrint), this);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(onDecidePolicy), this);
    g_signal_connect(view_, "notify::title", G_CALLBACK(onTitle), this);
    // It opens no windows of its own.
    g_signal_connect(view_, "create", G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction*, gpointer) -> GtkWidget* {
                       return nullptr;
                     }),
                     nullptr);
    g_signal_connect(window_, "destroy", G_CALLBACK(onDestroy), this);
  }

  GtkWidget* view() const { return GTK_WIDGET(view_); }

 private:
  static void onReady(WebKitWebView*, gpointer data) {
    auto* self = static_cast<PrintWindow*>(data);
    gtk_widget_show_all(self->window_);
    gtk_window_present(GTK_WINDOW(self->window_));
  }

  static void onClose(WebKitWebView*, gpointer data) { gtk_widget_destroy(static_cast<PrintWindow*>(data)->window_); }

  static void onTitle(GObject*, GParamSpec*, gpointer data) {
    auto* self = static_cast<PrintWindow*>(data);
    const char* title = webkit_web_view_get_title(self->view_);
    gtk_window_set_title(GTK_WINDOW(self->window_), title != nullptr ? title : "");
  }

  static void onDestroy(GtkWidget* window, gpointer data) {
    openWindows().erase(window);
    delete static_cast<PrintWindow*>(data);
  }

  // Returning FALSE lets WebKit run GTK's print dialog for this window, where "Print to File" writes
  // the PDF. The test hook answers the request itself and prints without asking.
  static gboolean onPrint(WebKitWebView*, WebKitPrintOperation* operation, gpointer data) {
    auto* self = static_cast<PrintWindow*>(data);
    if (self->settings_.printToFile.empty()) return FALSE;
    const std::string path = self->settings_.printToFile;
    GtkPrintSettings* print = gtk_print_settings_new();
    gtk_print_settings_set_printer(print, filePrinterName().c_str());
    gtk_print_settings_set(print, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    gtk_print_settings_set(print, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
    webkit_print_operation_set_print_settings(operation, print);
    g_object_unref(print);
    g_object_ref(operation);
    g_signal_connect(operation, "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError* error, gpointer) {
                       std::cout << "[DesktopHost] printing failed: " << (error != nullptr ? error->message : "?") << std::endl;
                     }),
                     nullptr);
    g_signal_connect_data(
        operation, "finished", G_CALLBACK(+[](WebKitPrintOperation* op, gpointer file) {
          std::cout << "[DesktopHost] printed: " << static_cast<const char*>(file) << std::endl;
          g_object_unref(op);
        }),
        g_strdup(path.c_str()), [](gpointer file, GClosure*) { g_free(file); }, G_CONNECT_DEFAULT);
    webkit_print_operation_print(operation);
    return TRUE;
  }

  static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer data) {
    auto* self = static_cast<PrintWindow*>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        (isPrintPageAddress(uri, self->settings_.pageOrigin) || uri == "about:blank")) {
      return FALSE;
    }
    webkit_policy_decision_ignore(decision);
    if (webkit_navigation_action_is_user_gesture(action) && self->settings_.scope != nullptr) {
      if (const auto admitted = self->settings_.scope->admit(uri)) {
        if (std::string why = launchOpener(self->settings_.opener, *admitted); !why.empty()) {
          std::cerr << "[DesktopHost] " << why << "\n";
        }
        return TRUE;
      }
    }
    std::cerr << "[DesktopHost] print window navigation refused: " << uri << "\n";
    return TRUE;
  }

  PrintWindowSettings settings_;
  WebKitWebView* view_ = nullptr;
  GtkWidget* window_ = nullptr;
};

}  // namespace

GtkWidget* openPrintWindow(WebKitWebView* parent, const PrintWindowSettings& settings) {
  auto* window = new PrintWindow(parent, settings);
  return window->view();
}

void closePrintWindows() {
  // A print dialog runs its own loop, inside which this may be called (the program told to stop), and
  // the page's process waits for it: it is cancelled first, and the windows go once WebKit has left
  // that loop, so nothing it still holds is destroyed under it.
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* l = toplevels; l != nullptr; l = l->next) {
    GtkWindow* w = GTK_WINDOW(l->data);
    GtkWindow* parent = gtk_window_get_transient_for(w);
    if (GTK_IS_DIALOG(w) && parent != nullptr && openWindows().count(GTK_WIDGET(parent)) > 0) {
      gtk_dialog_response(GTK_DIALOG(w), GTK_RESPONSE_CANCEL);
    }
  }
  g_list_free(toplevels);
  g_idle_add(
      [](gpointer) -> gboolean {
        const std::set<GtkWidget*> windows = openWindows();
        for (GtkWidget* w : windows) gtk_widget_destroy(w);
        return G_SOURCE_REMOVE;
      },
      nullptr);
}

}  // namespace lk::host
