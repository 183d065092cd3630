// The application menu table.
#include "host/menu_model.h"

namespace lk::host {
namespace {

// Entries made here are always sensitive; the accelerator defaults to none.
MenuEntry item(MenuAction a, std::string label, std::string accel = "") {
  return MenuEntry{a, std::move(label), true, std::move(accel)};
}

// A default MenuEntry has the Separator action and an empty label, which buildItem turns into a
// separator widget.
MenuEntry separator() { return MenuEntry{}; }

}  // namespace

// The table is a function-local static, built on the first call under C++'s thread-safe static
// initialisation. The returned reference stays valid for the rest of the program, so callers such
// as buildMenuBar may keep pointers into it.
const std::vector<Submenu>& applicationMenu() {
  // There is no dock to bring a hidden window back, so "hide" iconifies, and the two items about other
  // applications are shown for familiarity but cannot be chosen.
  static const std::vector<Submenu> menu = {
      {"砚屿",
       {item(MenuAction::About, "关于砚屿"), separator(), item(MenuAction::HideApp, "隐藏砚屿"),
        MenuEntry{MenuAction::HideOthers, "隐藏其他应用", false, ""},
        MenuEntry{MenuAction::ShowAll, "显示全部", false, ""}, separator(), item(MenuAction::Quit, "退出砚屿")}},
      {"编辑",
       {item(MenuAction::Undo, "撤销", "<Primary>z"), item(MenuAction::Redo, "重做", "<Primary><Shift>z"), separator(),
        item(MenuAction::Cut, "剪切", "<Primary>x"), item(MenuAction::Copy, "复制", "<Primary>c"),
        item(MenuAction::Paste, "粘贴", "<Primary>v"), item(MenuAction::SelectAll, "全选", "<Primary>a")}},
      {"窗口",
       {item(MenuAction::Minimise, "最小化"), item(MenuAction::Zoom, "缩放"),
        item(MenuAction::ToggleFullScreen, "切换全屏"), separator(), item(MenuAction::CloseWindow, "关闭窗口")}},
  };
  return menu;
}

// Each enumerator has its own case and there is no default, so a compiler can warn when a new
// action is left out here.
std::string_view actionName(MenuAction action) {
  switch (action) {
    case MenuAction::Separator: return "separator";
    case MenuAction::About: return "about";
    case MenuAction::HideApp: return "hide-app";
    case MenuAction::HideOthers: return "hide-others";
    case MenuAction::ShowAll: return "show-all";
    case MenuAction::Quit: return "quit";
    case MenuAction::Undo: return "undo";
    case MenuAction::Redo: return "redo";
    case MenuAction::Cut: return "cut";
    case MenuAction::Copy: return "copy";
    case MenuAction::Paste: return "paste";
    case MenuAction::SelectAll: return "select-all";
    case MenuAction::Minimise: return "minimise";
    case MenuAction::Zoom: return "zoom";
    case MenuAction::ToggleFullScreen: return "toggle-full-screen";
    case MenuAction::CloseWindow: return "close-window";
  }
  // Reached only for a value outside the declared enumerators, since every one of them returns
  // above.
  return "unknown";
}

}  // namespace lk::host
