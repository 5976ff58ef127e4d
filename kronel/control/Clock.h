#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>
#include <memory>

#include "kronel/core/FaceContext.h"
#include "kronel/core/TimekeepingContext.h"
#include "kronel/face/ClockFace.h"
#include "kronel/timekeeping/CountingEngine.h"
#include "kronel/timekeeping/TimeOfDay.h"
#include "platform/component/Control.h"
#include "platform/time/Runtime.h"

namespace kronel {

// The seven-segment clock control: time of day, stopwatch and countdown.
//
// Hosts reach it through Control::invoke by member id. The invokable methods below
// are for hosts that inspect or drive the face without a screen (tests, the test
// container); they are called by name through the meta-object system. It serves its
// face and its timekeeping privately, through the narrow interface each part needs.
class Clock : public QWidget,
              public platform::component::Control,
              private FaceContext,
              private TimekeepingContext {
    Q_OBJECT

public:
    Clock(platform::component::Site& site, QWidget* parent);
    ~Clock() override;

    // How many Clocks of this library are alive.
    static int liveInstances();

    // Control
    QWidget* widget() override { return this; }
    QVariant invoke(platform::component::DispId id, platform::component::InvokeKind kind,
                    QVariantList& arguments) override;
    void initNew() override;
    void readProperties(const platform::component::PropertyBag& bag) override;
    void writeProperties(platform::component::PropertyBag& bag) const override;

    // The members of _Clock.
    quint32 borderColor() const { return face_.borderColor(); }
    void setBorderColor(quint32 color);
    const QString& impostaSveglia() const { return state_.m_ImpostaSveglia; }
    void setImpostaSveglia(const QString& text);
    qint32 tipo() const override { return state_.m_Tipo; }
    void setTipo(qint32 tipo);
    void azzera();
    void cronoStart() { counting_.cronoStart(); }
    void cronoStop() { counting_.cronoStop(); }
    void cronoPause() { counting_.cronoPause(); }
    const QString& impostaCountReverse() const { return state_.m_ImpostaCountReverse; }
    void setImpostaCountReverse(const QString& text);
    const QString& clockToString() const { return state_.m_ClockText; }
    void stringToClock(const QString& text) override;
    bool enableEdit() const { return state_.m_EnableEdit; }
    void setEnableEdit(bool enabled);
    qint32 hWnd();
    bool enableClock() const { return state_.m_EnableClock; }
    void setEnableClock(bool enabled) override;
    qint32 fusoOrario() const { return state_.m_FusoOrario; }
    void setFusoOrario(qint32 fuso);
    void setLocalTime(const QString& ora);

    // The face, read without a screen.
    Q_INVOKABLE int cellGlyph(int cell) const { return face_.glyphAt(cell); }
    Q_INVOKABLE QRect cellTwips(int cell) const { return face_.cellTwips(cell); }
    Q_INVOKABLE QSize sizeTwips() const { return face_.controlTwips(); }
    // 0 as designed, 1 the standard arrow, 99 the edit pointer.
    Q_INVOKABLE int mousePointer() const { return mousePointer_; }
    Q_INVOKABLE bool countingTickerEnabled() const { return countingTicker_->isEnabled(); }
    Q_INVOKABLE bool timeOfDayTickerEnabled() const { return timeOfDayTicker_->isEnabled(); }
    // A cell notification as a real mouse would give it (kind: CellNotificationKind).
    Q_INVOKABLE void notifyCell(int cell, int kind, int button = 0, int shift = 0, double x = 0,
                                double y = 0);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // FaceContext and TimekeepingContext
    ClockState& state() override { return state_; }
    platform::Runtime& runtime() override;
    platform::Ticker& countingTicker() override { return *countingTicker_; }
    platform::Ticker& timeOfDayTicker() override { return *timeOfDayTicker_; }
    void paintCell(int cell, int glyph) override { face_.paintCell(cell, glyph); }
    void showClockText(const QString& text) override;
    void raiseEvent(int eventId) override;

    bool userMode() const;
    void onCellNotification(const CellNotification& notification);
    void raiseMouseEvent(int eventId, const CellNotification& notification);
    void setMousePointer(int kind);
    void notifyChanged(const char* property);

    platform::component::Site& site_;
    std::unique_ptr<platform::Ticker> countingTicker_;
    std::unique_ptr<platform::Ticker> timeOfDayTicker_;
    ClockState state_;
    ClockFace face_;
    CountingEngine counting_;
    TimeOfDay timeOfDay_;
    int mousePointer_ = 0;
};

}  // namespace kronel
