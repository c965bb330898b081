/*
 * Looks up a bitmap resource, decodes it to packed pixels and copies them into an RGB pixbuf,
 * which an image widget can then wrap.
 */
#include "ui/gtk_picture.hpp"

#include "media/resources.hpp"
#include "platform/bitmap_image.hpp"

namespace ui {

GdkPixbuf* pixbufFromBitmapResource(std::uint32_t id) {
    media::ResourceView view;
    platform::Image image;
    if (!media::findResource("BITMAP", id, view) || !platform::decodeBitmap(view.data, view.size, image)) {
        return nullptr;
    }
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, image.width, image.height);
    if (pixbuf == nullptr) {
        return nullptr;
    }
    // Rows may be padded, so each one starts at y * stride: 5 pixels fill 15 bytes but can occupy
    // 16.
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    guchar* rows = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < image.height; ++y) {
        guchar* out = rows + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < image.width; ++x) {
            // The top byte is dropped, as the pixbuf has no alpha: 0x00FF8040 is written as FF,
            // 80, 40.
            const std::uint32_t argb =
                image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                             static_cast<std::size_t>(x)];
            *out++ = static_cast<guchar>(argb >> 16);
            *out++ = static_cast<guchar>(argb >> 8);
            *out++ = static_cast<guchar>(argb);
        }
    }
    return pixbuf;
}

GtkWidget* pictureFromBitmapResource(std::uint32_t id) {
    GdkPixbuf* pixbuf = pixbufFromBitmapResource(id);
    if (pixbuf == nullptr) {
        return gtk_image_new();
    }
    GtkWidget* image = gtk_image_new_from_pixbuf(pixbuf);
    // The widget holds its own reference; keeping ours would leak the pixbuf.
    g_object_unref(pixbuf);
    return image;
}

}  // namespace ui
