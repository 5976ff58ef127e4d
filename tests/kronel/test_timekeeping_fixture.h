#pragma once

// A Clock in one of its timekeeping modes on virtual time, and a recorder of the clock
// texts a host would read while time runs.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include "ClockFixture.h"
#include "QtPrinting.h"
#include "kronel/core/ClockState.h"

namespace kronel::testing {

// A clock text as the host first read it, and when.
struct TextChange {
    qint64 atMs;
    QString text;
};

// The days of 2026 on which Rome's clocks go from 02:00 to 03:00 and from 03:00 back
// to 02:00.
inline const QDate kSpringForward{2026, 3, 29};
inline const QDate kFallBack{2026, 10, 25};

class TimekeepingFixture : public ClockFixture {
protected:
    // A countdown clock with its preset; the wall clock's seconds begin at whole
    // multiples of 1000 virtual ms.
    void createCountdown(const QString& preset) {
        createNew();
        put(member::Tipo, CountDown);
        put(member::ImpostaCountReverse, preset);
        clearRecords();
    }

    void createStopwatch() {
        createNew();
        put(member::Tipo, Cronometro);
        clearRecords();
    }

    // A running time-of-day clock, switched on at that local time of day.
    void startTimeOfDay(Tipox mode, const QTime& local, int fusoOrario = 0) {
        createNew();
        put(member::Tipo, mode);
        put(member::FusoOrario, fusoOrario);
        setWall(local);
        put(member::EnableClock, true);
        clearRecords();
    }

    // The wall clock at that time of day now, on the test's day.
    void setWall(const QTime& local) { runtime.setLocalNow(QDateTime(kDay, local)); }

    // Runs virtual time forward one millisecond at a time, noting every change of the
    // clock text between those steps.
    QList<TextChange> runRecording(qint64 ms) {
        QList<TextChange> changes;
        QString last = clockText();
        const qint64 until = runtime.elapsed() + ms;
        while (runtime.elapsed() < until) {
            runtime.advance(1);
            const QString text = clockText();
            if (text != last) {
                changes.append({runtime.elapsed(), text});
                last = text;
            }
        }
        return changes;
    }

    static QStringList textsOf(const QList<TextChange>& changes) {
        QStringList texts;
        for (const TextChange& change : changes) {
            texts.append(change.text);
        }
        return texts;
    }

    QList<RaisedEvent> eventsOf(int id) const {
        QList<RaisedEvent> found;
        for (const RaisedEvent& event : events) {
            if (event.id == id) {
                found.append(event);
            }
        }
        return found;
    }

    // The countdown texts from "hh.mm.ss" of from down to zero, one a second.
    static QStringList countdownTexts(int from) {
        QStringList texts;
        for (int s = from; s >= 0; --s) {
            texts.append(QTime(0, 0).addSecs(s).toString(QStringLiteral("hh.mm.ss")));
        }
        return texts;
    }

    // A moment of a zone with daylight saving, whatever zone the machine is in.
    static QDateTime inRome(const QDate& day, const QTime& time) {
        return QDateTime(day, time, QTimeZone("Europe/Rome"));
    }

    static inline const QDate kDay{2026, 6, 1};
};

}  // namespace kronel::testing
