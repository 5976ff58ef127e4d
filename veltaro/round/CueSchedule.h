#pragma once

#include <QString>
#include <array>
#include <span>

class QCheckBox;

namespace platform {
class SoundPlayer;
}

namespace veltaro {

class ClockClient;

// One-shot cue flags: set once the cue they guard has sounded in the current phase,
// so that a cue whose trigger text shows for a whole second sounds once. All of
// them are cleared together, at load and at the start of every phase.
struct CueFlags {
    bool nineMinuteCall = false;
    bool eightMinuteCall = false;
    bool sevenMinuteCall = false;
    bool sixMinuteCall = false;
    bool fiveMinuteCall = false;
    bool fourMinuteCall = false;
    bool threeMinuteCall = false;
    bool twoMinuteCall = false;
    bool oneMinuteCall = false;
    bool thirtySecondCall = false;
    // The last five seconds of any phase.
    bool fiveSecondCount = false;
    bool fourSecondCount = false;
    bool threeSecondCount = false;
    bool twoSecondCount = false;
    bool oneSecondCount = false;
    // The 10-second call of the preparation and of the landing window.
    bool tenSecondCall = false;
    bool landingCall = false;
    bool nineMinuteBeep = false;
    bool eightMinuteBeep = false;
    bool sevenMinuteBeep = false;
    bool sixMinuteBeep = false;
    bool fiveMinuteBeep = false;
    bool fourMinuteBeep = false;
    bool threeMinuteBeep = false;
    bool twoMinuteBeep = false;
    bool oneMinuteBeep = false;

    void clear() { *this = CueFlags{}; }
};

// The check boxes of the set-up panel that switch cues on and off.
struct CueSwitches {
    QCheckBox* landingCall;  // " ATTERRAGGIO"
    QCheckBox* nineMinutes;
    QCheckBox* eightMinutes;
    QCheckBox* sevenMinutes;
    QCheckBox* sixMinutes;
    QCheckBox* fiveMinutes;
    QCheckBox* fourMinutes;
    QCheckBox* threeMinutes;
    QCheckBox* twoMinutes;
    QCheckBox* oneMinute;
    QCheckBox* thirtySeconds;
    QCheckBox* beep;
};

// One scheduled cue: it sounds on the first check that finds the round clock showing
// its trigger text while its switches are checked and its one-shot flag is clear.
struct CueRow {
    const char* trigger;
    // The file's name in the sound folder (CuePlayer).
    const char* file;
    // Switches that must all be checked; unused entries are null.
    std::array<QCheckBox * CueSwitches::*, 2> switches;
    bool CueFlags::*flag;
};

// Both tests are plain reads; the order only decides which one a cue already spent
// or switched off stops at.
enum class CheckOrder { SwitchesThenFlag, FlagThenSwitches };

struct CueTable {
    std::span<const CueRow> rows;
    CheckOrder order;
};

namespace cues {

extern const CueTable kPreparation;
extern const CueTable kZokPreparation;
extern const CueTable kWorkingTime;
extern const CueTable kMinuteBeeps;
extern const CueTable kLandingWindow;

// Sounds of the transitions and the buttons: no trigger text, no flag.
inline constexpr char kStartAnnouncement[] = "preparazione30secondi.wav";
inline constexpr char kSiren[] = "Sirena di nave.wav";
inline constexpr char kZokPreparationEnd[] = "BEEP3SEC.WAV";
inline constexpr char kLandingEnd[] = "FINE ATTERRAGGIO.wav";

}  // namespace cues

// Plays cue files by name from the sound folder, the one place it is named (on the
// operator's original machine c:\audiof3k\, here the folder the program is given). The
// names keep their letter case, for a case-sensitive file system. A missing file is the
// sound player's business (it sounds the alert tone); the round never waits on it.
class CuePlayer {
public:
    CuePlayer(platform::SoundPlayer& sound, QString soundFolder);

    void play(const char* cueFile);

private:
    platform::SoundPlayer& sound_;
    QString soundFolder_;
};

// The cue checks of a round: the round clock and the switches they read, the flags
// they spend and the player they sound.
struct CueChecks {
    const ClockClient& roundClock;
    CueSwitches switches;
    CueFlags& flags;
    CuePlayer& player;

    // Runs the checks of one table in row order; each check reads the round clock afresh.
    void run(const CueTable& table);
};

}  // namespace veltaro
