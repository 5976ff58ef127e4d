#pragma once

#include <QString>

namespace platform {
class Runtime;
class SoundPlayer;
class SerialPort;
class Dialogs;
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
};

}  // namespace veltaro
