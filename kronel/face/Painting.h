#pragma once

#include <QString>

namespace kronel {

class FaceContext;

// Azzera: zeros in the digit and thousandths cells, and the zero clock text.
void azzera(FaceContext& clock);

// Paints the digits of a clock text into the cells of the current mode and makes it
// the clock text. A character that is no digit, or is missing, leaves its cell as it
// was; outside the four modes nothing happens at all.
void showClockText(FaceContext& clock, const QString& text);

}  // namespace kronel
