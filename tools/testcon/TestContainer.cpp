#include "TestContainer.h"

#include <QDateTime>
#include <QEventLoop>
#include <QRegularExpression>
#include <QSize>
#include <QTimer>
#include <limits>

#include "platform/component/ComError.h"
#include "platform/time/SimulatedRuntime.h"

namespace testcon {

using kronel::CellNotificationKind;
using kronel::kCellCount;
using platform::component::ComError;
using platform::component::DispId;
using platform::component::MemberInfo;
using platform::component::MemberKind;
using platform::component::PropertyBag;
namespace types = platform::component::types;

namespace {

QString formatNumber(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Float:
        case QMetaType::Double:
            return QString::number(value.toDouble(), 'g', 7);
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
        default:
            return value.toString();
    }
}

}  // namespace

void PrintingDialogs::openMessageBox(QWidget*, const QString& text, const QString& title,
                                     platform::MessageButtons, platform::MessageIcon,
                                     Answered answered) {
    print_(QStringLiteral("message %1 %2").arg(quoted(title), quoted(text)));
    if (answered) {
        answered(platform::MessageAnswer::Ok);
    }
}

TestContainer::TestContainer(platform::component::ComponentHost& host, platform::Runtime& runtime,
                             platform::SimulatedRuntime* simulated, QTextStream& out)
    : host_(host),
      runtime_(runtime),
      simulated_(simulated),
      out_(out),
      dialogs_([this](const QString& line) { print(line); }),
      typeLibrary_(host.typeLibrary(QString::fromLatin1(kronel::kClockProgId))) {
    realClock_.start();
}

TestContainer::~TestContainer() {
    clock_.reset();
}

qint64 TestContainer::nowMs() const {
    return simulated_ != nullptr ? simulated_->elapsed() : realClock_.elapsed();
}

void TestContainer::print(const QString& line) {
    out_ << "t=" << nowMs() << ' ' << line << '\n';
    out_.flush();
}

bool TestContainer::fail(const QString& reason) {
    print(QStringLiteral("fail ") + reason);
    return false;
}

bool TestContainer::run(const QString& line) {
    const std::optional<Words> split = splitScriptLine(line);
    if (!split) {
        return fail(QStringLiteral("unclosed quote: ") + line.trimmed());
    }
    const Words& words = *split;
    if (words.isEmpty()) {
        return true;
    }
    const QString command = words.front().text.toLower();
    if (command == QLatin1String("new")) {
        return createInstance(words, false);
    }
    if (command == QLatin1String("load")) {
        return createInstance(words, true);
    }
    if (command == QLatin1String("wait")) {
        return wait(words);
    }
    if (command == QLatin1String("wall")) {
        return setWall(words);
    }
    if (!clock_) {
        return fail(QStringLiteral("no instance for: ") + command);
    }
    try {
        if (command == QLatin1String("put")) {
            return invokeMember(MemberKind::PropertyPut, words);
        }
        if (command == QLatin1String("get")) {
            return invokeMember(MemberKind::PropertyGet, words);
        }
        if (command == QLatin1String("call")) {
            return invokeMember(MemberKind::Method, words);
        }
        if (command == QLatin1String("click") || command == QLatin1String("dblclick") ||
            command == QLatin1String("down") || command == QLatin1String("move") ||
            command == QLatin1String("up")) {
            return mouse(command, words);
        }
        if (command == QLatin1String("cells")) {
            return printCells();
        }
        if (command == QLatin1String("save")) {
            return printSaved();
        }
    } catch (const ComError& error) {
        print(QStringLiteral("error %1 %2").arg(error.number()).arg(error.description()));
        return true;
    }
    return fail(QStringLiteral("unknown command: ") + words.front().text);
}

bool TestContainer::createInstance(const Words& words, bool fromSaved) {
    bool userMode = true;
    PropertyBag saved;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const ScriptWord& word = words.at(i);
        if (i == 1 && !word.quoted &&
            word.text.compare(QLatin1String("design"), Qt::CaseInsensitive) == 0) {
            userMode = false;
            continue;
        }
        const qsizetype equals = word.text.indexOf(QLatin1Char('='));
        if (!fromSaved || word.quoted || equals <= 0) {
            return fail(QStringLiteral("not a KEY=VALUE: ") + word.text);
        }
        const std::optional<QVariant> value = scriptValue({word.text.mid(equals + 1), false});
        if (!value) {
            return fail(QStringLiteral("not a value: ") + word.text);
        }
        saved.write(word.text.left(equals), *value, QVariant());
    }
    clock_.reset();
    kronel::ClockProxy::Options options;
    options.userMode = userMode;
    options.onPropertyChanged = [this](const QString& name) {
        print(QStringLiteral("notify ") + name);
    };
    options.onEvent = [this](int id, QVariantList& arguments) {
        QString line = QStringLiteral("event ") + eventName(id);
        for (const QVariant& argument : arguments) {
            line += QLatin1Char(' ') + formatNumber(argument);
        }
        print(line);
    };
    try {
        clock_ = fromSaved ? std::make_unique<kronel::ClockProxy>(host_, runtime_, dialogs_,
                                                                  &container_, saved, options)
                           : std::make_unique<kronel::ClockProxy>(host_, runtime_, dialogs_,
                                                                  &container_, options);
    } catch (const ComError& error) {
        print(QStringLiteral("error %1 %2").arg(error.number()).arg(error.description()));
    }
    return true;
}

const MemberInfo* TestContainer::findMember(const QString& word, MemberKind kind) const {
    if (!typeLibrary_) {
        return nullptr;
    }
    std::optional<DispId> id;
    if (word.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        bool ok = false;
        const quint32 parsed = word.mid(2).toUInt(&ok, 16);
        if (!ok) {
            return nullptr;
        }
        id = static_cast<DispId>(parsed);
    }
    for (const MemberInfo& member : typeLibrary_->members) {
        const bool named =
            id ? member.id == *id : member.name.compare(word, Qt::CaseInsensitive) == 0;
        if (named && member.kind == kind) {
            return &member;
        }
    }
    return nullptr;
}

bool TestContainer::invokeMember(MemberKind kind, const Words& words) {
    const qsizetype valueCount = words.size() - 2;
    const bool valueAllowed = kind != MemberKind::PropertyGet;
    const bool valueNeeded = kind == MemberKind::PropertyPut;
    if (words.size() < 2 || valueCount > 1 || (valueCount == 1 && !valueAllowed) ||
        (valueCount == 0 && valueNeeded)) {
        return fail(QStringLiteral("usage: put MEMBER VALUE | get MEMBER | call MEMBER [VALUE]"));
    }
    const MemberInfo* member = findMember(words.at(1).text, kind);
    if (member == nullptr) {
        return fail(QStringLiteral("no such member: ") + words.at(1).text);
    }
    QVariantList arguments;
    if (valueCount == 1) {
        const std::optional<QVariant> value = scriptValue(words.at(2));
        if (!value) {
            return fail(QStringLiteral("not a value: ") + words.at(2).text);
        }
        arguments.append(*value);
    }
    const QVariant result = clock_->control().invoke(member->id, kind, arguments);
    if (kind == MemberKind::PropertyGet) {
        print(QStringLiteral("%1 = %2").arg(member->name, formatValue(result, member->type)));
    }
    return true;
}

QString TestContainer::formatValue(const QVariant& value, const QString& type) const {
    if (type == QLatin1String(types::Text)) {
        return quoted(value.toString());
    }
    if (type == QLatin1String(types::Boolean)) {
        return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    }
    return formatNumber(value);
}

QString TestContainer::eventName(int id) const {
    if (typeLibrary_) {
        for (const auto& event : typeLibrary_->events) {
            if (event.id == id) {
                return event.name;
            }
        }
    }
    return QString::number(id);
}

bool TestContainer::mouse(const QString& command, const Words& words) {
    const bool withButton =
        command != QLatin1String("click") && command != QLatin1String("dblclick");
    const qsizetype expected = withButton ? 3 : 2;
    if (words.size() != expected && !(withButton && words.size() == 6)) {
        return fail(withButton ? QStringLiteral("usage: down|move|up CELL BUTTON [SHIFT X Y]")
                               : QStringLiteral("usage: click|dblclick CELL"));
    }
    QList<double> numbers;
    for (qsizetype i = 1; i < words.size(); ++i) {
        bool ok = false;
        numbers.append(words.at(i).text.toDouble(&ok));
        if (!ok || words.at(i).quoted) {
            return fail(QStringLiteral("not a number: ") + words.at(i).text);
        }
    }
    while (numbers.size() < 5) {
        numbers.append(0);
    }
    const int cell = static_cast<int>(numbers.at(0));
    if (cell < 0 || cell >= kCellCount) {
        return fail(QStringLiteral("no such cell: ") + words.at(1).text);
    }
    CellNotificationKind kind = CellNotificationKind::Click;
    if (command == QLatin1String("dblclick")) {
        kind = CellNotificationKind::DblClick;
    } else if (command == QLatin1String("down")) {
        kind = CellNotificationKind::MouseDown;
    } else if (command == QLatin1String("move")) {
        kind = CellNotificationKind::MouseMove;
    } else if (command == QLatin1String("up")) {
        kind = CellNotificationKind::MouseUp;
    }
    const bool delivered =
        clock_->notifyCell(cell, kind, static_cast<int>(numbers.at(1)),
                           static_cast<int>(numbers.at(2)), numbers.at(3), numbers.at(4));
    return delivered || fail(QStringLiteral("the control takes no cell notifications"));
}

bool TestContainer::wait(const Words& words) {
    // Decimal digits only, and no more than a Qt timer takes: anything else is refused
    // rather than wrapped or clamped into some other wait.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    const bool plain =
        words.size() == 2 && !words.at(1).quoted && digits.match(words.at(1).text).hasMatch();
    const qint64 ms = plain ? words.at(1).text.toLongLong() : -1;
    if (ms < 0 || ms > std::numeric_limits<int>::max()) {
        return fail(
            QStringLiteral("usage: wait MS (0 to %1)").arg(std::numeric_limits<int>::max()));
    }
    if (simulated_ != nullptr) {
        simulated_->advance(ms);
        return true;
    }
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(ms), &loop, &QEventLoop::quit);
    loop.exec();
    return true;
}

bool TestContainer::setWall(const Words& words) {
    const QDateTime wall =
        words.size() == 2 ? QDateTime::fromString(words.at(1).text, Qt::ISODate) : QDateTime();
    if (!wall.isValid()) {
        return fail(QStringLiteral("usage: wall YYYY-MM-DDTHH:MM:SS"));
    }
    if (simulated_ == nullptr) {
        return fail(QStringLiteral("wall needs virtual time (without --real)"));
    }
    simulated_->setLocalNow(wall);
    return true;
}

bool TestContainer::printCells() {
    QString line = QStringLiteral("cells");
    for (int cell = 0; cell < kCellCount; ++cell) {
        const std::optional<int> glyph = clock_->cellGlyph(cell);
        if (!glyph) {
            return fail(QStringLiteral("the control does not show its cells"));
        }
        line += QLatin1Char(' ') + QString::number(*glyph);
    }
    print(line);
    const QSize size = clock_->sizeTwips().value_or(QSize());
    print(QStringLiteral("size %1 %2").arg(size.width()).arg(size.height()));
    return true;
}

bool TestContainer::printSaved() {
    PropertyBag saved;
    clock_->control().writeProperties(saved);
    for (const auto& [key, value] : saved.entries()) {
        const QString shown =
            value.typeId() == QMetaType::QString ? quoted(value.toString()) : formatNumber(value);
        print(key + QLatin1Char('=') + shown);
    }
    return true;
}

}  // namespace testcon
