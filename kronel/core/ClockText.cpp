#include "kronel/core/ClockText.h"

#include <optional>

namespace kronel {

namespace {

// A field reads as a number only when it is made of decimal digits; blanks, signs and
// separators never occur in the texts the system makes.
std::optional<int> fieldValue(QStringView field) {
    if (field.isEmpty()) {
        return std::nullopt;
    }
    int value = 0;
    for (const QChar c : field) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

bool fieldOutside(QStringView field, int largest) {
    const std::optional<int> value = fieldValue(field);
    return !value || *value > largest;
}

QString joinedDigits(const QString& digits, QLatin1Char separator) {
    return digits.mid(0, 2) + separator + digits.mid(2, 2) + separator + digits.mid(4, 2);
}

}  // namespace

QString stringToDigits(const QString& text) {
    return text.mid(0, 2) + text.mid(3, 2) + text.right(2);
}

QString digitsToClockText(const QString& digits) {
    return joinedDigits(digits, QLatin1Char('.'));
}

QString digitsToRefusedText(const QString& digits) {
    return joinedDigits(digits, QLatin1Char(':'));
}

bool invalidCountReverse(const QString& text) {
    const QStringView view(text);
    const bool badLength = text.size() != 8;
    const bool badHours = fieldOutside(view.mid(0, 2), 24);
    const bool badMinutes = fieldOutside(view.mid(3, 2), 59);
    const bool badSeconds = fieldOutside(view.right(2), 59);
    return badLength || badHours || badMinutes || badSeconds;
}

bool invalidTimeDigits(const QString& digits) {
    if (digits.size() != 6 || !fieldValue(digits)) {
        return true;
    }
    const QStringView view(digits);
    return fieldOutside(view.mid(0, 2), 23) || fieldOutside(view.mid(2, 2), 59) ||
           fieldOutside(view.mid(4, 2), 59);
}

}  // namespace kronel
