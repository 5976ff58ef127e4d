#include "veltaro/round/CueSchedule.h"

#include <QCheckBox>
#include <QDir>

#include "platform/sound/SoundPlayer.h"
#include "veltaro/ClockClient.h"

namespace veltaro {
namespace cues {
namespace {

// One row a line, however long.
// clang-format off
constexpr CueRow kPreparationRows[] = {
    {"00.00.10", "c:\\audiof3k\\10secondi.wav", {}, &CueFlags::tenSecondCall},
    {"00.00.05", "c:\\audiof3k\\5.wav", {}, &CueFlags::fiveSecondCount},
    {"00.00.04", "c:\\audiof3k\\4.wav", {}, &CueFlags::fourSecondCount},
    {"00.00.03", "c:\\audiof3k\\3.wav", {}, &CueFlags::threeSecondCount},
    {"00.00.02", "c:\\audiof3k\\2.wav", {}, &CueFlags::twoSecondCount},
    {"00.00.01", "c:\\audiof3k\\1.wav", {}, &CueFlags::oneSecondCount},
};

// The last three seconds are beeps, and there is no 4-second count.
constexpr CueRow kZokPreparationRows[] = {
    {"00.00.10", "c:\\audiof3k\\10secondi.wav", {}, &CueFlags::tenSecondCall},
    {"00.00.05", "c:\\audiof3k\\5.wav", {}, &CueFlags::fiveSecondCount},
    {"00.00.03", "c:\\audiof3k\\BEEPZOK.WAV", {}, &CueFlags::threeSecondCount},
    {"00.00.02", "c:\\audiof3k\\BEEPZOK.WAV", {}, &CueFlags::twoSecondCount},
    {"00.00.01", "c:\\audiof3k\\BEEPZOK.WAV", {}, &CueFlags::oneSecondCount},
};

// Each minute is announced five seconds before it; there is no 10-second cue.
constexpr CueRow kWorkingTimeRows[] = {
    {"00.09.05", "c:\\audiof3k\\to9minuti.wav", {&CueSwitches::nineMinutes}, &CueFlags::nineMinuteCall},
    {"00.08.05", "c:\\audiof3k\\to8minuti.wav", {&CueSwitches::eightMinutes}, &CueFlags::eightMinuteCall},
    {"00.07.05", "c:\\audiof3k\\to7minuti.wav", {&CueSwitches::sevenMinutes}, &CueFlags::sevenMinuteCall},
    {"00.06.05", "c:\\audiof3k\\to6minuti.wav", {&CueSwitches::sixMinutes}, &CueFlags::sixMinuteCall},
    {"00.05.05", "c:\\audiof3k\\to5minuti.wav", {&CueSwitches::fiveMinutes}, &CueFlags::fiveMinuteCall},
    {"00.04.05", "c:\\audiof3k\\to4minuti.wav", {&CueSwitches::fourMinutes}, &CueFlags::fourMinuteCall},
    {"00.03.05", "c:\\audiof3k\\to3minuti.wav", {&CueSwitches::threeMinutes}, &CueFlags::threeMinuteCall},
    {"00.02.05", "c:\\audiof3k\\to2minuti.wav", {&CueSwitches::twoMinutes}, &CueFlags::twoMinuteCall},
    {"00.01.05", "c:\\audiof3k\\to1minuti.wav", {&CueSwitches::oneMinute}, &CueFlags::oneMinuteCall},
    {"00.00.33", "c:\\audiof3k\\to30secondi.wav", {&CueSwitches::thirtySeconds}, &CueFlags::thirtySecondCall},
    {"00.00.05", "c:\\audiof3k\\5.wav", {}, &CueFlags::fiveSecondCount},
    {"00.00.04", "c:\\audiof3k\\4.wav", {}, &CueFlags::fourSecondCount},
    {"00.00.03", "c:\\audiof3k\\3.wav", {}, &CueFlags::threeSecondCount},
    {"00.00.02", "c:\\audiof3k\\2.wav", {}, &CueFlags::twoSecondCount},
    {"00.00.01", "c:\\audiof3k\\1.wav", {}, &CueFlags::oneSecondCount},
};

constexpr CueRow kMinuteBeepRows[] = {
    {"00.09.00", "c:\\audiof3k\\beepTo.wav", {&CueSwitches::nineMinutes, &CueSwitches::beep}, &CueFlags::nineMinuteBeep},
    {"00.08.00", "c:\\audiof3k\\beepTo.wav", {&CueSwitches::eightMinutes, &CueSwitches::beep}, &CueFlags::eightMinuteBeep},
    {"00.07.00", "c:\\audiof3k\\beepTo.wav", {&CueSwitches::sevenMinutes, &CueSwitches::beep}, &CueFlags::sevenMinuteBeep},
    {"00.06.00", "c:\\audiof3k\\beepTo.wav", {&CueSwitches::sixMinutes, &CueSwitches::beep}, &CueFlags::sixMinuteBeep},
    {"00.05.00", "c:\\audiof3k\\beepTo.wav", {&CueSwitches::fiveMinutes, &CueSwitches::beep}, &CueFlags::fiveMinuteBeep},
    {"00.04.00", "c:\\audiof3k\\beepTo.wav", {&CueSwitches::fourMinutes, &CueSwitches::beep}, &CueFlags::fourMinuteBeep},
    {"00.03.00", "c:\\audiof3k\\beepTo.wav", {&CueSwitches::threeMinutes, &CueSwitches::beep}, &CueFlags::threeMinuteBeep},
    {"00.02.00", "c:\\audiof3k\\beepTo.wav", {&CueSwitches::twoMinutes, &CueSwitches::beep}, &CueFlags::twoMinuteBeep},
    {"00.01.00", "c:\\audiof3k\\beepTo.wav", {&CueSwitches::oneMinute, &CueSwitches::beep}, &CueFlags::oneMinuteBeep},
};

constexpr CueRow kLandingWindowRows[] = {
    {"00.00.28", "c:\\audiof3k\\atterraggio30secondi.wav", {&CueSwitches::landingCall}, &CueFlags::landingCall},
    {"00.00.10", "c:\\audiof3k\\10secondi.wav", {}, &CueFlags::tenSecondCall},
    {"00.00.05", "c:\\audiof3k\\5.wav", {}, &CueFlags::fiveSecondCount},
    {"00.00.04", "c:\\audiof3k\\4.wav", {}, &CueFlags::fourSecondCount},
    {"00.00.03", "c:\\audiof3k\\3.wav", {}, &CueFlags::threeSecondCount},
    {"00.00.02", "c:\\audiof3k\\2.wav", {}, &CueFlags::twoSecondCount},
    {"00.00.01", "c:\\audiof3k\\1.wav", {}, &CueFlags::oneSecondCount},
};
// clang-format on

}  // namespace

const CueTable kPreparation{kPreparationRows, CheckOrder::SwitchesThenFlag};
const CueTable kZokPreparation{kZokPreparationRows, CheckOrder::SwitchesThenFlag};
const CueTable kWorkingTime{kWorkingTimeRows, CheckOrder::SwitchesThenFlag};
const CueTable kMinuteBeeps{kMinuteBeepRows, CheckOrder::FlagThenSwitches};
const CueTable kLandingWindow{kLandingWindowRows, CheckOrder::SwitchesThenFlag};

}  // namespace cues

namespace {

bool switchesOn(const CueSwitches& switches, const CueRow& row) {
    for (QCheckBox* CueSwitches::*checkBox : row.switches) {
        if (checkBox != nullptr && !(switches.*checkBox)->isChecked()) {
            return false;
        }
    }
    return true;
}

// Maps a cue file, named by its path on the operator's original machine
// ("c:\audiof3k\5.wav"), into the sound folder of this machine. The file name keeps
// its letter case: the folder is read on a case-sensitive file system.
QString soundFilePath(const QString& soundFolder, const QString& cueFile) {
    return QDir(soundFolder).filePath(cueFile.section(QLatin1Char('\\'), -1));
}

}  // namespace

CuePlayer::CuePlayer(platform::SoundPlayer& sound, QString soundFolder)
    : sound_(sound), soundFolder_(std::move(soundFolder)) {}

void CuePlayer::play(const char* cueFile) {
    sound_.play(soundFilePath(soundFolder_, QString::fromLatin1(cueFile)));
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
