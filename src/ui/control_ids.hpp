#pragma once

namespace ui {

// The controls of the configuration dialog, by the ids its template gives them.
namespace control_id {
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kVideoModeGroup = 1117;
constexpr int kVideoModeList = 1011;
constexpr int kUseDesktopSettings = 1012;
constexpr int kSoundGroup = 1118;
constexpr int kVolumeLabel = 1023;
constexpr int kVolumeTrackBar = 1020;
constexpr int kEnableMusic = 1021;
constexpr int kEnableSfx = 1022;
constexpr int kGraphicsGroup = 1119;
constexpr int kGammaLabel = 1106;
constexpr int kGammaTrackBar = 1046;
constexpr int kAntialiasingLabel = 1120;
constexpr int kAntialiasingList = 1047;
constexpr int kMiscGroup = 1124;
constexpr int kShowFps = 1044;
constexpr int kShowTime = 1043;
constexpr int kClock12h = 1111;
constexpr int kClock24h = 1110;
constexpr int kExitOnMouseMove = 1045;
constexpr int kAbout = 1062;
constexpr int kRestoreDefaults = 1063;

// The About box.
constexpr int kAboutFirstLine = 1125;
constexpr int kAboutLineCount = 7;
}  // namespace control_id

}  // namespace ui
