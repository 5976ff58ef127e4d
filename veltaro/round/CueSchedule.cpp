/*
 * Holds the timetable of a round's sounds and plays a cue when its moment shows on the round
 * clock. The tables list a phase's cues as clock texts, each with a file, the check boxes that
 * must be on and a one-shot flag. CueChecks::run walks one table per call, compares the clock's
 * text with the rows and hands the due files to CuePlayer, which finds them in the sound folder.
 * The tables share the flags of the last seconds, so these must be cleared between phases: a count
 * spoken at the end of one phase would otherwise stay silent in the next.
 */
#include "veltaro/round/CueSchedule.h"

#include <QCheckBox>
#include <QDir>

#include "platform/sound/SoundPlayer.h"
#include "veltaro/window/ClockClient.h"

namespace veltaro {
namespace cues {
namespace {

// One row a line, however long.
// clang-format off
constexpr CueRow kPreparationRows[] = {
    {"00.00.10", "10secondi.wav", {}, &CueFlags::tenSecondCall},
    {"00.00.05", "5.wav", {}, &CueFlags::fiveSecondCount},
    {"00.00.04", "4.wav", {}, &CueFlags::fourSecondCount},
    {"00.00.03", "3.wav", {}, &CueFlags::threeSecondCount},
    {"00.00.02", "2.wav", {}, &CueFlags::twoSecondCount},
    {"00.00.01", "1.wav", {}, &CueFlags::oneSecondCount},
};

// The last three seconds are beeps, and there is no 4-second count.
constexpr CueRow kZokPreparationRows[] = {
    {"00.00.10", "10secondi.wav", {}, &CueFlags::tenSecondCall},
    {"00.00.05", "5.wav", {}, &CueFlags::fiveSecondCount},
    {"00.00.03", "BEEPZOK.WAV", {}, &CueFlags::threeSecondCount},
    {"00.00.02", "BEEPZOK.WAV", {}, &CueFlags::twoSecondCount},
    {"00.00.01", "BEEPZOK.WAV", {}, &CueFlags::oneSecondCount},
};

// Each minute is announced five seconds before it; there is no 10-second cue.
constexpr CueRow kWorkingTimeRows[] = {
    {"00.09.05", "to9minuti.wav", {&CueSwitches::nineMinutes}, &CueFlags::nineMinuteCall},
    {"00.08.05", "to8minuti.wav", {&CueSwitches::eightMinutes}, &CueFlags::eightMinuteCall},
    {"00.07.05", "to7minuti.wav", {&CueSwitches::sevenMinutes}, &CueFlags::sevenMinuteCall},
    {"00.06.05", "to6minuti.wav", {&CueSwitches::sixMinutes}, &CueFlags::sixMinuteCall},
    {"00.05.05", "to5minuti.wav", {&CueSwitches::fiveMinutes}, &CueFlags::fiveMinuteCall},
    {"00.04.05", "to4minuti.wav", {&CueSwitches::fourMinutes}, &CueFlags::fourMinuteCall},
    {"00.03.05", "to3minuti.wav", {&CueSwitches::threeMinutes}, &CueFlags::threeMinuteCall},
    {"00.02.05", "to2minuti.wav", {&CueSwitches::twoMinutes}, &CueFlags::twoMinuteCall},
    {"00.01.05", "to1minuti.wav", {&CueSwitches::oneMinute}, &CueFlags::oneMinuteCall},
    {"00.00.33", "to30secondi.wav", {&CueSwitches::thirtySeconds}, &CueFlags::thirtySecondCall},
    {"00.00.05", "5.wav", {}, &CueFlags::fiveSecondCount},
    {"00.00.04", "4.wav", {}, &CueFlags::fourSecondCount},
    {"00.00.03", "3.wav", {}, &CueFlags::threeSecondCount},
    {"00.00.02", "2.wav", {}, &CueFlags::twoSecondCount},
    {"00.00.01", "1.wav", {}, &CueFlags::oneSecondCount},
};

// Both boxes must be checked, the minute's and the beep's. The beeps have flags of their own
// because the announcement five seconds earlier in the same phase has spent its flag: after
// 00.03.05 threeMinuteCall is set, while threeMinuteBeep is still clear at 00.03.00.
constexpr CueRow kMinuteBeepRows[] = {
    {"00.09.00", "beepTo.wav", {&CueSwitches::nineMinutes, &CueSwitches::beep}, &CueFlags::nineMinuteBeep},
    {"00.08.00", "beepTo.wav", {&CueSwitches::eightMinutes, &CueSwitches::beep}, &CueFlags::eightMinuteBeep},
    {"00.07.00", "beepTo.wav", {&CueSwitches::sevenMinutes, &CueSwitches::beep}, &CueFlags::sevenMinuteBeep},
    {"00.06.00", "beepTo.wav", {&CueSwitches::sixMinutes, &CueSwitches::beep}, &CueFlags::sixMinuteBeep},
    {"00.05.00", "beepTo.wav", {&CueSwitches::fiveMinutes, &CueSwitches::beep}, &CueFlags::fiveMinuteBeep},
    {"00.04.00", "beepTo.wav", {&CueSwitches::fourMinutes, &CueSwitches::beep}, &CueFlags::fourMinuteBeep},
    {"00.03.00", "beepTo.wav", {&CueSwitches::threeMinutes, &CueSwitches::beep}, &CueFlags::threeMinuteBeep},
    {"00.02.00", "beepTo.wav", {&CueSwitches::twoMinutes, &CueSwitches::beep}, &CueFlags::twoMinuteBeep},
    {"00.01.00", "beepTo.wav", {&CueSwitches::oneMinute, &CueSwitches::beep}, &CueFlags::oneMinuteBeep},
};

// RoundSequencer loads 00.00.30 for this window, so the spoken call falls two seconds after its
// start.
constexpr CueRow kLandingWindowRows[] = {
    {"00.00.28", "atterraggio30secondi.wav", {&CueSwitches::landingCall}, &CueFlags::landingCall},
    {"00.00.10", "10secondi.wav", {}, &CueFlags::tenSecondCall},
    {"00.00.05", "5.wav", {}, &CueFlags::fiveSecondCount},
    {"00.00.04", "4.wav", {}, &CueFlags::fourSecondCount},
    {"00.00.03", "3.wav", {}, &CueFlags::threeSecondCount},
    {"00.00.02", "2.wav", {}, &CueFlags::twoSecondCount},
    {"00.00.01", "1.wav", {}, &CueFlags::oneSecondCount},
};
// clang-format on

}  // namespace

// The spans point at the arrays above, which last as long as the program.
const CueTable kPreparation{kPreparationRows, CheckOrder::SwitchesThenFlag};
const CueTable kZokPreparation{kZokPreparationRows, CheckOrder::SwitchesThenFlag};
const CueTable kWorkingTime{kWorkingTimeRows, CheckOrder::SwitchesThenFlag};
const CueTable kMinuteBeeps{kMinuteBeepRows, CheckOrder::FlagThenSwitches};
const CueTable kLandingWindow{kLandingWindowRows, CheckOrder::SwitchesThenFlag};

}  // namespace cues

namespace {

// A row without switches has null entries only and so passes. The boxes are read at each check, so
// one switched during a phase counts from the next check on.
bool switchesOn(const CueSwitches& switches, const CueRow& row) {
    for (QCheckBox* CueSwitches::*checkBox : row.switches) {
        if (checkBox != nullptr && !(switches.*checkBox)->isChecked()) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The sound player is held by reference and must outlive this object.
CuePlayer::CuePlayer(platform::SoundPlayer& sound, QString soundFolder)
    : sound_(sound), soundFolder_(std::move(soundFolder)) {}

void CuePlayer::play(const char* cueFile) {
    sound_.play(QDir(soundFolder_).filePath(QString::fromLatin1(cueFile)));
}

void CueChecks::run(const CueTable& table) {
    for (const CueRow& row : table.rows) {
        const bool due = table.order == CheckOrder::FlagThenSwitches
                             ? !(flags.*row.flag) && switchesOn(switches, row)
                             : switchesOn(switches, row) && !(flags.*row.flag);
        if (due && roundClock.clockToString() == QLatin1StringView(row.trigger)) {
            player.play(row.file);
            flags.*row.flag = true;
        }
    }
}

}  // namespace veltaro
