#include "kronel/face/Painting.h"

#include <span>
#include <utility>

#include "kronel/core/FaceContext.h"
#include "kronel/core/ClockText.h"
#include "kronel/face/Glyphs.h"

namespace kronel {

namespace {

// Text position (0-based) to cell, in painting order.
using Placement = std::pair<int, int>;
constexpr Placement kStopwatchPlacements[] = {{11, 11}, {10, 10}, {9, 9}, {7, 5}, {6, 4},
                                              {4, 3},   {3, 2},   {1, 1}, {0, 0}};
constexpr Placement kClockPlacements[] = {{7, 5}, {6, 4}, {4, 3}, {3, 2}, {1, 1}, {0, 0}};

}  // namespace

void azzera(FaceContext& clock) {
    for (const int cell : {0, 1, 2, 3, 4, 5, 9, 10, 11}) {
        clock.paintCell(cell, glyphForDigit(0));
    }
    clock.state().m_ClockText = QString::fromLatin1(kZeroClockText);
}

void showClockText(FaceContext& clock, const QString& text) {
    std::span<const Placement> placements;
    switch (clock.tipo()) {
        case Cronometro:
            placements = kStopwatchPlacements;
            break;
        case ora:
        case Ora24:
        case CountDown:
            placements = kClockPlacements;
            break;
        default:
            return;
    }
    for (const auto& [position, cell] : placements) {
        if (position < text.size() && text.at(position) >= QLatin1Char('0') &&
            text.at(position) <= QLatin1Char('9')) {
            clock.paintCell(cell, glyphForDigit(text.at(position).unicode() - '0'));
        }
    }
    clock.state().m_ClockText = text;
}

}  // namespace kronel
