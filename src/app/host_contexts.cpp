/*
 * Finds out with dynamic_cast whether the host is a Wayland layer surface or a foreign X window
 * and fills in the driver options to suit; for another kind of host they stay as they were. No
 * context is made here: windowContext stores a function that makes it when called. The stored
 * functions hold plain pointers to the host window, so it must outlive the options and whatever
 * still calls them.
 */
#include "app/host_contexts.hpp"

#include "platform/foreign_window.hpp"
#include "platform/wayland/layer_surface.hpp"

namespace app {

void drawIntoHostSurface(platform::HostWindow& host, gfx::gl::GlDriverOptions& options) {
    if (auto* layer = dynamic_cast<platform::LayerSurface*>(&host)) {
        options.hostSurfaceOnly = true;
        options.width = static_cast<std::uint32_t>(layer->width());
        options.height = static_cast<std::uint32_t>(layer->height());
        options.windowContext = [layer](std::string& error) {
            gfx::gl::WaylandTarget target;
            target.display = layer->display();
            target.surface = layer->surface();
            // The size is handed over as a function, so each call reads the layer's current size
            // and not the one copied into the options above.
            target.size = [layer](int& width, int& height) {
                width = layer->width();
                height = layer->height();
            };
            target.sizeApplied = [layer] { layer->sizeApplied(); };
            return gfx::gl::createWaylandWindowContext(target, error);
        };
        return;
    }
    if (auto* window = dynamic_cast<platform::ForeignWindow*>(&host)) {
        // The host's window is the only one drawn into: the adapter is asked on its own context,
        // which the device then keeps, rather than on a hidden window of SDL's own.
        options.hostSurfaceOnly = true;
        options.hostSurfaceTrueColour = true;
        // A window without a size yet leaves the width and height already in the options.
        if (window->width() > 0 && window->height() > 0) {
            options.width = static_cast<std::uint32_t>(window->width());
            options.height = static_cast<std::uint32_t>(window->height());
        }
        options.windowContext = [window](std::string& error) {
            gfx::gl::ForeignTarget foreign;
            foreign.display = window->display();
            foreign.window = window->window();
            foreign.visualId = window->visualId();
            foreign.size = [window](int& width, int& height) {
                width = window->width();
                height = window->height();
            };
            return gfx::gl::createForeignWindowContext(foreign, error);
        };
    }
}

}  // namespace app
