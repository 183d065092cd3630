// The GTK menu bar built from the menu table.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <vector>

#include "host/menu_model.h"

namespace lk::host {

using MenuHandler = std::function<void(MenuAction)>;

// Builds the menu bar; choosing an item calls `handler` with its action. The handler must outlive
// the widgets.
GtkWidget* buildMenuBar(const std::vector<Submenu>& menu, const MenuHandler& handler);

}  // namespace lk::host
