// Drawing the program's icon with cairo and pango.
#include "host/app_icon.h"

#include <gtk/gtk.h>
#include <pango/pangocairo.h>

namespace lk::host {

GdkPixbuf* drawAppIcon(int size) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  // The corner radius is a fifth of the side; for size 64 it is 12.8 pixels.
  const double r = size * 0.2;
  const double s = size;
  // Four quarter arcs, clockwise from the top-right corner, joined and closed, outline a square
  // with rounded corners.
  cairo_new_sub_path(cr);
  cairo_arc(cr, s - r, r, r, -G_PI / 2, 0);
  cairo_arc(cr, s - r, s - r, r, 0, G_PI / 2);
  cairo_arc(cr, r, s - r, r, G_PI / 2, G_PI);
  cairo_arc(cr, r, r, r, G_PI, 3 * G_PI / 2);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0x8a / 255.0, 0x5a / 255.0, 0x2b / 255.0);
  cairo_fill(cr);

  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Serif Bold");
  // The size is absolute, in Pango units, so the character is 60% of the icon's side whatever the
  // screen's resolution.
  pango_font_description_set_absolute_size(font, size * 0.6 * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, "砚", -1);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  // Centres the laid-out text by its measured pixel size; a 40-pixel-wide glyph on a 64-pixel icon
  // starts at x 12.
  cairo_move_to(cr, (s - w) / 2.0, (s - h) / 2.0);
  cairo_set_source_rgb(cr, 0xF8 / 255.0, 0xF3 / 255.0, 0xEC / 255.0);
  pango_cairo_show_layout(cr, layout);
  pango_font_description_free(font);
  g_object_unref(layout);
  cairo_destroy(cr);

  // The pixbuf copies the surface's pixels, so the surface can be destroyed right after.
  GdkPixbuf* icon = gdk_pixbuf_get_from_surface(surface, 0, 0, size, size);
  cairo_surface_destroy(surface);
  return icon;
}

}  // namespace lk::host
