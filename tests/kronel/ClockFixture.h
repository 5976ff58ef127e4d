#pragma once

// A Clock created the way hosts create it: through the component host, by its
// programmatic identifier, from the built library registered in a private registry,
// on virtual time with scripted message boxes.

#include <gtest/gtest.h>

#include <QList>
#include <QMetaObject>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>

#include "QtPrinting.h"
#include "kronel/host/ClockProxy.h"
#include "platform/component/ComError.h"
#include "platform/component/ComponentHost.h"
#include "platform/time/SimulatedRuntime.h"
#include "platform/ui/ScriptedDialogs.h"

#ifndef KRONEL_LIBRARY_PATH
#error "KRONEL_LIBRARY_PATH must name the built control library"
#endif

namespace kronel::testing {

using platform::component::ComError;
using platform::component::DispId;
using platform::component::InvokeKind;
using platform::component::PropertyBag;

// One private registry for the whole test process, holding the built library.
inline platform::component::ComponentHost& sharedHost() {
    static QTemporaryDir directory;
    static std::unique_ptr<platform::component::ComponentHost> host = [] {
        qputenv("COMPONENT_REGISTRY", directory.filePath("registry.ini").toLocal8Bit());
        auto made = std::make_unique<platform::component::ComponentHost>();
        const platform::Status registered = made->registerLibrary(KRONEL_LIBRARY_PATH);
        if (!registered.ok()) {
            ADD_FAILURE() << registered.reason().toStdString();
        }
        return made;
    }();
    return *host;
}

// An event as the host received it, with its arguments after the host's handler.
struct RaisedEvent {
    int id;
    QVariantList arguments;
    qint64 atMs;
};

// The notifications a cell reports, as Clock::notifyCell takes them.
using Mouse = CellNotificationKind;

class ClockFixture : public ::testing::Test {
protected:
    ClockFixture() : dialogs(&runtime) {}

    ~ClockFixture() override { clock.reset(); }

    // A new instance with its first properties (as a designer places one).
    // Each creation starts the records afresh.
    void createNew(bool userMode = true) {
        clock.reset();
        clearRecords();
        clock = std::make_unique<ClockProxy>(sharedHost(), runtime, dialogs, &parent,
                                             recordingOptions(userMode));
    }

    // An instance loaded from a saved set (as a host program creates its window).
    void createFromSaved(const PropertyBag& saved, bool userMode = true) {
        clock.reset();
        clearRecords();
        clock = std::make_unique<ClockProxy>(sharedHost(), runtime, dialogs, &parent, saved,
                                             recordingOptions(userMode));
    }

    // Saved sets in the text form of PropertyBag, one "key = value" per line.
    static PropertyBag savedSet(const QString& text) { return PropertyBag::fromText(text); }

    QVariant get(DispId id) { return clock->get(id); }
    void put(DispId id, const QVariant& value) { clock->put(id, value); }
    void call(DispId id, QVariantList arguments = {}) { clock->call(id, std::move(arguments)); }
    // The error number a let raises, or nothing when it is accepted.
    std::optional<int> putError(DispId id, const QVariant& value) {
        try {
            put(id, value);
        } catch (const ComError& error) {
            lastError = error.description();
            return error.number();
        }
        return std::nullopt;
    }

    QString clockText() { return clock->clockToString(); }

    QWidget* widget() const { return clock->widget(); }

    // The glyph a cell shows (0 for none).
    int glyph(int cell) const {
        const std::optional<int> shown = clock->cellGlyph(cell);
        EXPECT_TRUE(shown.has_value());
        return shown.value_or(-1);
    }
    // The glyphs of cells first to last.
    QList<int> glyphs(int first = 0, int last = 11) const {
        QList<int> shown;
        for (int cell = first; cell <= last; ++cell) {
            shown.append(glyph(cell));
        }
        return shown;
    }
    // The six digit cells as the digits they show ("?" for a cell showing no digit).
    QString shownDigits() const {
        QString digits;
        for (int cell = 0; cell <= 5; ++cell) {
            const int g = glyph(cell);
            digits += (g >= 1 && g <= 10) ? QChar('0' + g - 1) : QChar('?');
        }
        return digits;
    }
    QRect cellTwips(int cell) const {
        const std::optional<QRect> rect = clock->cellTwips(cell);
        EXPECT_TRUE(rect.has_value());
        return rect.value_or(QRect());
    }
    QSize sizeTwips() const {
        const std::optional<QSize> size = clock->sizeTwips();
        EXPECT_TRUE(size.has_value());
        return size.value_or(QSize());
    }
    // 0 as designed, 1 the standard arrow, 99 the edit pointer.
    int mousePointer() const { return intQuery("mousePointer"); }
    bool countingTickerEnabled() const { return boolQuery("countingTickerEnabled"); }
    bool timeOfDayTickerEnabled() const { return boolQuery("timeOfDayTickerEnabled"); }

    // A mouse notification of one cell, as the cell would report it.
    void mouse(Mouse kind, int cell, int button = 0, int shift = 0, double x = 0, double y = 0) {
        ASSERT_TRUE(clock->notifyCell(cell, kind, button, shift, x, y));
    }
    void release(int cell, int button) { mouse(Mouse::MouseUp, cell, button); }

    QList<int> eventIds() const {
        QList<int> ids;
        for (const RaisedEvent& event : events) {
            ids.append(event.id);
        }
        return ids;
    }
    void clearRecords() {
        events.clear();
        notifications.clear();
    }

    platform::SimulatedRuntime runtime;
    platform::ScriptedDialogs dialogs;
    QWidget parent;
    std::unique_ptr<ClockProxy> clock;

    QList<RaisedEvent> events;
    QStringList notifications;
    QString lastError;
    // Runs inside the host's handler of every event, after it is recorded.
    std::function<void(int id, QVariantList& arguments)> onEvent;

private:
    // Records every notification and event, then runs onEvent.
    ClockProxy::Options recordingOptions(bool userMode) {
        ClockProxy::Options options;
        options.userMode = userMode;
        options.onPropertyChanged = [this](const QString& name) { notifications.append(name); };
        options.onEvent = [this](int id, QVariantList& arguments) {
            events.append({id, arguments, runtime.elapsed()});
            if (onEvent) {
                onEvent(id, arguments);
            }
        };
        return options;
    }

    // The control's own state, read by name: tests look behind the contract here.
    int intQuery(const char* method) const {
        int result = -1;
        EXPECT_TRUE(QMetaObject::invokeMethod(widget(), method, Q_RETURN_ARG(int, result)))
            << method;
        return result;
    }
    bool boolQuery(const char* method) const {
        bool result = false;
        EXPECT_TRUE(QMetaObject::invokeMethod(widget(), method, Q_RETURN_ARG(bool, result)))
            << method;
        return result;
    }
};

}  // namespace kronel::testing
