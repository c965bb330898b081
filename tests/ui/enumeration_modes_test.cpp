/*
 * Runs the dialog model over the mode source that sits on the device enumeration, with a fake host
 * as the settings store. Opening matches the stored mode against the adapter's list, a choice in
 * the dialog goes straight into the adapter's record, and OK hands the result to the host. The
 * second case gives the source no adapter and expects the settings to pass through unchanged.
 */
#include "ui/enumeration_modes.hpp"

#include <gtest/gtest.h>

#include "dialog_fakes.hpp"
#include "ui/config_dialog_model.hpp"
#include "ui/control_ids.hpp"

namespace {

namespace id = ui::control_id;

// An enumeration with one adapter, filled the way enumerate leaves it.
struct EnumeratedDisplay {
    render::DeviceEnumeration enumeration;
    // The modes run from smallest to largest, which makes row 0 the fallback of 640 x 480 at 16
    // bits. The largest size exists in 32 bits only, hence five rows. refresh() comes last, when
    // the adapter's record and the count are complete.
    EnumeratedDisplay() {
        render::AdapterInfo& a = enumeration.adapters[0];
        const render::DisplayModeEntry modes[] = {{640, 480, gfx::Format::R5G6B5},
                                                  {640, 480, gfx::Format::X8R8G8B8},
                                                  {800, 600, gfx::Format::R5G6B5},
                                                  {800, 600, gfx::Format::X8R8G8B8},
                                                  {1280, 1024, gfx::Format::X8R8G8B8}};
        for (const render::DisplayModeEntry& m : modes) {
            a.modes[a.modeCount++] = m;
        }
        // Past index 0, which means none, the index is one less than the sample count.
        a.multiSampleOk[0] = true;   // none
        a.multiSampleOk[3] = true;   // 4 samples
        a.multiSampleOk[7] = true;   // 8 samples
        a.multiSampleOk[15] = true;  // 16 samples
        enumeration.adapterCount = 1;
        enumeration.refresh();
    }
};

TEST(EnumerationModes, DialogOverTheDeviceEnumeration) {
    EnumeratedDisplay display;
    ui::EnumerationModes modes(display.enumeration, ui_test::shippedTexts());
    ui_test::FakeHost host;
    ui::DialogSettings stored = host.defaults;
    stored.width = 1024;  // a mode the display has not got
    stored.height = 768;
    stored.bitCount = 32;
    // Offered by the adapter, unlike the mode, so the test shows that losing one does not reset
    // the other.
    stored.fsaa = 8;
    host.stored = stored;
    ui::ConfigDialogModel model(host, modes, ui_test::shippedTexts());
    model.open();

    // The first (smallest) mode stands in for the missing one; the offered 8 samples stay.
    EXPECT_EQ(model.settings().width, 640);
    EXPECT_EQ(model.settings().height, 480);
    EXPECT_EQ(model.settings().bitCount, 16);
    EXPECT_EQ(model.settings().fsaa, 8);
    const ui::ControlState& list = model.controls().at(id::kVideoModeList);
    ASSERT_EQ(list.items.size(), 5u);
    EXPECT_EQ(list.items[3].text, "800 x 600 32 bits");
    EXPECT_EQ(list.selected, 0);
    const ui::ControlState& aa = model.controls().at(id::kAntialiasingList);
    ASSERT_EQ(aa.items.size(), 4u);
    EXPECT_EQ(aa.items[0].text, "Kein");
    EXPECT_EQ(aa.items[3].text, "16 Proben");
    // The rows are none, 4, 8 and 16 samples, so the stored 8 is row 2.
    EXPECT_EQ(aa.selected, 2);

    // Row 4 is 1280 x 1024 at 32 bits and row 1 is 4 samples. The adapter is checked before OK is
    // clicked, because the choice must reach it at once.
    model.choose(id::kVideoModeList, 4);
    model.choose(id::kAntialiasingList, 1);
    EXPECT_EQ(display.enumeration.adapters[0].currentMode, 4u);
    EXPECT_EQ(display.enumeration.adapters[0].multiSample, 4u);
    model.click(id::kOk);
    ASSERT_TRUE(host.stored);
    EXPECT_EQ(host.stored->width, 1280);
    EXPECT_EQ(host.stored->height, 1024);
    EXPECT_EQ(host.stored->bitCount, 32);
    EXPECT_EQ(host.stored->fsaa, 4);
}

TEST(EnumerationModes, WithoutARecordTheSettingsKeepTheirMode) {
    render::DeviceEnumeration none;
    ui::EnumerationModes modes(none, ui_test::shippedTexts());
    ui_test::FakeHost host;
    ui::ConfigDialogModel model(host, modes, ui_test::shippedTexts());
    model.open();
    EXPECT_EQ(model.settings(), host.defaults);
    EXPECT_TRUE(model.controls().at(id::kVideoModeList).items.empty());
    // The choice has no adapter to land in; it must neither fail nor alter what OK stores.
    model.choose(id::kAntialiasingList, 0);
    model.click(id::kOk);
    // Comparing the optional with a plain record also fails when nothing was stored, so this
    // proves the write as well.
    EXPECT_EQ(host.stored, host.defaults);
}

}  // namespace
