#pragma once

#include <QString>

#include "veltaro/fai/LocalText.h"
#include "veltaro/fai/RoundRunner.h"

class QLabel;

namespace veltaro {

class ClockClient;
class NotifyingLabel;

// How the window shows an F3K round, alone or a contest's group: the same for both, so
// that the display link sends the same messages and the status line reads the same.

// The classic round's text for a time, "hh.mm.ss".
QString clockText(int seconds);

// "A10  TEMPO OPERATIVO", with "2/3" for task C's attempt; "A10  FERMATO" once stopped.
QString roundStatusText(const fai::RoundState& state, fai::Language language);

// The phase's colour behind the status line, with light text on the dark colours so
// that it reads on every phase.
void colourStatusLine(QLabel& line, const QString& colourName);

// The classic look: no background of its own, the window's palette.
void uncolourStatusLine(QLabel& line);

// The window back to the classic round once an F3K round or a contest day leaves it: the
// classic look with the status text, the classic round clock's time on the big display.
void showClassicRound(QLabel& statusLine, NotifyingLabel& bigDisplay, const ClockClient& roundClock,
                      const QString& statusText);

}  // namespace veltaro
