// The layer surface against compositors that cannot give one: none at all, a socket that hangs up,
// and a real Wayland server (libwayland-server, in a thread) that offers no layer shell.
#include "platform/wayland/layer_surface.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-server.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

namespace {

// Points the Wayland client variables at a fresh folder, so that a client looks for its socket at
// "wayland-test" in there. Each test decides what, if anything, listens behind that name before it
// calls open().
class LayerSurfaceOpen : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/gravemoor-layer-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
        setenv("WAYLAND_DISPLAY", "wayland-test", 1);
        // libwayland takes an already connected descriptor from WAYLAND_SOCKET before it looks at
        // WAYLAND_DISPLAY; left set, it would lead past the test's folder.
        unsetenv("WAYLAND_SOCKET");
    }
    void TearDown() override {
        unsetenv("WAYLAND_DISPLAY");
        std::filesystem::remove_all(folder_);
    }

    // Expects the opening to fail and hands back the reason. A fatal ASSERT cannot stand here,
    // since it returns without a value.
    std::string open() {
        std::string error;
        EXPECT_EQ(platform::LayerSurface::open(platform::LayerSurfaceOptions{}, error), nullptr);
        return error;
    }

    std::string folder_;
};

TEST_F(LayerSurfaceOpen, NoCompositorIsSaidSo) {
    EXPECT_EQ(open(), "no Wayland compositor could be reached (is WAYLAND_DISPLAY set?)");
}

TEST_F(LayerSurfaceOpen, AConnectionThatEndsAtOnceIsSaidSo) {
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = folder_ + "/wayland-test";
    // One byte less than the field is copied, and the address began zeroed, so the path stays
    // terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // Listening starts before the thread does: a client that connects before accept() runs waits
    // in the queue and is not refused.
    ASSERT_EQ(listen(listener, 1), 0);
    std::thread hangUp([listener] {
        const int client = accept(listener, nullptr, nullptr);
        if (client >= 0) {
            close(client);
        }
    });
    EXPECT_EQ(open(), "the Wayland connection ended while its globals were read");
    hangUp.join();
    close(listener);
}

// A compositor of the plainest kind: surfaces and nothing else.
void bindCompositor(wl_client* client, void*, uint32_t version, uint32_t id) {
    wl_resource_create(client, &wl_compositor_interface, static_cast<int>(version), id);
}

TEST_F(LayerSurfaceOpen, ACompositorWithoutTheLayerShellIsNamed) {
    wl_display* server = wl_display_create();
    ASSERT_NE(server, nullptr);
    ASSERT_EQ(wl_display_add_socket(server, "wayland-test"), 0);
    wl_global_create(server, &wl_compositor_interface, 4, nullptr, bindCompositor);
    std::atomic<bool> done{false};
    // From here to the join only this thread touches the server. The 20 ms limit on each dispatch
    // lets it notice `done` even when no client sends anything.
    std::thread loop([server, &done] {
        wl_event_loop* events = wl_display_get_event_loop(server);
        while (!done) {
            wl_event_loop_dispatch(events, 20);
            // Replies are only queued until they are flushed; without this the client would go on
            // waiting for the list of globals.
            wl_display_flush_clients(server);
        }
    });
    EXPECT_EQ(open(), "the compositor offers no layer shell (zwlr_layer_shell_v1)");
    done = true;
    loop.join();
    wl_display_destroy(server);
}

}  // namespace
