#include "platform/component/ArgumentConversion.h"

#include <cmath>
#include <limits>
#include <optional>

#include "platform/component/ComError.h"

namespace platform::component {

namespace {

ComError typeMismatch() {
    return ComError(kTypeMismatch, QStringLiteral("Type mismatch"));
}

bool isInteger(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return true;
        default:
            return false;
    }
}

bool isReal(const QVariant& value) {
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

// The whole number the value stands for, when it stands for one exactly.
std::optional<qint64> wholeNumber(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool() ? -1 : 0;
    }
    if (value.typeId() == QMetaType::ULong || value.typeId() == QMetaType::ULongLong) {
        // The only integers that may lie beyond the largest signed 64-bit one.
        const quint64 number = value.toULongLong();
        if (number > quint64(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return static_cast<qint64>(number);
    }
    if (isInteger(value)) {
        return value.toLongLong();
    }
    if (isReal(value)) {
        // Beyond 2^53 a real no longer holds every whole number; none of the types
        // converted to reaches that far.
        constexpr double kLargestExact = 9007199254740992.0;
        const double real = value.toDouble();
        if (!std::isfinite(real) || std::trunc(real) != real || std::fabs(real) > kLargestExact) {
            return std::nullopt;
        }
        return static_cast<qint64>(real);
    }
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional(number) : std::nullopt;
    }
    return std::nullopt;
}

qint64 wholeNumberWithin(const QVariant& value, qint64 lowest, qint64 highest) {
    const std::optional<qint64> number = wholeNumber(value);
    if (!number || *number < lowest || *number > highest) {
        throw typeMismatch();
    }
    return *number;
}

}  // namespace

qint32 toLong(const QVariant& value) {
    return static_cast<qint32>(wholeNumberWithin(value, std::numeric_limits<qint32>::min(),
                                                 std::numeric_limits<qint32>::max()));
}

quint32 toColor(const QVariant& value) {
    return static_cast<quint32>(wholeNumberWithin(value, std::numeric_limits<qint32>::min(),
                                                  std::numeric_limits<quint32>::max()));
}

bool toBoolean(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            return true;
        }
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            return false;
        }
    }
    return toLong(value) != 0;
}

QString toText(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        return value.toString();
    }
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    if (isInteger(value) || isReal(value)) {
        return value.toString();
    }
    throw typeMismatch();
}

}  // namespace platform::component
