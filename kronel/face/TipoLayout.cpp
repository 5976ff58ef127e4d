#include "kronel/face/TipoLayout.h"

#include "kronel/core/FaceContext.h"
#include "kronel/face/ClockFace.h"
#include "kronel/face/Glyphs.h"
#include "kronel/face/Painting.h"
#include "platform/time/Runtime.h"

namespace kronel {

namespace {

constexpr int kIndicatorCell = 8;

}  // namespace

// The steps keep their historical order: what is visible between them never shows,
// but the tickers are stopped and EnableClock notified at the same points.
void applyTipoLayout(FaceContext& clock, ClockFace& face, qint32 tipo) {
    switch (tipo) {
        case ora:
            face.setBorderWidth(1680);
            azzera(clock);
            face.fitControlToBorder();
            clock.countingTicker().setEnabled(false);
            clock.timeOfDayTicker().setEnabled(false);
            break;
        case Ora24:
            face.setBorderWidth(1935);
            face.setCellWidth(kIndicatorCell, 315);
            face.setCellLeft(9, 1990);
            face.paintCell(kIndicatorCell, kAmGlyph);
            clock.countingTicker().setEnabled(false);
            clock.timeOfDayTicker().setEnabled(false);
            azzera(clock);
            face.fitControlToBorder();
            break;
        case Cronometro:
            clock.countingTicker().setEnabled(false);
            clock.setEnableClock(false);
            face.setBorderWidth(2532);
            face.paintCell(kIndicatorCell, kColonGlyph);
            azzera(clock);
            face.setCellWidth(kIndicatorCell, 135);
            face.setCellLeft(9, 1816);
            face.setCellLeft(10, 2061);
            face.setCellLeft(11, 2296);
            face.fitControlToBorder();
            break;
        case CountDown:
            clock.countingTicker().setEnabled(false);
            clock.setEnableClock(false);
            face.setBorderWidth(1680);
            face.fitControlToBorder();
            azzera(clock);
            break;
        default:
            break;
    }
}

}  // namespace kronel
