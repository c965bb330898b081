#include "app/scene_saver.hpp"

#include <ctime>

#include "effects/scene_textures.hpp"
#include "scene/scene_context.hpp"

#include "math/random.hpp"
#include "platform/gfx/device.hpp"
#include "platform/registry_file.hpp"
#include "render/frame_cycle.hpp"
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
    // A reset loses the cross-fade's snapshot, which lives in device memory.
    if (sceneLoaded_) {
        scene->restoreDeviceObjects(device);
    }
    return 0;
}

int SceneSaver::loadScene(gfx::Device& device) {
    scene::SceneContext context =
        scene::saverContext(&soundSystem, &sceneSounds, [this](std::string_view line) { log.write(line); });
    const auto seed = developer.seeded ? developer.seed : static_cast<std::uint32_t>(std::time(nullptr));
    sceneLoaded_ = true;
    return scene->loadScene(device, context, seed);
}

int SceneSaver::loadSceneTextures(gfx::Device&) {
    media::ResourceView archive;
    media::openMediaResource(archive, media::resource_id::kSceneArchive);
    effects::loadSceneTextures(scene->effects, scene->eyes, render::textureManager(), archive);
    return 0;
}

void SceneSaver::initAfterLoad() {
    // OpenAL needs no window to play into.
    sound::MediaSoundSource source;
    sceneSounds.startUp(soundSystem, soundSettings(settings), nullptr, source,
                        [this](std::string_view line) { log.write(line); });
    // The crows' clip schedule holds the crow ids, which exist only from here on.
    scene->soundsLoaded();
}

void SceneSaver::beforeShutdown() {
    sceneSounds.tearDown(soundSystem, soundSettings(settings));
}

void SceneSaver::frameMove(gfx::Device& device, float elapsedMs) {
    scene->frameMove(device, elapsedMs);
}

void SceneSaver::render(gfx::Device& device) {
    device.beginScene();
    render::clearFrame(device);
    scene->drawFrame(device);
    drawOverlays(device);
    device.endScene();
    device.present();
}

}  // namespace app
