#include "platform/component/PropertyBag.h"

#include <QRegularExpression>
#include <QStringList>
#include <limits>
#include <optional>

#include "platform/component/QuotedText.h"
#include "platform/component/TypeLibrary.h"

namespace platform::component {

namespace {

// Integers carry their type after the number, in the type library's own names, so
// that a set read back from text holds the same types it was written with. A bare
// number is a 32-bit integer.
QString typeMarker(QMetaType::Type type) {
    switch (type) {
        case QMetaType::Short:
            return QString::fromLatin1(types::Integer);
        case QMetaType::Bool:
            return QString::fromLatin1(types::Boolean);
        case QMetaType::UInt:
            return QString::fromLatin1(types::Color);
        default:
            return QString();
    }
}

// The text between the quotes of a written text value, or nothing when the value is
// not exactly one well-formed quoted text.
std::optional<QString> unquoted(const QString& value) {
    if (value.size() < 2 || !value.startsWith(QLatin1Char('"')) ||
        !value.endsWith(QLatin1Char('"'))) {
        return std::nullopt;
    }
    QString out;
    const qsizetype last = value.size() - 1;
    for (qsizetype i = 1; i < last; ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('"')) {
            return std::nullopt;
        }
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (++i == last) {
            return std::nullopt;
        }
        switch (value.at(i).unicode()) {
            case '"':
                out += QLatin1Char('"');
                break;
            case '\\':
                out += QLatin1Char('\\');
                break;
            case 'n':
                out += QLatin1Char('\n');
                break;
            case 'r':
                out += QLatin1Char('\r');
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

std::optional<QVariant> parseNumber(const QString& value) {
    static const QRegularExpression form(QStringLiteral("^([-+]?\\d+)\\s*(?:\\((\\w+)\\))?$"));
    const QRegularExpressionMatch match = form.match(value);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const qlonglong number = match.captured(1).toLongLong(&ok);
    if (!ok) {
        return std::nullopt;
    }
    const QString marker = match.captured(2);
    const auto inRange = [number](qlonglong low, qlonglong high) {
        return number >= low && number <= high;
    };
    if (marker.isEmpty()) {
        if (!inRange(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())) {
            return std::nullopt;
        }
        return QVariant(static_cast<qint32>(number));
    }
    if (marker.compare(QLatin1String(types::Integer), Qt::CaseInsensitive) == 0 &&
        inRange(std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max())) {
        return QVariant::fromValue(static_cast<qint16>(number));
    }
    if (marker.compare(QLatin1String(types::Boolean), Qt::CaseInsensitive) == 0 &&
        (number == 0 || number == -1)) {
        return QVariant(number == -1);
    }
    if (marker.compare(QLatin1String(types::Color), Qt::CaseInsensitive) == 0 &&
        inRange(0, std::numeric_limits<quint32>::max())) {
        return QVariant(static_cast<quint32>(number));
    }
    return std::nullopt;
}

QString valueText(const QVariant& value) {
    const auto type = static_cast<QMetaType::Type>(value.typeId());
    switch (type) {
        case QMetaType::Bool:
            return QStringLiteral("%1 (%2)").arg(value.toBool() ? -1 : 0).arg(typeMarker(type));
        case QMetaType::Short:
        case QMetaType::UInt:
            return QStringLiteral("%1 (%2)").arg(value.toString(), typeMarker(type));
        case QMetaType::Int:
            return value.toString();
        default:
            // Anything else is kept as its text.
            return quotedText(value.toString());
    }
}

}  // namespace

QVariant PropertyBag::read(const QString& key, const QVariant& defaultValue) const {
    for (const auto& [name, value] : entries_) {
        if (name.compare(key, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return defaultValue;
}

// Every value is stored, defaults included: leaving one out would have to drop an
// older value of the key as well, and a complete set is easier to read as text.
void PropertyBag::write(const QString& key, const QVariant& value, const QVariant&) {
    for (auto& [name, stored] : entries_) {
        if (name.compare(key, Qt::CaseInsensitive) == 0) {
            name = key;
            stored = value;
            return;
        }
    }
    entries_.append({key, value});
}

bool PropertyBag::contains(const QString& key) const {
    for (const auto& entry : entries_) {
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

QList<QPair<QString, QVariant>> PropertyBag::entries() const {
    return entries_;
}

QString PropertyBag::toText() const {
    QString text;
    for (const auto& [name, value] : entries_) {
        text += name + QLatin1String(" = ") + valueText(value) + QLatin1Char('\n');
    }
    return text;
}

// Lines that do not read as "key = value" are skipped, so a damaged set loses only
// its damaged entries.
PropertyBag PropertyBag::fromText(const QString& text) {
    PropertyBag bag;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) {
            continue;
        }
        const QString key = line.left(equals).trimmed();
        const QString valuePart = line.mid(equals + 1).trimmed();
        if (key.isEmpty()) {
            continue;
        }
        std::optional<QVariant> value;
        if (valuePart.startsWith(QLatin1Char('"'))) {
            if (const auto unquotedText = unquoted(valuePart)) {
                value = QVariant(*unquotedText);
            }
        } else {
            value = parseNumber(valuePart);
        }
        if (value) {
            bag.write(key, *value, QVariant());
        }
    }
    return bag;
}

}  // namespace platform::component
