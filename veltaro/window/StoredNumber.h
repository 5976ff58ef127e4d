#pragma once

#include <QSettings>
#include <QString>
#include <optional>

namespace veltaro {

// The whole number kept under key in a settings file, when there is one from least to
// most; none when it is missing, not a number or out of range, so that a hand-edited or
// garbled file leaves the choice as the program starts it.
inline std::optional<int> storedNumber(const QSettings& settings, const QString& key, int least,
                                       int most) {
    bool isNumber = false;
    const int value = settings.value(key).toString().toInt(&isNumber);
    if (!isNumber || value < least || value > most) {
        return std::nullopt;
    }
    return value;
}

}  // namespace veltaro
