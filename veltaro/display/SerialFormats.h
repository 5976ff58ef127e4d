#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>

#include "veltaro/display/DisplayState.h"

namespace veltaro::display {

// The line formats of the LED boards and devices on the serial ports, one chosen per port.
// Every message ends its line; the time is the minutes and seconds of the clock's time
// left, as the big display shows them ("mmss"), except that between rounds the extended
// formats show the time of day ("hhmm", state DT).
enum class SerialFormat {
    Classic,         // "A" mmss CR: the program's own six bytes
    MinutesSeconds,  // mmss CR
    // GliderScore's extended protocol: "R" round, "G" group, "T" mmss, the state, CR. The
    // test window and the no-fly period are sent as the preparation they belong to.
    Extended,
    // The same, with the test window as TT and the no-fly period as NF, for the boards
    // that take them.
    ExtendedTestNoFly,
    // The Pandora stopwatches: the extended line, and the Pandora line (pandoraLine)
    // after it.
    Pandora,
};

// How long after the extended line the Pandora format sends its Pandora line.
constexpr int kPandoraLineDelayMs = 100;

// Every format, in the order the DISPLAY panel lists them.
QList<SerialFormat> serialFormats();
// What the DISPLAY panel calls the format.
QString serialFormatName(SerialFormat format);
// The line settings of the format's devices: 19200 baud for Pandora, 9600 otherwise, 8N1.
QString lineSettings(SerialFormat format);

// The message that shows the clock in the format (for Pandora its extended line). While
// the clock's round is idle or finished, the extended formats (ESTESO, ESTESO NF/TT,
// PANDORA) show timeOfDay as DT hhmm when it is valid, and the time left as ST (sleep
// time) otherwise; a stopped round sleeps too, its time where it stopped with ST. The
// classic and mmss formats show the time left whatever the time of day.
QByteArray message(SerialFormat format, const GroupClock& clock, QTime timeOfDay);

// The classic six bytes for a clock text ("hh.mm.ss"): "A", the minutes' tens and units,
// the seconds' tens and units, CR. readClockText is called once per digit, seconds
// first, as the program has always read its round clock; a position that holds no digit
// counts as 0.
QByteArray classicMessage(const std::function<QString()>& readClockText);

// The Pandora devices' own line, which follows the extended line: "P|rr|gg|flight|task" CR,
// the task as its code and description ("A(10) - Last flight 10:00",
// "C(3) - All up, last down 3:00*3"), empty for the classic round.
QByteArray pandoraLine(const GroupClock& clock);

// Which of the feed's clocks a display follows.
enum class FollowedClock {
    Current,      // the group in the air
    Overlapping,  // the next group's preparation while it overlaps the group in the air
};
// The clock a display that follows `followed` shows: without an overlapping preparation
// it shows the group in the air, so that no board is left on a stale time.
const GroupClock& followedClock(const DisplayState& state, FollowedClock followed);

}  // namespace veltaro::display
