#pragma once

#include <gtk/gtk.h>

#include <cstdint>

namespace ui {

// The bitmap resource `id` as a pixbuf the caller owns, or null when it is missing or unreadable.
GdkPixbuf* pixbufFromBitmapResource(std::uint32_t id);

// An image widget showing the bitmap resource `id`; an empty one when there is none, so the
// layout stays the same.
GtkWidget* pictureFromBitmapResource(std::uint32_t id);

}  // namespace ui
