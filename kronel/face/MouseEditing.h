#pragma once

namespace kronel {

class FaceContext;

// A button release over a cell while editing is on: the left button steps the digit
// of cells 0 to 5 up, the right button down, unless the step leaves no time of day.
void editOnRelease(FaceContext& clock, int cell, int button);

// Writes digit at the cell's place among the six digits of the clock text. A valid
// time comes back as "hh.mm.ss"; any other as "hh:mm:ss", which marks the refusal.
void applyEditedDigit(FaceContext& clock, int cell, int digit);

}  // namespace kronel
