#!/usr/bin/env python3
"""Checks that every include of src/ points down the layers, or stays in its own folder.

The layers, lowest first. A file in a folder may include its own folder and any folder of a lower
layer; folders of one layer (math and world, image and audio) do not include each other. The
generators under assets/ read only the world and the shared file layouts. Prints every include that
breaks the order and fails when there is one.
"""
import pathlib
import re
import sys

LAYERS = [
    ["platform"],
    ["platform/image", "platform/audio"],
    ["platform/gfx"],
    ["platform/gfx/recording", "platform/gfx/gl"],
    ["math", "world"],
    ["media"],
    ["render"],
    ["model"],
    ["sound"],
    ["effects"],
    ["scene"],
    ["ui"],
    ["app"],
]
RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
# What the generators share with the saver besides the world's layout.
SHARED = {
    "platform/byte_io.hpp",
    "platform/ascii.hpp",
    "model/emd_format.hpp",
    "model/esa_format.hpp",
    "media/archive_format.hpp",
    "scene/evd_format.hpp",
    "scene/emp_format.hpp",
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_of(path):
    """The deepest folder of LAYERS that holds `path` (relative to src/), or None."""
    parts = pathlib.PurePosixPath(path).parts[:-1]
    for n in range(len(parts), 0, -1):
        candidate = "/".join(parts[:n])
        if candidate in RANK:
            return candidate
    return None


def src_faults(src):
    faults = []
    for file in sorted(src.rglob("*.[ch]pp")):
        own = folder_of(file.relative_to(src).as_posix())
        if own is None:
            faults.append(f"{file}: its folder is in no layer")
            continue
        for target in INCLUDE.findall(file.read_text(encoding="utf-8")):
            if target.startswith("."):
                continue  # a header next to the file
            other = folder_of(target)
            if other is None:
                if (src / target).exists():
                    faults.append(f"{file}: includes {target} of a folder in no layer")
                continue
            if other != own and RANK[other] >= RANK[own]:
                faults.append(f"{file}: {own} includes {target} of {other}, which is not below it")
    return faults


def asset_faults(root, src):
    faults = []
    for file in sorted((root / "assets").rglob("*.[ch]pp")):
        for target in INCLUDE.findall(file.read_text(encoding="utf-8")):
            if (src / target).exists() and not target.startswith("world/") and target not in SHARED:
                faults.append(f"{file}: a generator includes {target} of the saver")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[2])
    src = root / "src"
    faults = src_faults(src) + asset_faults(root, src)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("every include points down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
