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

namespace callup {
class ProcessStarter;
}

// The desktop services the program runs on, handed to the main window when it is
// created. The real program passes the Qt implementations; tests pass simulated ones.
struct VeltaroServices {
    platform::Runtime& runtime;
    platform::SoundPlayer& sound;
    platform::SerialPort& serial;  // the link to the external display: port 1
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
    // The second display port, with a format and a clock of its own (DISPLAY panel);
    // none, the panel offers port 1 only.
    platform::SerialPort* secondSerial = nullptr;
    // Where the panels keep the operator's choices across restarts (an INI file, a group
    // per panel: f3k, live); empty, nothing is kept.
    QString settingsFile = {};
    // Renders the call-ups' names through renderScript into voiceCacheFolder; none, the
    // window starts real processes.
    callup::ProcessStarter* processes = nullptr;
    QString renderScript = {};
    QString voiceCacheFolder = {};
    // Where the contest stores live and the last one opened is remembered; empty keeps
    // nothing and offers no resume.
    QString contestFolder = {};
};

}  // namespace veltaro
