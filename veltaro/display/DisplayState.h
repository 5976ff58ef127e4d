#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

#include "veltaro/fai/RoundRunner.h"

namespace veltaro::display {

// One round clock as the displays show it: the round's state and, in a contest, whose
// round it is.
struct GroupClock {
    fai::RoundState round;
    int roundNumber = 0;  // the contest's round, from 1; 0 outside a contest
    QString group;        // the group's name; empty outside a contest
    int groupNumber = 0;  // its number (contest::groupNumber); 0 outside a contest
    QStringList pilots;   // the group's pilots' names, in the order of the draw

    bool operator==(const GroupClock&) const = default;
};

// The classic round's clock as it read at a change of the big display, which the
// program's own board shows (SerialDisplay::setMirrorsBigDisplay), and the number of that
// change: the board takes every change, even one whose digits are the same.
struct ClassicReading {
    QString clockText;  // "hh.mm.ss"
    quint64 change = 0;

    bool operator==(const ClassicReading&) const = default;
};

// What every display (the LED boards on the serial ports, the live page) shows at one
// moment.
struct DisplayState {
    // The group in the air, or the only round running.
    GroupClock current;
    // The next group's preparation when it runs while the current group still flies.
    std::optional<GroupClock> overlapping;
    // Who flies after the current group; roundNumber 0 when nobody does.
    GroupClock next;
    // The local time of day to the minute, which the boards show between rounds; invalid
    // while a round runs (TimeOfDayClock).
    QTime timeOfDay;
    // While the classic round has the window (none while an F3K round or a contest day
    // has it).
    std::optional<ClassicReading> classicClock;

    bool operator==(const DisplayState&) const = default;
};

}  // namespace veltaro::display
