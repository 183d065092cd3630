// Menu widgets from the menu table.
#include "host/menu_bar.h"

namespace lk::host {
namespace {

// One Binding is made per item and is deleted by freeBinding when that signal connection goes. It
// holds the handler by address, which is why the handler must outlive the widgets.
struct Binding {
  const MenuHandler* handler;
  MenuAction action;
};

void onActivate(GtkMenuItem*, gpointer data) {
  // The action was fixed when the item was built, so the handler learns which entry was chosen
  // without looking at the widget.
  const auto* b = static_cast<const Binding*>(data);
  (*b->handler)(b->action);
}

void freeBinding(gpointer data, GClosure*) { delete static_cast<Binding*>(data); }

GtkWidget* buildItem(const MenuEntry& e, const MenuHandler& handler) {
  // A separator gets no label and no "activate" connection, so the Separator action is never sent
  // to the handler.
  if (e.action == MenuAction::Separator) return gtk_separator_menu_item_new();
  GtkWidget* item = gtk_menu_item_new_with_label(e.label.c_str());
  gtk_widget_set_sensitive(item, e.sensitive ? TRUE : FALSE);
  if (!e.accelerator.empty()) {
    // Display only: binding the keys here would take them away from the page, which handles them.
    guint key = 0;
    GdkModifierType mods{};
    gtk_accelerator_parse(e.accelerator.c_str(), &key, &mods);
    // A label-made menu item's child is a GtkAccelLabel, which is why this cast holds.
    gtk_accel_label_set_accel(GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(item))), key, mods);
  }
  g_signal_connect_data(item, "activate", G_CALLBACK(onActivate), new Binding{&handler, e.action}, freeBinding,
                        GConnectFlags{});
  return item;
}

}  // namespace

// Each submenu becomes one top-level item holding a menu of its entries, appended in table order.
GtkWidget* buildMenuBar(const std::vector<Submenu>& menu, const MenuHandler& handler) {
  GtkWidget* bar = gtk_menu_bar_new();
  for (const Submenu& s : menu) {
    GtkWidget* top = gtk_menu_item_new_with_label(s.title.c_str());
    GtkWidget* sub = gtk_menu_new();
    for (const MenuEntry& e : s.entries) gtk_menu_shell_append(GTK_MENU_SHELL(sub), buildItem(e, handler));
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), sub);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
  }
  return bar;
}

}  // namespace lk::host
