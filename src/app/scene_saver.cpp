#include "app/scene_saver.hpp"

#include "math/random.hpp"
#include "platform/gfx/device.hpp"
#include "platform/registry_file.hpp"
#include "scene/scene_device_state.hpp"

namespace app {

namespace {

sound::SoundSettings soundSettings(const SaverSettings& settings) {
    return {settings.music, settings.sfx, settings.musicVolume};
}

}  // namespace

SceneSaver::SceneSaver() : sceneSounds([] { return math::frand(); }) {
    fireRendering = fireRenderingDefault != 0;
}

void SceneSaver::setDefaults() {
    overlay.layout = render::kSceneOverlayLayout;
    overlay.colour = render::DigitColour{255, 255, 255};
    debugWindowed = false;
    logEnabled = false;
    fireRendering = fireRenderingDefault != 0;
}

void SceneSaver::readExtraSettings() {
    platform::RegistryKey key;
    if (key.create(registryPath, kSettingsKey, platform::RegistryAccess::Read)) {
        readFlag(key, "UPS", fireRendering);
    }
}

void SceneSaver::writeExtraSettings() {
    platform::RegistryKey key;
    if (key.create(registryPath, kSettingsKey, platform::RegistryAccess::Write)) {
        writeFlag(key, "UPS", fireRendering);
        key.flush();
    }
}

void SceneSaver::restoreExtraDefaults() {
    fireRendering = fireRenderingDefault != 0;
}

void SceneSaver::initDialogExtra(DialogControls& dialog) {
    dialog.setChecked(kFireCheckBox, fireRendering);
    dialog.setEnabled(kFireCheckBox, true);
}

int SceneSaver::dialogCommandExtra(DialogControls& dialog, const DialogMessage& message) {
    if (message.kind == DialogMessage::Kind::Command && message.controlId == kFireCheckBox) {
        fireRendering = !fireRendering;
        dialog.setChecked(kFireCheckBox, fireRendering);
    }
    return 0;
}

std::int32_t SceneSaver::initDeviceObjects(gfx::Device& device) {
    scene::applySceneDeviceState(device);
    return 0;
}

void SceneSaver::initAfterLoad() {
    // OpenAL needs no window to play into.
    sound::MediaSoundSource source;
    sceneSounds.startUp(soundSystem, soundSettings(settings), nullptr, source,
                        [this](std::string_view line) { log.write(line); });
    // The crows' clip schedule holds the crow ids, which exist only from here on: the scene
    // builds it afresh at this point.
}

void SceneSaver::beforeShutdown() {
    sceneSounds.tearDown(soundSystem, soundSettings(settings));
}

void SceneSaver::frameMove(gfx::Device& device, float elapsedMs) {
    sceneSounds.frameCues(soundSystem, elapsedMs);
    SaverApp::frameMove(device, elapsedMs);
    // Until the scene's camera drives it, the listener stands where the view is.
    gfx::Matrix view;
    if (device.getTransform(gfx::TransformType::View, view) == gfx::kOk) {
        sceneSounds.listenerFromView(soundSystem, view.m);
    }
}

}  // namespace app
