#pragma once

#include <QtGlobal>

namespace kronel {

class FaceContext;
class ClockFace;

// Arranges the cells and the outline for a mode, stops both tickers and resets the
// face to zeros; a value outside the four modes changes nothing.
void applyTipoLayout(FaceContext& clock, ClockFace& face, qint32 tipo);

}  // namespace kronel
