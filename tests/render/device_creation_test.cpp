/*
 * Device creation is driven here against a recording driver, so the tests can read back the exact
 * parameters and flags passed to it. The fixture's enumerate() must run first: it builds the
 * driver through the enumeration, leaves a raw pointer to it in driver_ and empties the log.
 * create() then runs the code under test on the shared members, and the assertions compare
 * recorded calls, host log lines and the resulting device. The gamma ramp formula is checked
 * separately, without a device.
 */
#include <gtest/gtest.h>

#include "fake_host.hpp"
#include "platform/gfx/recording/recording_driver.hpp"
#include "platform/message_box.hpp"
#include "render/device_creation.hpp"

namespace {

using gfx::FakeAdapter;
using gfx::Format;

class DeviceCreationTest : public ::testing::Test {
  protected:
    // createResults scripts the results of successive device creations, so one failure code makes
    // the first attempt fail and lets the second pass. The ASSERT inside leaves just this helper
    // when it fails, not the calling test.
    void enumerate(FakeAdapter adapter, std::vector<gfx::Result> createResults = {}) {
        enumeration_.log = &host_;
        ASSERT_EQ(enumeration_.enumerate([&](std::unique_ptr<gfx::Driver>& out) {
            gfx::FakeSystem system;
            system.adapters = {adapter};
            system.createResults = createResults;
            auto made = std::make_unique<gfx::RecordingDriver>(system);
            // The raw pointer has to be taken before the move, which hands ownership away and
            // leaves made empty.
            driver_ = made.get();
            out = std::move(made);
            return gfx::kOk;
        }),
                  0u);
        // Enumeration writes its own lines to the same host, so they are dropped to let tests
        // compare the whole log of create().
        host_.log.clear();
    }
    int create(render::DeviceChoice choice) {
        return render::createDevice(enumeration_, host_, choice, params_, device_, textures_, pool_);
    }
    // The 1280x1024 desktop is deliberately absent from the mode list, so a back buffer of that
    // size cannot come from an enumerated mode.
    static FakeAdapter adapter() {
        FakeAdapter a;
        a.modes = {{640, 480, 60, Format::X8R8G8B8},
                   {800, 600, 60, Format::R5G6B5},
                   {1024, 768, 60, Format::X8R8G8B8}};
        a.desktop = {1280, 1024, 60, Format::X8R8G8B8};
        a.depthFormats = {Format::D16, Format::D24X8, Format::D32};
        a.multiSampleTypes = {4};
        return a;
    }

    fixtures::FakeHost host_;
    render::DeviceEnumeration enumeration_;
    gfx::RecordingDriver* driver_ = nullptr;
    gfx::PresentParameters params_;
    // Members are destroyed in reverse order, so the buffer pool and the textures go before the
    // device they refer to, and the device goes before the enumeration.
    std::unique_ptr<gfx::Device> device_;
    render::TextureManager textures_;
    render::BufferPool pool_;
};

TEST(GammaRamp, FollowsTheFormulaForLowNeutralAndHighSettings) {
    const gfx::GammaRamp g10 = render::gammaRampFor(10);
    // A setting of 10 gives a straight line through zero with slope 76: entry 1 is 76 and entry
    // 255 is 76 x 255 = 19380.
    EXPECT_EQ(g10.red[255], 19380);
    EXPECT_EQ(g10.red[1], 76);
    EXPECT_EQ(render::gammaRampFor(100), gfx::GammaRamp::identity());
    const gfx::GammaRamp g200 = render::gammaRampFor(200);
    // Above 100 the line is anchored at its top end: entry i is 65355 - m x (255 - i). For 200, m
    // is 256 - 1.5 x 100 = 106, so entry 0 is 65355 - 27030 = 38325.
    EXPECT_EQ(g200.red[0], 38325);
    EXPECT_EQ(g200.green[255], 65355);
    EXPECT_EQ(g200.blue[128], 65355 - 106 * 127);
    // m truncates toward zero: 256 - 1.5 x 51 = 179.5 gives 179.
    EXPECT_EQ(render::gammaRampFor(151).red[0], 65355 - 179 * 255);
}

TEST_F(DeviceCreationTest, DesktopSettingsTakeTheWindowAndAFullColourDesktopKeepsThirtyTwoBits) {
    enumerate(adapter());
    ASSERT_EQ(create({false, true, 200}), render::kDeviceCreated);
    const auto& call = driver_->createCalls().at(0);
    EXPECT_FALSE(call.params.windowed);
    EXPECT_EQ(call.params.backBufferWidth, 1280u);  // the host's client size
    EXPECT_EQ(call.params.backBufferHeight, 1024u);
    EXPECT_EQ(call.params.backBufferFormat, Format::X8R8G8B8);
    EXPECT_EQ(call.params.backBufferCount, 1u);
    EXPECT_EQ(call.params.swapEffect, gfx::SwapEffect::Discard);
    EXPECT_TRUE(call.params.enableAutoDepthStencil);
    EXPECT_EQ(call.params.autoDepthStencilFormat, Format::D32);
    EXPECT_EQ(call.behaviourFlags, gfx::CreateFlags::HardwareVertexProcessing);
    EXPECT_EQ(host_.log, (std::vector<std::string>{"Create D3D_Device Complete", "<initDeviceObjects>",
                                                   "Init D3D_Device Complete", "<showLoadingScreen>"}));
    const auto& record = *driver_->devices().back();
    EXPECT_EQ(record.gamma, render::gammaRampFor(200));
    // The ramp must be the last call on the device, after the objects are initialised and the
    // loading screen is shown.
    EXPECT_EQ(record.calls.back(), "SetGammaRamp(1)");
    EXPECT_EQ(textures_.device(), device_.get());
    EXPECT_EQ(pool_.renderer(), device_.get());
    EXPECT_EQ(pool_.viewport().width, 1280u);
}

TEST_F(DeviceCreationTest, ATwentyFourBitDesktopBecomesSixteenBits) {
    FakeAdapter a = adapter();
    a.desktop.format = Format::R8G8B8;
    // The format is also declared usable, so the change to sixteen bits follows from the 24-bit
    // desktop and not from a refusal by the adapter.
    a.usableFormats.push_back(Format::R8G8B8);
    enumerate(a);
    ASSERT_EQ(create({false, true, 100}), render::kDeviceCreated);
    EXPECT_EQ(driver_->createCalls().at(0).params.backBufferFormat, Format::R5G6B5);
}

TEST_F(DeviceCreationTest, OwnModeLowersRefusedDepthAndSamplesAndUsesSoftwareVertexProcessingWithoutTheCaps) {
    FakeAdapter a = adapter();
    a.caps.vertexShaderVersion = 0xFFFE0000u;  // below 1.0
    enumerate(a);
    // The mode is selected while D32 and 4 samples are still offered. Withdrawing them afterwards
    // leaves a stale selection, which creation has to check again and lower to D16 and no
    // multisampling.
    enumeration_.selectMode(1024, 768, 32, 4);
    driver_->system().adapters[0].depthFormats = {Format::D16};  // the match now fails
    driver_->system().adapters[0].multiSampleTypes = {};
    ASSERT_EQ(create({false, false, 100}), render::kDeviceCreated);
    const auto& call = driver_->createCalls().at(0);
    EXPECT_EQ(call.params.backBufferWidth, 1024u);
    EXPECT_EQ(call.params.backBufferHeight, 768u);
    EXPECT_EQ(call.params.autoDepthStencilFormat, Format::D16);
    EXPECT_EQ(call.params.multiSampleType, 0u);
    EXPECT_EQ(call.behaviourFlags, gfx::CreateFlags::SoftwareVertexProcessing);
}

TEST_F(DeviceCreationTest, DebugWindowedPlacesTheWindowAndUsesItsClientSize) {
    enumerate(adapter());
    ASSERT_EQ(create({true, true, 100}), render::kDeviceCreated);
    // The fake host changes its client size from 1280x1024 to 800x600 when the window is placed,
    // so the sizes below hold only if placement comes before the size is read.
    EXPECT_EQ(host_.debugPlacements, 1);
    const auto& call = driver_->createCalls().at(0);
    EXPECT_TRUE(call.params.windowed);
    EXPECT_EQ(call.params.backBufferWidth, 800u);
    EXPECT_EQ(call.params.backBufferHeight, 600u);
    EXPECT_EQ(call.params.backBufferCount, 0u);
    EXPECT_EQ(call.params.backBufferFormat, Format::X8R8G8B8);
}

TEST_F(DeviceCreationTest, RetriesOnceInSafeModeThenGivesUp) {
    // One scripted failure: call 0 is the refused attempt with the selected mode, and call 1 is
    // the safe mode attempt with fixed minimum settings that ignore the selection.
    enumerate(adapter(), {gfx::kErrNotAvailable});
    enumeration_.selectMode(1024, 768, 32, 4);
    ASSERT_EQ(create({false, false, 100}), render::kDeviceCreated);
    ASSERT_EQ(driver_->createCalls().size(), 2u);
    const auto& safe = driver_->createCalls()[1];
    EXPECT_EQ(safe.params.backBufferWidth, 640u);
    EXPECT_EQ(safe.params.backBufferHeight, 480u);
    EXPECT_EQ(safe.params.backBufferFormat, Format::R5G6B5);
    EXPECT_EQ(safe.params.autoDepthStencilFormat, Format::D16);
    EXPECT_EQ(safe.params.multiSampleType, 0u);
    EXPECT_EQ(safe.behaviourFlags, gfx::CreateFlags::SoftwareVertexProcessing);
    EXPECT_EQ(host_.log.front(), "Cant create HAL D3D_Device, try use safe mode.");

    // Without this release the device from the first half could still be in device_, and the check
    // for an empty pointer below would say nothing about the second run.
    device_.reset();
    host_.log.clear();
    enumerate(adapter(), {gfx::kErrNotAvailable, gfx::kErrNotAvailable});
    EXPECT_EQ(create({false, false, 100}), render::kNoDeviceCreated);
    EXPECT_FALSE(device_);
    EXPECT_EQ(host_.log, (std::vector<std::string>{"Cant create HAL D3D_Device, try use safe mode.",
                                                   "Cant create any HAL D3D_Device!"}));
}

TEST_F(DeviceCreationTest, NoWindowMeansNoDevice) {
    enumerate(adapter());
    host_.windowed = false;
    EXPECT_EQ(create({false, true, 100}), render::kNoDeviceCreated);
    // Both attempts are logged as failed although the driver was never asked, because the missing
    // window stops them earlier.
    EXPECT_TRUE(driver_->createCalls().empty());
    EXPECT_EQ(host_.log, (std::vector<std::string>{"Cant create HAL D3D_Device, try use safe mode.",
                                                   "Cant create any HAL D3D_Device!"}));
}

TEST_F(DeviceCreationTest, AnUnreadableDesktopIsFatalOnlyWithDesktopSettings) {
    FakeAdapter a = adapter();
    a.desktopReadable = false;
    enumerate(a);
    // This failure has its own code and log line and is not followed by a safe mode attempt. The
    // same enumeration then succeeds with its own selected mode, which does not need the desktop
    // format.
    EXPECT_EQ(create({false, true, 100}), render::kNoDesktopMode);
    EXPECT_EQ(host_.log, (std::vector<std::string>{"Cant get Desktop DisplayMode!"}));
    EXPECT_TRUE(driver_->createCalls().empty());
    host_.log.clear();
    EXPECT_EQ(create({false, false, 100}), render::kDeviceCreated);
}

}  // namespace
