#pragma once

#include <QString>

#include "veltaro/fai/CueProfile.h"

namespace platform {
class Runtime;
class SoundPlayer;
class SerialPort;
class Dialogs;
class Inhibitor;
namespace component {
class ComponentHost;
}
}  // namespace platform

namespace veltaro {

// The desktop services the program runs on, handed to the main window when it is
// created. The real program passes the Qt implementations; tests pass simulated ones.
struct VeltaroServices {
    platform::Runtime& runtime;
    platform::SoundPlayer& sound;
    platform::SerialPort& serial;  // the link to the external display
    platform::Dialogs& dialogs;
    platform::component::ComponentHost& componentHost;
    QString soundFolder;  // the directory that holds the cue WAV files
    // The F3K rounds' voice packs: a directory that holds "it" and "en".
    QString faiVoiceFolder = {};
    // Recorded sounds that override any F3K cue by name ("<cue>.wav"); empty for none.
    QString soundOverrideFolder = {};
    // What the F3K rounds sound when: the standard profile, or a contest's own.
    fai::CueProfile cueProfile = fai::CueProfile::standard();
    // Keeps the computer awake while an F3K round runs; none, none is kept.
    platform::Inhibitor* inhibitor = nullptr;
    // Where the F3K panel keeps its choices across restarts; empty, they are not kept.
    QString faiPanelSettings = {};
};

}  // namespace veltaro
