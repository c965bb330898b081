#!/usr/bin/env python3
"""Small X11 jobs the end-to-end tests need and xdotool cannot do: ask a window to close the way a
window manager does (WM_DELETE_WINDOW), make plain windows to hand to the saver as a preview
parent or to take the focus away, and read back pixels and geometry."""

import sys
import time

from Xlib import X, Xatom, display, error, protocol


def connect(name=None):
    return display.Display(name)


def send_delete_window(window_id):
    d = connect()
    window = d.create_resource_object("window", window_id)
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(
        window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    d.sync()
    d.close()


class PlainWindow:
    """A mapped top-level window of our own on its own connection."""

    def __init__(self, x, y, width, height, name="e2e helper", background=None):
        self.display = connect()
        screen = self.display.screen()
        self.window = screen.root.create_window(
            x, y, width, height, 0, screen.root_depth, X.InputOutput, X.CopyFromParent,
            background_pixel=screen.white_pixel if background is None else background,
            event_mask=X.StructureNotifyMask)
        self.window.set_wm_name(name)
        self.window.map()
        self.display.sync()
        self.id = self.window.id

    def focus(self):
        self.window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.display.sync()

    def children(self):
        return [c.id for c in self.window.query_tree().children]

    def destroy(self):
        try:
            self.window.destroy()
            self.display.sync()
        except error.XError:
            pass
        self.display.close()


def focus_window(window_id):
    d = connect()
    d.create_resource_object("window", window_id).set_input_focus(X.RevertToParent, X.CurrentTime)
    d.sync()
    d.close()


def geometry(window_id):
    """(x, y, width, height) of the window in root coordinates, and whether it is viewable."""
    d = connect()
    w = d.create_resource_object("window", window_id)
    g = w.get_geometry()
    origin = w.translate_coords(d.screen().root, 0, 0)
    viewable = w.get_attributes().map_state == X.IsViewable
    d.close()
    return (-origin.x, -origin.y, g.width, g.height, viewable)


def pixels(window_id, points):
    """0xRRGGBB at each (x, y) of the window, read back from the server."""
    d = connect()
    w = d.create_resource_object("window", window_id)
    out = []
    for x, y in points:
        image = w.get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF)
        data = image.data
        if isinstance(data, str):
            data = data.encode("latin-1")
        # Depth 24 on a little-endian server: B, G, R, unused.
        out.append(data[2] << 16 | data[1] << 8 | data[0])
    d.close()
    return out


def window_name(d, w):
    """WM_NAME of any text type (SDL's message boxes set it as UTF8_STRING)."""
    prop = w.get_full_property(Xatom.WM_NAME, X.AnyPropertyType)
    if prop is None:
        return None
    value = prop.value
    return value.decode("utf-8", "replace") if isinstance(value, bytes) else value


def named_windows(name, display_name=None):
    """Every window on the display, at any depth, whose WM_NAME is `name`."""
    d = connect(display_name)
    found = []
    stack = [d.screen().root]
    while stack:
        w = stack.pop()
        try:
            if window_name(d, w) == name:
                found.append(w.id)
            stack.extend(w.query_tree().children)
        except error.XError:
            pass  # gone while we looked
    d.close()
    return found


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "delete":
        send_delete_window(int(sys.argv[2], 0))
    else:
        sys.exit("usage: x11_helper.py delete WINDOW")
