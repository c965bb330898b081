#include "app/scene_saver.hpp"

#include <cstdio>
#include <ctime>

#include "effects/effect_set.hpp"
#include "math/random.hpp"
#include "media/media_archive.hpp"
#include "platform/clock.hpp"
#include "platform/gfx/device.hpp"
#include "platform/registry_file.hpp"
#include "platform/worker_priority.hpp"
#include "render/frame_cycle.hpp"
#include "scene/scene_context.hpp"
#include "scene/scene_device_state.hpp"

namespace app {

namespace {

// The unpacked scene entries held ahead of the loaders at a time: room for the village's mesh
// (about 15 MB unpacked, asked for late) beside everything else, so that the workers need not
// wait for it to be taken before they unpack the entries asked for meanwhile.
constexpr std::size_t kPrefetchBudgetBytes = 32u << 20;

// Resident memory in KiB, from the kernel's page counts; 0 when it cannot be read.
long residentKib() {
    long pages = 0;
    long resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f != nullptr) {
        // The second number is the resident count. Unless both are read it goes back to 0, so half
        // a line never gives a figure.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(f);
    }
    // Counts each page as 4 KiB: 2500 resident pages give 10000.
    return resident * 4;
}

// The scene's counts during a long fixed-step benchmark: the first minute, then every hour.
void reportCounts(const scene::NightScene& s, std::uint32_t frame, std::uint32_t stepMs) {
    const std::uint32_t minute = 60000 / (stepMs == 0 ? 1 : stepMs);
    const std::uint32_t hour = 60 * minute;
    if (frame != minute && (hour == 0 || frame % hour != 0 || frame == 0)) {
        return;
    }
    std::uint32_t particles = 0;
    for (const auto& kind : effects::kEmitterKinds) {
        particles += s.effectSet().emitter(kind.emitter).liveCount();
    }
    std::printf(
        "scene-counts frame=%u rss-kib=%ld particles=%u playlist=%d/%d crow=%d/%d pumpkin=%d/%d "
        "textures=%d vertex-slots=%u\n",
        frame, residentKib(), particles, s.shotSequencer().playlist().current(),
        s.shotSequencer().playlist().length(), s.crowClips().position(), s.crowClips().length(),
        s.pumpkinClips().position(), s.pumpkinClips().length(), render::textureManager().count(),
        render::bufferPool().vertexSlotCount());
    std::fflush(stdout);
}

sound::SoundSettings soundSettings(const SaverSettings& settings) {
    // Matched by position, so the order here must follow the fields of the struct.
    return {settings.music, settings.sfx, settings.musicVolume};
}

}  // namespace

SceneSaver::SceneSaver() : sceneSounds([] { return math::frand(); }) {
    // Replaces the member's initial true with the shared default; any nonzero byte counts as true.
    fireRendering = fireRenderingDefault != 0;
}

SceneSaver::~SceneSaver() {
    joinSoundStart();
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
    // The flag lives under the same key as the common settings. If the key cannot be opened, the
    // flag stays as it was.
    if (key.create(registryPath, kSettingsKey, platform::RegistryAccess::Read)) {
        readFlag(key, "UPS", fireRendering);
    }
}

void SceneSaver::writeExtraSettings() {
    // Only adds the value to the write in progress and leaves the flush to its owner; outside a
    // write the key is null and nothing happens.
    if (platform::RegistryKey* key = settingsBeingWritten()) {
        writeFlag(*key, "UPS", fireRendering);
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
        // The flag holds the state, not the box: a click flips the flag and the box is then set to
        // match.
        fireRendering = !fireRendering;
        dialog.setChecked(kFireCheckBox, fireRendering);
    }
    return 0;
}

std::int32_t SceneSaver::initDeviceObjects(gfx::Device& device) {
    scene::applySceneDeviceState(device);
    // A reset loses the cross-fade's snapshot, which lives in device memory.
    if (sceneLoaded_) {
        // On the first device set-up nothing has been loaded yet, so only the device state above
        // is applied.
        scene->restoreDeviceObjects(device);
    }
    return 0;
}

void SceneSaver::beforeLoading() {
    // The scene's loaders ask for one entry after another; workers unpack them ahead, from the
    // loading screen until the effect textures, the last of them, are loaded.
    media::ResourceView archive;
    media::openMediaResource(archive, media::resource_id::kSceneArchive);
    if (archive.data != nullptr) {
        media::mediaArchive().beginPrefetch(archive, kPrefetchBudgetBytes);
    }
    // The meshes are parsed as they are unpacked, ahead of the scene's loading, which takes them.
    scene::SceneContext ahead = scene::saverContext(nullptr, nullptr, {});
    scene->readAhead(ahead);
    // Opening the output and decoding the sounds need nothing of the scene: they run beside its
    // loading, and the scene sees the sounds only once it has loaded, as before.
    if (!soundStart_.joinable() && soundMayStart()) {
        const sound::SceneSoundIds held = sceneSounds.ids();
        const sound::SoundSettings wanted = soundSettings(settings);
        soundStart_ = std::thread([this, held, wanted] {
            platform::yieldToMainThread();
            sound::MediaSoundSource source;
            soundStartIds_ = sound::SceneSounds::openAndLoad(soundSystem, wanted, nullptr, source, held);
        });
    }
}

void SceneSaver::joinSoundStart() {
    if (soundStart_.joinable()) {
        soundStart_.join();
    }
}

int SceneSaver::loadScene(gfx::Device& device) {
    // The context takes pointers to members and a callback using `this`. Both sound members are
    // declared before `scene`, so they are destroyed after it.
    scene::SceneContext context =
        scene::saverContext(&soundSystem, &sceneSounds, [this](std::string_view line) { log.write(line); });
    // A developer's seed makes a run repeatable; otherwise the seed is the time in whole seconds.
    const auto seed = developer.seeded ? developer.seed : static_cast<std::uint32_t>(std::time(nullptr));
    sceneLoaded_ = true;
    // A negative track means that none was chosen. The choice is made before the scene loads.
    if (developer.track >= 0) {
        scene->playOnlyTrack(developer.track);
    }
    return scene->loadScene(device, context, seed);
}

int SceneSaver::loadSceneTextures(gfx::Device&) {
    media::ResourceView archive;
    media::openMediaResource(archive, media::resource_id::kSceneArchive);
    scene->loadEffectTextures(render::textureManager(), archive);
    media::mediaArchive().endPrefetch();
    return 0;
}

void SceneSaver::initAfterLoad() {
    if (soundStart_.joinable()) {
        joinSoundStart();
        soundStarted(soundStartIds_);
        return;
    }
    if (!soundMayStart()) {
        // Another monitor's process plays; this one asks again now and then, since that one
        // ends when its monitor sleeps.
        soundDeferred_ = true;
        soundAskedAt_ = platform::timeGetTime();
        return;
    }
    startSound();
}

void SceneSaver::askForSoundAgain() {
    const std::uint32_t now = platform::timeGetTime();
    // Unsigned subtraction stays right when the clock wraps: asked at 0xFFFFFF00 and now
    // 0x00000300 gives 1024 ms, so it asks again.
    if (now - soundAskedAt_ < 1000) {
        return;
    }
    // Noted before asking, so a refusal also waits a full second.
    soundAskedAt_ = now;
    if (soundMayStart()) {
        // Cleared before starting, so later frames do not start the sound twice.
        soundDeferred_ = false;
        startSound();
    }
}

void SceneSaver::startSound() {
    // OpenAL needs no window to play into.
    sound::MediaSoundSource source;
    soundStarted(sound::SceneSounds::openAndLoad(soundSystem, soundSettings(settings), nullptr, source,
                                                 sceneSounds.ids()));
}

void SceneSaver::soundStarted(const sound::SceneSoundIds& ids) {
    sceneSounds.started(ids, [this](std::string_view line) { log.write(line); });
    if ((settings.music || settings.sfx) && soundSystem.enabled() == 0) {
        std::fputs("gravemoor: no sound device could be opened; sound is off\n", stderr);
    }
    // The crows' clip schedule holds the crow ids, which exist only from here on, and only with
    // the sound effects: without them the schedule from the set-up stays.
    if (settings.sfx) {
        scene->soundsLoaded();
    }
}

void SceneSaver::beforeShutdown() {
    joinSoundStart();
    sceneSounds.tearDown(soundSystem, soundSettings(settings));
}

int SceneSaver::finalCleanup() {
    // The scene lives as long as the process; what it holds of the device must not, since the
    // context and the window system end with the teardown.
    scene->releaseDeviceObjects();
    return 0;
}

void SceneSaver::stopSoundAtOnce() {
    // The library locks its own state: this may run beside the main thread.
    soundSystem.library().stop();
}

void SceneSaver::frameMove(gfx::Device& device, float elapsedMs) {
    if (soundDeferred_) {
        askForSoundAgain();
    }
    scene->frameMove(device, elapsedMs);
    // Counts are taken after the scene has moved, and only with a fixed step, since the report
    // turns frame numbers into time.
    if (developerRun().benchmarking() && developerRun().fixedStep()) {
        reportCounts(*scene, developerRun().framesDone(), developerRun().stepMs());
    }
}

void SceneSaver::render(gfx::Device& device) {
    device.beginScene();
    render::clearFrame(device);
    scene->drawFrame(device);
    // Drawn after the scene so that the clock and frame rate lie on top of it.
    drawOverlays(device);
    device.endScene();
    device.present();
}

}  // namespace app
