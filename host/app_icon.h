// The program's icon, drawn at start-up: no image files ship with the program, and without a default
// icon GTK shows a broken-image sign in the about dialog and the task switcher.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace lk::host {

// A square icon of `size` pixels: the brand colour with the first character of the product name.
// The caller owns the result.
GdkPixbuf* drawAppIcon(int size);

}  // namespace lk::host
