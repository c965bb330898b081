#pragma once

#include <memory>
#include <thread>

#include "app/saver_app.hpp"
#include "scene/night_scene.hpp"
#include "sound/scene_sounds.hpp"
#include "sound/sound_system.hpp"

namespace app {

// The night scene's saver. It keeps one setting of its own, the fire flag ("UPS"): read, written
// and reset with the others, though nothing draws differently by it.
class SceneSaver : public SaverApp {
  public:
    static constexpr int kFireCheckBox = 1112;

    SceneSaver();
    ~SceneSaver() override;
    SceneSaver(const SceneSaver&) = delete;
    SceneSaver& operator=(const SceneSaver&) = delete;

    void setDefaults() override;
    void readExtraSettings() override;
    void writeExtraSettings() override;
    void restoreExtraDefaults() override;
    void initDialogExtra(DialogControls& dialog) override;
    int dialogCommandExtra(DialogControls& dialog, const DialogMessage& message) override;
    void initAfterLoad() override;
    std::int32_t initDeviceObjects(gfx::Device& device) override;
    void beforeLoading() override;
    int loadScene(gfx::Device& device) override;
    int loadSceneTextures(gfx::Device& device) override;
    void beforeShutdown() override;
    int finalCleanup() override;
    void stopSoundAtOnce() override;
    void frameMove(gfx::Device& device, float elapsedMs) override;
    void render(gfx::Device& device) override;

    bool fireRendering = true;
    sound::SoundSystem soundSystem;
    sound::SceneSounds sceneSounds;
    // The scene itself; large, so it lives on the heap for the whole process.
    std::unique_ptr<scene::NightScene> scene = std::make_unique<scene::NightScene>();

  private:
    void startSound();
    // What follows the sound's start-up on this thread, however it was started.
    void soundStarted(const sound::SceneSoundIds& ids);
    // Waits for the sound started beside the loading, if it was.
    void joinSoundStart();
    // In a host's window without the audio lock: asks for it once a second.
    void askForSoundAgain();

    // Opens the sound output and decodes the sounds while the scene loads.
    std::thread soundStart_;
    sound::SceneSoundIds soundStartIds_;
    bool sceneLoaded_ = false;
    bool soundDeferred_ = false;
    std::uint32_t soundAskedAt_ = 0;
};

}  // namespace app
