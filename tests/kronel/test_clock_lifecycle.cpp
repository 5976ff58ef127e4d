// First properties, saved property sets, the lets of this control's plain
// properties, hiding, and the library's registration and type information.
#include "ClockFixture.h"

namespace kronel::testing {
namespace {

namespace m = member;

// What a new instance shows, and an instance loaded from a set that holds no keys.
class FirstValuesFixture : public ClockFixture {
protected:
    void expectFirstValues() {
        EXPECT_EQ(get(m::Tipo).toInt(), 1);
        EXPECT_EQ(get(m::EnableClock).toBool(), true);
        EXPECT_EQ(get(m::EnableEdit).toBool(), false);
        EXPECT_EQ(get(m::FusoOrario).toInt(), 0);
        EXPECT_EQ(get(m::BorderColor).toLongLong(), 255);
        EXPECT_EQ(get(m::ImpostaSveglia).toString(), "hh.mm.ss");
        EXPECT_EQ(get(m::ImpostaCountReverse).toString(), "00.00.00");
        EXPECT_EQ(clockText(), "00.00.00");
    }
};

class ClockLifecycle : public FirstValuesFixture {};

TEST_F(ClockLifecycle, NewInstanceHasFirstPropertiesAndRunsNothing) {
    createNew();
    expectFirstValues();
    EXPECT_FALSE(countingTickerEnabled());
    EXPECT_FALSE(timeOfDayTickerEnabled());
    EXPECT_TRUE(notifications.isEmpty());
    // The design layout: 1681 wide, zeros and the two colons.
    EXPECT_EQ(sizeTwips(), QSize(1681, 315));
    EXPECT_EQ(glyphs(), (QList<int>{1, 1, 1, 1, 1, 1, 13, 13, 0, 1, 1, 1}));
    EXPECT_EQ(mousePointer(), 0);
}

}  // namespace
}  // namespace kronel::testing

namespace kronel::testing {
namespace {

namespace m = member;

class ClockSavedProperties : public FirstValuesFixture {};

TEST_F(ClockSavedProperties, AnEmptySetGivesTheFirstValuesAndStartsTheTimeOfDay) {
    createFromSaved(PropertyBag());
    expectFirstValues();
    // Unlike a new instance, the layout of the mode is applied and the clock runs.
    EXPECT_EQ(sizeTwips(), QSize(1680, 315));
    EXPECT_TRUE(timeOfDayTickerEnabled());
    EXPECT_FALSE(countingTickerEnabled());
    EXPECT_TRUE(notifications.isEmpty());
}

TEST_F(ClockSavedProperties, ADesignerNeverStartsTheTimeOfDay) {
    createFromSaved(PropertyBag(), /*userMode=*/false);
    EXPECT_EQ(get(m::EnableClock).toBool(), true);
    EXPECT_FALSE(timeOfDayTickerEnabled());
}

TEST_F(ClockSavedProperties, CountDownWithEnableClockTrueLoadsWithTheClockOff) {
    createFromSaved(savedSet("Tipo = 4\nEnableClock = -1 (Boolean)\n"));
    EXPECT_EQ(get(m::Tipo).toInt(), 4);
    EXPECT_EQ(get(m::EnableClock).toBool(), false);
    EXPECT_FALSE(timeOfDayTickerEnabled());
    EXPECT_EQ(notifications, QStringList{"EnableClock"});
}

TEST_F(ClockSavedProperties, KeysMatchInAnyCaseAndValuesAreStoredUnchecked) {
    createFromSaved(
        savedSet("_ExtentX = 2963\n"
                 "bordercolor = 65280 (OLE_COLOR)\n"
                 "IMPOSTASVEGLIA = \"99.99.99\"\n"
                 "impostacountreverse = \"abc\"\n"
                 "tipo = 9\n"
                 "enableedit = -1\n"
                 "enableclock = 0\n"
                 "fusoorario = \"30\"\n"));
    EXPECT_EQ(get(m::BorderColor).toLongLong(), 65280);
    EXPECT_EQ(get(m::ImpostaSveglia).toString(), "99.99.99");
    EXPECT_EQ(get(m::ImpostaCountReverse).toString(), "abc");
    EXPECT_EQ(get(m::Tipo).toInt(), 9);
    EXPECT_EQ(get(m::EnableEdit).toBool(), true);
    EXPECT_EQ(get(m::EnableClock).toBool(), false);
    EXPECT_EQ(get(m::FusoOrario).toInt(), 30);
    // Outside the four modes the design layout stays.
    EXPECT_EQ(sizeTwips(), QSize(1681, 315));
    EXPECT_EQ(mousePointer(), 99);
    EXPECT_FALSE(timeOfDayTickerEnabled());
}

TEST_F(ClockSavedProperties, WritesTheSevenKeysInOrderWithTheirTypes) {
    createNew();
    put(m::BorderColor, 0);
    put(m::Tipo, 3);
    put(m::EnableEdit, true);
    put(m::FusoOrario, 13);
    put(m::ImpostaSveglia, "07.30.00");
    put(m::ImpostaCountReverse, "00.10.00");
    PropertyBag bag;
    clock->control().writeProperties(bag);

    const QList<QPair<QString, QVariant>> expected = {
        {"BorderColor", QVariant::fromValue<qint32>(0)},
        {"ImpostaSveglia", QString("07.30.00")},
        {"Tipo", QVariant::fromValue<qint32>(3)},
        {"ImpostaCountReverse", QString("00.10.00")},
        {"EnableEdit", true},
        {"EnableClock", false},
        {"FusoOrario", QVariant::fromValue<qint32>(13)},
    };
    ASSERT_EQ(bag.entries().size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(bag.entries().at(i).first, expected.at(i).first);
        EXPECT_EQ(bag.entries().at(i).second, expected.at(i).second)
            << expected.at(i).first.toStdString();
    }

    // What was written reads back into the same instance values.
    createFromSaved(PropertyBag::fromText(bag.toText()));
    EXPECT_EQ(get(m::BorderColor).toLongLong(), 0);
    EXPECT_EQ(get(m::Tipo).toInt(), 3);
    EXPECT_EQ(get(m::EnableEdit).toBool(), true);
    EXPECT_EQ(get(m::FusoOrario).toInt(), 13);
    EXPECT_EQ(get(m::ImpostaSveglia).toString(), "07.30.00");
    EXPECT_EQ(get(m::ImpostaCountReverse).toString(), "00.10.00");
}

class ClockProperties : public ClockFixture {};

TEST_F(ClockProperties, EveryPersistedLetNotifiesItsName) {
    struct LetCase {
        DispId id;
        QVariant value;
        const char* name;
    };
    const LetCase cases[] = {
        {m::BorderColor, 0, "BorderColor"},
        {m::Tipo, 4, "Tipo"},
        {m::EnableEdit, -1, "EnableEdit"},
        {m::EnableClock, 0, "EnableClock"},
        {m::FusoOrario, 5, "FusoOrario"},
        {m::ImpostaSveglia, "07.00.00", "ImpostaSveglia"},
        {m::ImpostaCountReverse, "00.01.00", "ImpostaCountReverse"},
    };
    for (const LetCase& c : cases) {
        createNew();
        put(c.id, c.value);
        // Tipo 4 also turns the time of day off, through EnableClock.
        const QStringList expected =
            c.id == m::Tipo ? QStringList{"EnableClock", c.name} : QStringList{c.name};
        EXPECT_EQ(notifications, expected) << c.name;
    }
    createNew();
    put(m::StringToClock, "01.02.03");
    call(m::Azzera);
    EXPECT_TRUE(notifications.isEmpty());
}

TEST_F(ClockProperties, ALetTakesOnlyAValueThatConvertsExactlyToItsType) {
    constexpr int kTypeMismatch = 13;
    struct ConversionCase {
        DispId id;
        QVariant value;
        std::optional<int> error;
        QVariant reads;  // the property afterwards; a refused value leaves the first one
    };
    const ConversionCase cases[] = {
        {m::Tipo, 3, std::nullopt, 3},
        {m::Tipo, "3", std::nullopt, 3},
        {m::Tipo, 4.0, std::nullopt, 4},
        {m::Tipo, QVariant::fromValue<qint16>(2), std::nullopt, 2},
        {m::Tipo, "abc", kTypeMismatch, 1},
        {m::Tipo, 3.5, kTypeMismatch, 1},
        {m::Tipo, QVariant::fromValue<qint64>(1LL << 32), kTypeMismatch, 1},
        {m::Tipo, QVariantList{3}, kTypeMismatch, 1},
        {m::Tipo, QVariant(), kTypeMismatch, 1},
        {m::FusoOrario, "13", std::nullopt, 13},
        {m::FusoOrario, "tre", kTypeMismatch, 0},
        {m::EnableEdit, true, std::nullopt, true},
        {m::EnableEdit, -1, std::nullopt, true},
        {m::EnableEdit, "True", std::nullopt, true},
        {m::EnableEdit, "no", kTypeMismatch, false},
        {m::EnableClock, 0, std::nullopt, false},
        {m::EnableClock, "false", std::nullopt, false},
        {m::EnableClock, "yes", kTypeMismatch, true},
        {m::BorderColor, "65280", std::nullopt, QVariant::fromValue<quint32>(65280)},
        {m::BorderColor, QVariant::fromValue<quint32>(0xFFFFFFFF), std::nullopt,
         QVariant::fromValue<quint32>(0xFFFFFFFF)},
        {m::BorderColor, -1, std::nullopt, QVariant::fromValue<quint32>(0xFFFFFFFF)},
        {m::BorderColor, "red", kTypeMismatch, QVariant::fromValue<quint32>(255)},
        {m::ImpostaSveglia, QVariantList{QStringLiteral("07.30.00")}, kTypeMismatch,
         QStringLiteral("hh.mm.ss")},
        {m::ImpostaCountReverse, QDate(2026, 6, 1), kTypeMismatch, QStringLiteral("00.00.00")},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "member " << c.id << " value " << c.value.typeName()
                                          << " " << c.value.toString().toStdString());
        createNew();
        const std::optional<int> error = putError(c.id, c.value);
        EXPECT_EQ(error, c.error);
        if (error == kTypeMismatch) {
            EXPECT_EQ(lastError, "Type mismatch");
            EXPECT_TRUE(notifications.isEmpty());
        } else {
            EXPECT_FALSE(notifications.isEmpty());
        }
        EXPECT_EQ(get(c.id), c.reads);
    }
    // The method's argument and StringToClock's text follow the same rule.
    createNew();
    EXPECT_EQ(putError(m::StringToClock, QVariantList{}), kTypeMismatch);
    EXPECT_EQ(clockText(), "00.00.00");
    QVariantList noTime{QVariant(QVariantList{})};
    try {
        clock->control().invoke(m::SetLocalTime, InvokeKind::Method, noTime);
        ADD_FAILURE() << "SetLocalTime took a list for its time";
    } catch (const ComError& error) {
        EXPECT_EQ(error.number(), kTypeMismatch);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(ClockProperties, EnableClockRunsTheTimeOfDayOnlyInItsModesAndOnlyInAHost) {
    struct EnableClockCase {
        int tipo;
        bool value;
        bool userMode;
        bool reads;
        bool timeOfDayTicker;
    };
    const EnableClockCase cases[] = {
        {1, true, true, true, true},   {2, true, true, true, true},
        {1, true, false, true, false}, {1, false, true, false, false},
        {3, true, true, false, false}, {3, false, true, false, false},
        {4, true, true, false, false}, {4, false, true, false, false},
    };
    for (const EnableClockCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Tipo " << c.tipo << " EnableClock " << c.value
                                          << (c.userMode ? " running" : " designed"));
        createNew(c.userMode);
        put(m::Tipo, c.tipo);
        put(m::EnableClock, c.value);
        EXPECT_EQ(get(m::EnableClock).toBool(), c.reads);
        EXPECT_EQ(timeOfDayTickerEnabled(), c.timeOfDayTicker);
    }
}

TEST_F(ClockProperties, ChangingTipoStopsTheTimeOfDayUntilEnableClockAgain) {
    createFromSaved(PropertyBag());
    runtime.advance(1000);
    ASSERT_NE(clockText(), "00.00.00");
    put(m::Tipo, 1);
    EXPECT_FALSE(timeOfDayTickerEnabled());
    EXPECT_EQ(clockText(), "00.00.00");
    EXPECT_EQ(get(m::EnableClock).toBool(), true);
    put(m::EnableClock, true);
    EXPECT_TRUE(timeOfDayTickerEnabled());
}

TEST_F(ClockProperties, ATipoOutsideTheModesIsStoredAndChangesNothingElse) {
    createNew();
    put(m::Tipo, 3);
    put(m::StringToClock, "01.02.03");
    clearRecords();
    put(m::Tipo, 7);
    EXPECT_EQ(get(m::Tipo).toInt(), 7);
    EXPECT_EQ(sizeTwips(), QSize(2532, 315));
    EXPECT_EQ(clockText(), "01.02.03");
    EXPECT_EQ(notifications, QStringList{"Tipo"});
}

TEST_F(ClockProperties, EnableEditSetsThePointer) {
    createFromSaved(savedSet("EnableEdit = 0 (Boolean)\n"));
    EXPECT_EQ(mousePointer(), 0);
    EXPECT_FALSE(widget()->testAttribute(Qt::WA_SetCursor));
    put(m::EnableEdit, true);
    EXPECT_EQ(mousePointer(), 99);
    EXPECT_EQ(widget()->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(widget()->cursor().pixmap().size(), QSize(32, 32));
    put(m::EnableEdit, false);
    EXPECT_EQ(mousePointer(), 1);
    EXPECT_EQ(widget()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ClockProperties, HidingStopsBothTickers) {
    parent.show();
    createFromSaved(PropertyBag());
    widget()->show();
    ASSERT_TRUE(timeOfDayTickerEnabled());
    widget()->hide();
    EXPECT_FALSE(timeOfDayTickerEnabled());

    put(m::Tipo, 4);
    put(m::ImpostaCountReverse, "00.00.10");
    widget()->show();
    call(m::CronoStart);
    ASSERT_TRUE(countingTickerEnabled());
    parent.hide();
    EXPECT_FALSE(countingTickerEnabled());
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(ClockProperties, MinimisingAndRestoringTheWindowLeaveBothTickersRunning) {
    struct RunningCase {
        const char* what;
        const char* saved;
        bool countdown;
        const char* textAfter;
    };
    // Minimised at 1 s, restored at 3 s, read at 5.5 s.
    const RunningCase cases[] = {
        {"time of day", "", false, "10.00.05"},
        {"countdown", "Tipo = 4\nImpostaCountReverse = \"00.00.10\"\n", true, "00.00.05"},
    };
    for (const RunningCase& c : cases) {
        SCOPED_TRACE(c.what);
        parent.showNormal();
        runtime.setLocalNow(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
        createFromSaved(savedSet(QString::fromLatin1(c.saved)));
        widget()->show();
        if (c.countdown) {
            call(m::CronoStart);
        }
        runtime.advance(1000);
        // The window system minimises the window: Qt hides it and the clock with a
        // spontaneous hide, and shows them again the same way on restore.
        parent.setWindowState(Qt::WindowMinimized);
        ASSERT_TRUE(parent.isMinimized());
        EXPECT_EQ(c.countdown ? countingTickerEnabled() : timeOfDayTickerEnabled(), true);
        runtime.advance(2000);
        parent.setWindowState(Qt::WindowNoState);
        ASSERT_FALSE(parent.isMinimized());
        runtime.advance(2500);
        EXPECT_EQ(c.countdown ? countingTickerEnabled() : timeOfDayTickerEnabled(), true);
        EXPECT_EQ(clockText(), c.textAfter);
        EXPECT_TRUE(events.isEmpty());
    }
}

TEST_F(ClockProperties, HWndIsTheWidgetsWindow) {
    createNew();
    EXPECT_EQ(get(m::hWnd).toInt(), static_cast<qint32>(widget()->winId()));
    EXPECT_NE(get(m::hWnd).toInt(), 0);
}

TEST_F(ClockProperties, SetLocalTimeSetsTheTimeOfDayOrShowsItsMessage) {
    createNew();
    runtime.setClockSettingAllowed(true);
    QVariantList arguments{QStringLiteral("10:30:15")};
    clock->control().invoke(m::SetLocalTime, InvokeKind::Method, arguments);
    EXPECT_EQ(runtime.localNow().time(), QTime(10, 30, 15));
    EXPECT_EQ(arguments.at(0).toString(), "10:30:15");
    EXPECT_TRUE(dialogs.shown().isEmpty());

    for (const char* text : {"not a time", "25:00:00"}) {
        dialogs.clear();
        EXPECT_NO_THROW(call(m::SetLocalTime, {QString::fromLatin1(text)}));
        ASSERT_EQ(dialogs.shown().size(), 1) << text;
        EXPECT_EQ(dialogs.shown().front().text, "Errore Errata Ora");
        EXPECT_EQ(dialogs.shown().front().title, "Clock");
        EXPECT_EQ(dialogs.shown().front().buttons, platform::MessageButtons::Ok);
        EXPECT_EQ(dialogs.shown().front().icon, platform::MessageIcon::Critical);
    }

    // A user without the right to set the clock gets the same message.
    runtime.setClockSettingAllowed(false);
    dialogs.clear();
    EXPECT_NO_THROW(call(m::SetLocalTime, {QStringLiteral("11:00:00")}));
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(runtime.localNow().time(), QTime(10, 30, 15));
}

TEST_F(ClockProperties, UnknownMembersAndKindsRaiseThePlatformsError) {
    createNew();
    auto errorOf = [&](DispId id, InvokeKind kind, QVariantList arguments) {
        try {
            clock->control().invoke(id, kind, arguments);
        } catch (const ComError& error) {
            return error.number();
        }
        return 0;
    };
    EXPECT_EQ(errorOf(0x12345, InvokeKind::PropertyGet, {}), 438);
    EXPECT_EQ(errorOf(m::StringToClock, InvokeKind::PropertyGet, {}), 438);
    EXPECT_EQ(errorOf(m::ClockToString, InvokeKind::PropertyPut, {QString("x")}), 438);
    EXPECT_EQ(errorOf(m::Azzera, InvokeKind::PropertyGet, {}), 438);
    EXPECT_EQ(errorOf(m::Tipo, InvokeKind::PropertyPut, {}), 450);
}

}  // namespace
}  // namespace kronel::testing
