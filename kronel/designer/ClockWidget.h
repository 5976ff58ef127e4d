#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <memory>

#include "kronel/host/ClockProxy.h"

namespace kronel::designer {

// The Clock as Qt Designer places it on a form. It hosts a real Clock through the
// component host with UserMode False, as a designer must: the time-of-day clock does
// not start and the text properties follow their designer rules. The seven saved
// properties are Qt properties that forward by member id, so the property editor
// edits the control itself and the form stores what the control holds.
class ClockWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor BorderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(QString ImpostaSveglia READ impostaSveglia WRITE setImpostaSveglia)
    Q_PROPERTY(Tipox Tipo READ tipo WRITE setTipo)
    Q_PROPERTY(QString ImpostaCountReverse READ impostaCountReverse WRITE setImpostaCountReverse)
    Q_PROPERTY(bool EnableEdit READ enableEdit WRITE setEnableEdit)
    Q_PROPERTY(bool EnableClock READ enableClock WRITE setEnableClock)
    Q_PROPERTY(Fuso FusoOrario READ fusoOrario WRITE setFusoOrario)

public:
    // The control's modes, as Designer's property editor names them. C++ names cannot
    // hold the blank of "Count Down".
    enum Tipox {
        ora = kronel::ora,
        Ora24 = kronel::Ora24,
        Cronometro = kronel::Cronometro,
        CountDown = kronel::CountDown
    };
    Q_ENUM(Tipox)

    // The hour offsets: OraAddPiu<n> is "OraAdd + n", OraAddMeno<n> is "OraAdd - n".
    enum Fuso {
        OraLocale = kFusoLocal,
        OraAddPiu1 = fusoAhead(1),
        OraAddPiu2,
        OraAddPiu3,
        OraAddPiu4,
        OraAddPiu5,
        OraAddPiu6,
        OraAddPiu7,
        OraAddPiu8,
        OraAddPiu9,
        OraAddPiu10,
        OraAddPiu11,
        OraAddPiu12,
        OraAddMeno1 = fusoBehind(1),
        OraAddMeno2,
        OraAddMeno3,
        OraAddMeno4,
        OraAddMeno5,
        OraAddMeno6,
        OraAddMeno7,
        OraAddMeno8,
        OraAddMeno9,
        OraAddMeno10,
        OraAddMeno11
    };
    Q_ENUM(Fuso)
    static_assert(OraAddPiu12 == fusoAhead(kFusoMostHoursAhead) &&
                  OraAddMeno11 == fusoBehind(kFusoMostHoursBehind));

    // A Clock with its first properties. Raises ComError when the class cannot be
    // created (the library is neither registered nor installed beside the plugin).
    explicit ClockWidget(QWidget* parent = nullptr);
    ~ClockWidget() override;

    QSize sizeHint() const override;

    QColor borderColor() const;
    void setBorderColor(const QColor& color);
    QString impostaSveglia() const { return get(member::ImpostaSveglia).toString(); }
    void setImpostaSveglia(const QString& text) { put(member::ImpostaSveglia, text); }
    Tipox tipo() const { return static_cast<Tipox>(get(member::Tipo).toInt()); }
    void setTipo(Tipox tipo) { put(member::Tipo, static_cast<int>(tipo)); }
    QString impostaCountReverse() const { return get(member::ImpostaCountReverse).toString(); }
    void setImpostaCountReverse(const QString& text) { put(member::ImpostaCountReverse, text); }
    bool enableEdit() const { return get(member::EnableEdit).toBool(); }
    void setEnableEdit(bool enabled) { put(member::EnableEdit, enabled); }
    bool enableClock() const { return get(member::EnableClock).toBool(); }
    void setEnableClock(bool enabled) { put(member::EnableClock, enabled); }
    Fuso fusoOrario() const { return static_cast<Fuso>(get(member::FusoOrario).toInt()); }
    void setFusoOrario(Fuso fuso) { put(member::FusoOrario, static_cast<int>(fuso)); }

private:
    QVariant get(platform::component::DispId id) const { return clock_->get(id); }
    void put(platform::component::DispId id, const QVariant& value);
    // The control fits itself to its mode; the form follows its size.
    void fitToControl();
    // The control changed a property itself (EnableClock after Tipo): the form
    // holding it is to be saved and the property editor is to show the new value.
    void onPropertyChanged(const QString& name);

    std::unique_ptr<ClockProxy> clock_;
};

}  // namespace kronel::designer
