#include "kronel/control/Clock.h"

#include <QHideEvent>
#include <QTime>
#include <atomic>
#include <optional>

#include "kronel/core/ClockText.h"
#include "kronel/face/Glyphs.h"
#include "kronel/face/MouseEditing.h"
#include "kronel/face/Painting.h"
#include "kronel/face/TipoLayout.h"
#include "platform/component/ComError.h"
#include "platform/time/Runtime.h"
#include "platform/ui/Dialogs.h"

namespace kronel {

using platform::component::ComError;
using platform::component::PropertyBag;

namespace {

std::atomic<int> liveClocks{0};

constexpr int kCountingTickerIntervalMs = 1;
constexpr int kTimeOfDayTickerIntervalMs = 180;
constexpr int kStandardPointer = 1;
constexpr int kEditPointer = 99;

const QString kZeroText = QString::fromLatin1(kZeroClockText);
const QString kUnsetAlarm = QString::fromLatin1(kUnsetAlarmText);
const quint32 kRed = toOleColor(Qt::red);

// The saved property keys, in writing order.
const QString kBorderColorKey = QStringLiteral("BorderColor");
const QString kImpostaSvegliaKey = QStringLiteral("ImpostaSveglia");
const QString kTipoKey = QStringLiteral("Tipo");
const QString kImpostaCountReverseKey = QStringLiteral("ImpostaCountReverse");
const QString kEnableEditKey = QStringLiteral("EnableEdit");
const QString kEnableClockKey = QStringLiteral("EnableClock");
const QString kFusoOrarioKey = QStringLiteral("FusoOrario");

ComError stringToClockError() {
    return ComError(10002, QStringLiteral("Errore proprietà StringToClock :errore nella stringa"));
}

ComError impostaSvegliaError() {
    return ComError(10003, QStringLiteral("Errore proprietà ImpostaSveglia :errore nella stringa"));
}

ComError impostaCountReverseError() {
    return ComError(10001, QStringLiteral("errore nella proprietà ImpostaCountReverse [La stringa "
                                          "non è stata accettata]"));
}

// A clock text has its full stops at characters 3 and 6.
bool hasClockSeparators(const QString& text) {
    return text.size() >= 6 && text.at(2) == QLatin1Char('.') && text.at(5) == QLatin1Char('.');
}

// Hours and minutes, optionally seconds, separated by ":" or ".", in 24-hour or
// 12-hour form.
std::optional<QTime> readTime(const QString& text) {
    static const QStringList formats = {QStringLiteral("H:m:s"),    QStringLiteral("H:m"),
                                        QStringLiteral("H.m.s"),    QStringLiteral("H.m"),
                                        QStringLiteral("h:m:s AP"), QStringLiteral("h:m AP"),
                                        QStringLiteral("h.m.s AP"), QStringLiteral("h.m AP")};
    const QString trimmed = text.trimmed();
    for (const QString& format : formats) {
        const QTime time = QTime::fromString(trimmed, format);
        if (time.isValid()) {
            return time;
        }
    }
    return std::nullopt;
}

}  // namespace

Clock::Clock(platform::component::Site& site, QWidget* parent)
    : QWidget(parent),
      site_(site),
      countingTicker_(site.runtime().createTicker()),
      timeOfDayTicker_(site.runtime().createTicker()),
      face_(*this),
      counting_(*this),
      timeOfDay_(*this) {
    ++liveClocks;
    countingTicker_->setInterval(kCountingTickerIntervalMs);
    countingTicker_->setOnTick([this] { counting_.onCountingTick(); });
    timeOfDayTicker_->setInterval(kTimeOfDayTickerIntervalMs);
    timeOfDayTicker_->setOnTick([this] { timeOfDay_.onTimeOfDayTick(); });
    face_.onNotification = [this](const CellNotification& n) { onCellNotification(n); };
}

Clock::~Clock() {
    countingTicker_->setEnabled(false);
    timeOfDayTicker_->setEnabled(false);
    --liveClocks;
}

int Clock::liveInstances() {
    return liveClocks;
}

platform::Runtime& Clock::runtime() {
    return site_.runtime();
}

bool Clock::userMode() const {
    return site_.userMode();
}

void Clock::initNew() {
    state_.m_ImpostaSveglia = kUnsetAlarm;
    state_.m_Tipo = ora;
    state_.m_ImpostaCountReverse = kZeroText;
    state_.m_EnableEdit = false;
    state_.m_EnableClock = true;
    state_.m_FusoOrario = 0;
    azzera();
}

void Clock::readProperties(const PropertyBag& bag) {
    // Values are stored as read: a saved set is trusted, the lets' checks do not apply.
    face_.setBorderColor(
        static_cast<quint32>(bag.read(kBorderColorKey, qint16(kRed)).toLongLong()));
    state_.m_ImpostaSveglia = bag.read(kImpostaSvegliaKey, kUnsetAlarm).toString();
    state_.m_Tipo = bag.read(kTipoKey, qint16(ora)).toInt();
    state_.m_ImpostaCountReverse = bag.read(kImpostaCountReverseKey, kZeroText).toString();
    state_.m_EnableEdit = bag.read(kEnableEditKey, false).toBool();
    state_.m_EnableClock = bag.read(kEnableClockKey, true).toBool();
    state_.m_FusoOrario = bag.read(kFusoOrarioKey, QStringLiteral("0")).toInt();
    if (state_.m_EnableEdit) {
        setMousePointer(kEditPointer);
    }
    applyTipoLayout(*this, face_, state_.m_Tipo);
    if (state_.m_EnableClock && userMode()) {
        timeOfDay_.loadTimeOfDay();
        timeOfDayTicker_->setEnabled(true);
    }
}

void Clock::writeProperties(PropertyBag& bag) const {
    bag.write(kBorderColorKey, static_cast<qint32>(face_.borderColor()), qint16(kRed));
    bag.write(kImpostaSvegliaKey, state_.m_ImpostaSveglia, kUnsetAlarm);
    bag.write(kTipoKey, state_.m_Tipo, qint16(ora));
    bag.write(kImpostaCountReverseKey, state_.m_ImpostaCountReverse, kZeroText);
    bag.write(kEnableEditKey, state_.m_EnableEdit, false);
    bag.write(kEnableClockKey, state_.m_EnableClock, true);
    bag.write(kFusoOrarioKey, state_.m_FusoOrario, QStringLiteral("0"));
}

void Clock::hideEvent(QHideEvent* event) {
    // Only the host hiding or closing its window stops the clock. The window system's
    // hide (minimising) is not the host's: a count or time of day runs on beneath it,
    // and nothing would start them again on restore.
    if (!event->spontaneous()) {
        timeOfDayTicker_->setEnabled(false);
        countingTicker_->setEnabled(false);
    }
    QWidget::hideEvent(event);
}

void Clock::showClockText(const QString& text) {
    kronel::showClockText(*this, text);
}

void Clock::stringToClock(const QString& text) {
    if (!hasClockSeparators(text) || invalidTimeDigits(stringToDigits(text))) {
        throw stringToClockError();
    }
    showClockText(text);
}

void Clock::setImpostaSveglia(const QString& text) {
    if (!hasClockSeparators(text)) {
        if (userMode()) {
            throw impostaSvegliaError();
        }
        return;
    }
    if (invalidTimeDigits(stringToDigits(text))) {
        if (userMode()) {
            // A running host that is told a time was refused keeps the alarm it had. The
            // unset alarm text is refused too, yet stored: it is how a host switches the
            // alarm off.
            if (text == kUnsetAlarm) {
                state_.m_ImpostaSveglia = kUnsetAlarm;
            }
            throw impostaSvegliaError();
        }
        state_.m_ImpostaSveglia = kUnsetAlarm;
    } else {
        state_.m_ImpostaSveglia = text;
    }
    notifyChanged("ImpostaSveglia");
}

void Clock::setImpostaCountReverse(const QString& text) {
    state_.m_ImpostaCountReverse = text;
    if (invalidCountReverse(text)) {
        state_.m_ImpostaCountReverse = kZeroText;
        if (userMode()) {
            throw impostaCountReverseError();
        }
    }
    notifyChanged("ImpostaCountReverse");
}

void Clock::setBorderColor(quint32 color) {
    face_.setBorderColor(color);
    notifyChanged("BorderColor");
}

void Clock::setTipo(qint32 tipo) {
    state_.m_Tipo = tipo;
    applyTipoLayout(*this, face_, state_.m_Tipo);
    notifyChanged("Tipo");
}

void Clock::azzera() {
    kronel::azzera(*this);
}

void Clock::setEnableEdit(bool enabled) {
    state_.m_EnableEdit = enabled;
    setMousePointer(enabled ? kEditPointer : kStandardPointer);
    notifyChanged("EnableEdit");
}

qint32 Clock::hWnd() {
    return static_cast<qint32>(winId());
}

void Clock::setEnableClock(bool enabled) {
    state_.m_EnableClock = enabled;
    if (userMode()) {
        if (state_.m_EnableClock) {
            timeOfDay_.loadTimeOfDay();
            timeOfDayTicker_->setEnabled(true);
        } else {
            timeOfDayTicker_->setEnabled(false);
        }
    }
    // The counting modes never run the time of day.
    if (tipo() == Cronometro || (tipo() == CountDown && enabled)) {
        state_.m_EnableClock = false;
        timeOfDayTicker_->setEnabled(false);
    }
    notifyChanged("EnableClock");
}

void Clock::setFusoOrario(qint32 fuso) {
    state_.m_FusoOrario = fuso;
    notifyChanged("FusoOrario");
}

void Clock::setLocalTime(const QString& ora) {
    const std::optional<QTime> time = readTime(ora);
    if (time && site_.runtime().setLocalTimeOfDay(*time).ok()) {
        return;
    }
    site_.dialogs().openMessageBox(this, QStringLiteral("Errore Errata Ora"),
                                   QStringLiteral("Clock"), platform::MessageButtons::Ok,
                                   platform::MessageIcon::Critical);
}

void Clock::raiseEvent(int eventId) {
    QVariantList noArguments;
    site_.raiseEvent(eventId, noArguments);
}

void Clock::notifyCell(int cell, int kind, int button, int shift, double x, double y) {
    face_.notify({cell, static_cast<CellNotificationKind>(kind), static_cast<qint16>(button),
                  static_cast<qint16>(shift), static_cast<float>(x), static_cast<float>(y)});
}

void Clock::onCellNotification(const CellNotification& notification) {
    switch (notification.kind) {
        case CellNotificationKind::Click:
            raiseEvent(event::Click);
            break;
        case CellNotificationKind::DblClick:
            raiseEvent(event::DblClick);
            break;
        case CellNotificationKind::MouseDown:
            raiseMouseEvent(event::MouseDown, notification);
            break;
        case CellNotificationKind::MouseMove:
            raiseMouseEvent(event::MouseMove, notification);
            break;
        case CellNotificationKind::MouseUp:
            // The host hears of the release once the edit is complete.
            editOnRelease(*this, notification.cell, notification.button);
            raiseMouseEvent(event::MouseUp, notification);
            break;
    }
}

void Clock::raiseMouseEvent(int eventId, const CellNotification& notification) {
    QVariantList arguments{
        QVariant::fromValue(notification.button), QVariant::fromValue(notification.shift),
        QVariant::fromValue(notification.x), QVariant::fromValue(notification.y)};
    site_.raiseEvent(eventId, arguments);
}

void Clock::setMousePointer(int kind) {
    mousePointer_ = kind;
    if (kind == kEditPointer) {
        setCursor(editPointer());
    } else {
        setCursor(Qt::ArrowCursor);
    }
}

void Clock::notifyChanged(const char* property) {
    site_.propertyChanged(QString::fromLatin1(property));
}

}  // namespace kronel
