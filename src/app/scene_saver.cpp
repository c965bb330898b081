#include "app/scene_saver.hpp"

#include "platform/registry_file.hpp"

namespace app {

SceneSaver::SceneSaver() {
    fireRendering = fireRenderingDefault != 0;
}

void SceneSaver::setDefaults() {
    // The rendering layer's overlay layout and digit colour are set here as well.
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

}  // namespace app
