// The native menu as data: three submenus of fixed items, each bound to one action. The GTK menu bar
// and the --dump-menu output are both made from this one table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lk::host {

enum class MenuAction {
  Separator,
  About,
  HideApp,
  HideOthers,
  ShowAll,
  Quit,
  Undo,
  Redo,
  Cut,
  Copy,
  Paste,
  SelectAll,
  Minimise,
  Zoom,
  ToggleFullScreen,
  CloseWindow,
};

struct MenuEntry {
  MenuAction action = MenuAction::Separator;
  std::string label;        // empty for a separator
  bool sensitive = true;    // false for items that have no meaning on this platform
  std::string accelerator;  // shown beside the label only; the web view handles these keys itself
};

struct Submenu {
  std::string title;
  std::vector<MenuEntry> entries;
};

// The application menu, built once; never changed while the program runs.
const std::vector<Submenu>& applicationMenu();

// A stable lower-case name for the action ("about", "toggle-full-screen").
std::string_view actionName(MenuAction action);

}  // namespace lk::host
