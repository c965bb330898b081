/*
 * Finds which display adapters, modes, depth formats and sample counts the graphics driver
 * accepts, and keeps one current choice among them. `enumerate` makes the driver and fills the
 * adapter records. After that `selectMode` changes the choice, `fillModeLists` turns the current
 * record into list items, and `refresh` copies the chosen mode into `selected`. They share
 * `adapters`, `adapterCount` and `currentAdapter`, so the later calls have nothing to work on
 * until an enumeration has kept an adapter. A failed enumeration drops the driver and shows its
 * error text in a message box.
 */
#include "render/device_enumeration.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/message_box.hpp"

namespace render {

std::uint32_t bitCountOf(gfx::Format format) {
    return format == gfx::Format::A8R8G8B8 || format == gfx::Format::X8R8G8B8 ? 32 : 16;
}

std::string enumerationErrorText(std::uint32_t code, std::string_view reason) {
    switch (code) {
        case kErrNoDirect3D:
            // Only the beginning of `reason` decides here: a reason starting with "no display"
            // gets the hint about the display variables, and any other one, even an empty one, is
            // reported as a context problem.
            if (reason.starts_with("no display")) {
                return "Could not open a display (" + std::string(reason) +
                       ").\n"
                       "The saver needs an X11 or Wayland display:\n"
                       "check that DISPLAY or WAYLAND_DISPLAY names one.";
            }
            return "Could not create an OpenGL 3.3 context" +
                   (reason.empty() ? std::string(".") : "\n(" + std::string(reason) + ").") +
                   "\nCheck that the Mesa or vendor OpenGL driver\nis installed on your system.";
        case kErrNoCompatibleDevice:
            return std::string(kNoCompatibleDeviceText);
        default:
            return "Generic application error.";
    }
}

// Gives back the code it was handed, so `enumerate` can report and return in one statement. The
// text is built from `driverFailure`, which therefore has to be cleared before the factory runs
// and not after it.
std::uint32_t DeviceEnumeration::report(std::uint32_t code) {
    const std::string text = enumerationErrorText(code, driverFailure);
    write(text);
    platform::showMessageBox(text, "Error!", platform::MessageBoxIcon::Error, nullptr);
    return code;
}

std::uint32_t DeviceEnumeration::enumerate(const DriverFactory& factory) {
    adapterCount = 0;
    direct3d.reset();
    driverFailure.clear();
    // An empty factory is tested first because calling an empty std::function throws. A factory
    // that reports success but leaves the pointer null counts as a failure too.
    if (!factory || gfx::failed(factory(direct3d)) || !direct3d) {
        direct3d.reset();
        return report(kErrNoDirect3D);
    }
    // The first byte is the code-page-1251 capital letter the original line begins with.
    write("\xD1reate D3D complete");

    const std::uint32_t ordinals = direct3d->getAdapterCount();
    // `ordinal` counts the driver's adapters and `adapterCount` the kept ones. They drift apart
    // once an adapter is skipped: if ordinal 0 has no usable mode, ordinal 1 is stored in
    // adapters[0].
    for (std::uint32_t ordinal = 0; ordinal < ordinals && adapterCount < kMaxAdapters; ++ordinal) {
        AdapterInfo& info = adapters[adapterCount];
        // The slot may still hold a skipped adapter's results or those of an earlier run; the mode
        // count and the flags below only ever grow, so they must start from zero.
        info = AdapterInfo{};

        std::vector<DisplayModeEntry> kept;
        std::vector<gfx::Format> formats;
        const std::uint32_t modeTotal = direct3d->getAdapterModeCount(ordinal);
        for (std::uint32_t m = 0; m < modeTotal; ++m) {
            gfx::DisplayMode mode;
            if (gfx::failed(direct3d->enumAdapterModes(ordinal, m, mode)) || mode.width < kMinModeWidth ||
                mode.height < kMinModeHeight) {
                continue;
            }
            // Modes that differ in something other than width, height and format count as one.
            const bool known = std::any_of(kept.begin(), kept.end(), [&](const DisplayModeEntry& e) {
                return e.width == mode.width && e.height == mode.height && e.format == mode.format;
            });
            // Modes past the lists' capacity are left out.
            if (!known && kept.size() < kMaxDistinctModes) {
                kept.push_back(DisplayModeEntry{mode.width, mode.height, mode.format});
            }
            if (std::find(formats.begin(), formats.end(), mode.format) == formats.end() &&
                formats.size() < kMaxDistinctFormats) {
                formats.push_back(mode.format);
            }
        }
        // Sorts by width, then height: 800 x 600, 640 x 480, 800 x 480 becomes 640 x 480, 800 x
        // 480, 800 x 600. Being stable, it leaves modes of equal size but different format in the
        // driver's order, which decides the one `selectMode` meets first.
        std::stable_sort(kept.begin(), kept.end(), [](const DisplayModeEntry& a, const DisplayModeEntry& b) {
            return a.width != b.width ? a.width < b.width : a.height < b.height;
        });

        direct3d->getDeviceCaps(ordinal, gfx::DeviceType::Hal, info.caps);
        std::vector<gfx::Format> usable;
        for (gfx::Format f : formats) {
            if (gfx::failed(direct3d->checkDeviceType(ordinal, gfx::DeviceType::Hal, f, f, false))) {
                continue;
            }
            usable.push_back(f);
            // A depth format has to pass twice: it must be available as a depth surface, and it
            // must work together with colour format `f`.
            auto depthOk = [&](gfx::Format depth) {
                return gfx::succeeded(direct3d->checkDeviceFormat(ordinal, gfx::DeviceType::Hal, f,
                                                                  gfx::Usage::DepthStencil,
                                                                  gfx::ResourceType::Surface, depth)) &&
                       gfx::succeeded(
                           direct3d->checkDepthStencilMatch(ordinal, gfx::DeviceType::Hal, f, f, depth));
            };
            // These flags and the sample flags gather over all usable formats of the adapter: one
            // format that passes sets them, and a later one that fails does not clear them.
            if (depthOk(gfx::Format::D24X8)) {
                info.depth24Ok = true;
            }
            if (depthOk(gfx::Format::D32)) {
                info.depth32Ok = true;
            }
            for (std::size_t i = 0; i < kSampleTable.size(); ++i) {
                if (gfx::succeeded(direct3d->checkDeviceMultiSampleType(ordinal, gfx::DeviceType::Hal, f,
                                                                        false, kSampleTable[i]))) {
                    info.multiSampleOk[i] = true;
                }
            }
        }
        // Copies in sorted order and drops modes whose format the device refused. `kept` has at
        // most 100 entries, so the limit of 150 cuts nothing off.
        for (const DisplayModeEntry& e : kept) {
            if (std::find(usable.begin(), usable.end(), e.format) != usable.end() &&
                info.modeCount < kMaxModes) {
                info.modes[info.modeCount++] = e;
            }
        }
        // Without a usable mode the count stays put and the next ordinal reuses this slot, so
        // every counted record has at least one mode.
        if (info.modeCount > 0) {
            ++adapterCount;
        }
    }

    if (adapterCount == 0) {
        write("Cant Enumerate Device List");
        direct3d.reset();
        return report(kErrNoCompatibleDevice);
    }
    currentAdapter = 0;
    AdapterInfo& first = adapters[0];
    first.currentMode = 0;
    first.multiSample = 0;
    // Prefers D32, then D24X8, and takes D16 when neither was accepted.
    first.depthFormat = first.depth32Ok   ? gfx::Format::D32
                        : first.depth24Ok ? gfx::Format::D24X8
                                          : gfx::Format::D16;
    refresh();
    write("Enumerate Device List complete");
    return 0;
}

AdapterInfo* DeviceEnumeration::current() {
    // With no adapters the comparison fails even for index 0, so callers get null and not an
    // unfilled record.
    return currentAdapter < adapterCount ? &adapters[currentAdapter] : nullptr;
}

void DeviceEnumeration::refresh() {
    const AdapterInfo* a = current();
    if (a == nullptr || a->modeCount == 0) {
        selected = SelectedMode{};
        return;
    }
    // Zero modes returned above, so `modeCount - 1` cannot wrap, and an index past the end falls
    // back to the last mode.
    const DisplayModeEntry& m = a->modes[std::min(a->currentMode, a->modeCount - 1)];
    selected = SelectedMode{m.width, m.height, m.format, a->multiSample};
}

void DeviceEnumeration::selectMode(std::uint32_t width, std::uint32_t height, std::uint32_t bitCount,
                                   std::uint32_t samples) {
    AdapterInfo* a = current();
    if (a == nullptr) {
        return;
    }
    // Sample count and mode are settled separately: a count the adapter does not accept leaves the
    // old one in place, while the mode below can still change.
    for (std::size_t i = 0; i < kSampleTable.size(); ++i) {
        if (kSampleTable[i] == samples) {
            if (a->multiSampleOk[i]) {
                a->multiSample = samples;
            }
            break;
        }
    }
    // The first match wins. A request for 800, 600, 32 fits either 32-bit format, whichever comes
    // earlier; without a match the current mode stays.
    for (std::uint32_t i = 0; i < a->modeCount; ++i) {
        const DisplayModeEntry& m = a->modes[i];
        if (m.width == width && m.height == height && bitCountOf(m.format) == bitCount) {
            a->currentMode = i;
            break;
        }
    }
    refresh();
}

ModeLists DeviceEnumeration::fillModeLists(const std::function<std::string(std::string_view)>& lookupText) {
    ModeLists lists;
    AdapterInfo* a = current();
    if (a == nullptr) {
        return lists;
    }
    // Position in the list shown, not in `kSampleTable`. If only 0, 2 and 4 are accepted, they
    // become items 0, 1 and 2, and a current count of 4 selects item 2 although its table index is
    // 3.
    int added = 0;
    for (std::size_t i = 0; i < kSampleTable.size(); ++i) {
        if (!a->multiSampleOk[i]) {
            continue;
        }
        std::string text;
        if (kSampleTable[i] == 0) {
            text = lookupText ? lookupText("none") : "";
        } else {
            char buffer[64];
            // The temporary string behind `c_str()` lives until the call ends; text longer than
            // the buffer is cut at 63 characters.
            std::snprintf(buffer, sizeof buffer, "%i %s", static_cast<int>(kSampleTable[i]),
                          lookupText ? lookupText("samples").c_str() : "");
            text = buffer;
        }
        if (kSampleTable[i] == a->multiSample) {
            lists.selectedSample = added;
        }
        lists.samples.push_back(ComboItem{std::move(text), added++});
    }
    for (std::uint32_t i = 0; i < a->modeCount; ++i) {
        const DisplayModeEntry& m = a->modes[i];
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%ld x %ld %s", static_cast<long>(m.width),
                      static_cast<long>(m.height), bitCountOf(m.format) == 32 ? "32 bits" : "16 bits");
        // The item's data is the index into `modes`, the same numbering `currentMode` uses.
        lists.modes.push_back(ComboItem{buffer, static_cast<int>(i)});
    }
    lists.selectedMode = a->modeCount > 0 ? static_cast<int>(a->currentMode) : -1;
    refresh();
    return lists;
}

}  // namespace render
