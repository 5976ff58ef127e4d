#pragma once

#include <QMetaObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "kronel/core/ClockMembers.h"
#include "platform/component/ClassDiscovery.h"
#include "platform/component/ComponentHost.h"

namespace kronel {

// How a host wants to hear from its Clock, given at creation so that nothing the
// control reports while it is being made is missed.
struct ClockProxyOptions {
    // The ambient UserMode: false while a designer hosts the Clock.
    bool userMode = true;
    // Every event, with its arguments; the handler may change those passed by reference.
    std::function<void(int eventId, QVariantList& arguments)> onEvent;
    // A persisted property changed its value.
    std::function<void(const QString& property)> onPropertyChanged;
};

// One Clock as a host uses it: created through the component host by the Clock's
// programmatic identifier, called by member id, heard through callbacks. The host never
// links the control library. Everything the control raises (and a creation that
// fails) reaches the caller as platform::component::ComError.
class ClockProxy {
public:
    using Options = ClockProxyOptions;

    // Makes the Clock creatable through host, from this machine's registry or else from
    // the first of candidateLibraries that serves it (see platform::component::findClass).
    static platform::component::ClassSource findClass(
        platform::component::ComponentHost& host, const QStringList& candidateLibraries) {
        return platform::component::findClass(host, QString::fromLatin1(kClockProgId),
                                              QString::fromLatin1(kClockClassId),
                                              candidateLibraries);
    }

    // A new Clock with its first properties, as a designer places one.
    ClockProxy(platform::component::ComponentHost& host, platform::Runtime& runtime,
               platform::Dialogs& dialogs, QWidget* parent, Options options = {})
        : ClockProxy(runtime, dialogs, std::move(options)) {
        control_ = host.createNew(QString::fromLatin1(kClockProgId), site_, parent);
    }
    // A Clock restored from the property set saved with its window.
    ClockProxy(platform::component::ComponentHost& host, platform::Runtime& runtime,
               platform::Dialogs& dialogs, QWidget* parent,
               const platform::component::PropertyBag& saved, Options options = {})
        : ClockProxy(runtime, dialogs, std::move(options)) {
        control_ = host.createFromSaved(QString::fromLatin1(kClockProgId), site_, parent, saved);
    }
    // The control goes before the site it reports to.
    ~ClockProxy() { control_.reset(); }

    ClockProxy(const ClockProxy&) = delete;
    ClockProxy& operator=(const ClockProxy&) = delete;

    QWidget* widget() const { return control_->widget(); }
    // The ambient UserMode changes, as when a designer starts running its form.
    void setUserMode(bool userMode) { site_.setUserMode(userMode); }

    // For what the members do not reach: saving the properties, calling with
    // arguments passed by reference.
    platform::component::Control& control() const { return *control_; }

    QVariant get(platform::component::DispId member) const {
        QVariantList none;
        return control_->invoke(member, platform::component::InvokeKind::PropertyGet, none);
    }
    void put(platform::component::DispId member, const QVariant& value) {
        QVariantList arguments{value};
        control_->invoke(member, platform::component::InvokeKind::PropertyPut, arguments);
    }
    void call(platform::component::DispId member, QVariantList arguments = {}) {
        control_->invoke(member, platform::component::InvokeKind::Method, arguments);
    }

    void stringToClock(const QString& clockText) { put(member::StringToClock, clockText); }
    QString clockToString() const { return get(member::ClockToString).toString(); }
    void setImpostaCountReverse(const QString& clockText) {
        put(member::ImpostaCountReverse, clockText);
    }
    void cronoStart() { call(member::CronoStart); }
    void cronoStop() { call(member::CronoStop); }

    // Called on the Click event (the operator clicked a cell), after any edit of the
    // digit under the mouse and after Options::onEvent.
    void setOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }

    // The face, read and driven without a screen through the control's invokable
    // methods; nothing when the control does not offer them.
    std::optional<int> cellGlyph(int cell) const {
        int glyph = 0;
        return QMetaObject::invokeMethod(widget(), "cellGlyph", Q_RETURN_ARG(int, glyph),
                                         Q_ARG(int, cell))
                   ? std::optional<int>(glyph)
                   : std::nullopt;
    }
    std::optional<QRect> cellTwips(int cell) const {
        QRect rect;
        return QMetaObject::invokeMethod(widget(), "cellTwips", Q_RETURN_ARG(QRect, rect),
                                         Q_ARG(int, cell))
                   ? std::optional<QRect>(rect)
                   : std::nullopt;
    }
    std::optional<QSize> sizeTwips() const {
        QSize size;
        return QMetaObject::invokeMethod(widget(), "sizeTwips", Q_RETURN_ARG(QSize, size))
                   ? std::optional<QSize>(size)
                   : std::nullopt;
    }
    // A cell notification as a real mouse would give it; false when not delivered.
    bool notifyCell(int cell, CellNotificationKind kind, int button = 0, int shift = 0,
                    double x = 0, double y = 0) {
        return QMetaObject::invokeMethod(widget(), "notifyCell", Q_ARG(int, cell),
                                         Q_ARG(int, static_cast<int>(kind)), Q_ARG(int, button),
                                         Q_ARG(int, shift), Q_ARG(double, x), Q_ARG(double, y));
    }

private:
    ClockProxy(platform::Runtime& runtime, platform::Dialogs& dialogs, Options options)
        : site_(runtime, dialogs, options.userMode) {
        site_.onPropertyChanged = std::move(options.onPropertyChanged);
        site_.onEvent = [this, onEvent = std::move(options.onEvent)](int eventId,
                                                                     QVariantList& arguments) {
            if (onEvent) {
                onEvent(eventId, arguments);
            }
            if (eventId == event::Click && onClick_) {
                onClick_();
            }
        };
    }

    platform::component::HostSite site_;
    std::function<void()> onClick_;
    std::unique_ptr<platform::component::Control> control_;
};

}  // namespace kronel
