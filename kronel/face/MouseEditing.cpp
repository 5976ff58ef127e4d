#include "kronel/face/MouseEditing.h"

#include "kronel/core/FaceContext.h"
#include "kronel/core/ClockText.h"
#include "kronel/face/Glyphs.h"

namespace kronel {

namespace {

constexpr int kLastDigitCell = 5;
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

int digitAt(const QString& digits, int position) {
    const QChar c = position < digits.size() ? digits.at(position) : QChar();
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0;
}

}  // namespace

void applyEditedDigit(FaceContext& clock, int cell, int digit) {
    QString digits = stringToDigits(clock.state().m_ClockText);
    digits.replace(cell, 1, QChar(QLatin1Char('0').unicode() + digit));
    clock.state().m_ClockText =
        invalidTimeDigits(digits) ? digitsToRefusedText(digits) : digitsToClockText(digits);
}

void editOnRelease(FaceContext& clock, int cell, int button) {
    if (!clock.state().m_EnableEdit || cell < 0 || cell > kLastDigitCell) {
        return;
    }
    const int digit = digitAt(stringToDigits(clock.state().m_ClockText), cell);
    int stepped = 0;
    if (button == kLeftButton) {
        stepped = (digit + 1) % 10;
    } else if (button == kRightButton) {
        stepped = (digit + 9) % 10;
    } else {
        return;
    }
    clock.paintCell(cell, glyphForDigit(stepped));
    applyEditedDigit(clock, cell, stepped);
    if (clock.state().m_ClockText.mid(2, 1) == QLatin1String(":")) {
        clock.paintCell(cell, glyphForDigit(digit));
        applyEditedDigit(clock, cell, digit);
    }
}

}  // namespace kronel
