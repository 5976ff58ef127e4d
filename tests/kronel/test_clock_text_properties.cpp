// StringToClock, ImpostaSveglia and ImpostaCountReverse: what each accepts, what a
// rejection raises and leaves behind, in a running host and in a designer.
#include "ClockFixture.h"

namespace kronel::testing {
namespace {

namespace m = member;

constexpr int kAccepted = 0;

struct TextLetCase {
    DispId member;
    const char* before;  // the value the property holds before the let
    const char* text;
    bool userMode;
    int error;          // kAccepted, or the error number raised
    const char* after;  // what the property (or ClockToString) then reads
    bool notified;
};

QString nameOf(DispId id) {
    switch (id) {
        case m::StringToClock:
            return QStringLiteral("StringToClock");
        case m::ImpostaSveglia:
            return QStringLiteral("ImpostaSveglia");
        default:
            return QStringLiteral("ImpostaCountReverse");
    }
}

class ClockTextProperties : public ClockFixture {
protected:
    QString read(DispId id) { return id == m::StringToClock ? clockText() : get(id).toString(); }
};

TEST_F(ClockTextProperties, SummaryTableInBothUserModes) {
    const TextLetCase cases[] = {
        // StringToClock: the same in both modes; a rejection changes nothing.
        {m::StringToClock, "01.02.03", "00.10.00", true, kAccepted, "00.10.00", false},
        {m::StringToClock, "01.02.03", "23.59.59", false, kAccepted, "23.59.59", false},
        {m::StringToClock, "01.02.03", "01.02.03,456", true, kAccepted, "01.02.03,456", false},
        {m::StringToClock, "01.02.03", "24.00.00", true, 10002, "01.02.03", false},
        {m::StringToClock, "01.02.03", "00.60.00", false, 10002, "01.02.03", false},
        {m::StringToClock, "01.02.03", "00.00.60", true, 10002, "01.02.03", false},
        {m::StringToClock, "01.02.03", "00:10:00", false, 10002, "01.02.03", false},
        {m::StringToClock, "01.02.03", "", true, 10002, "01.02.03", false},
        {m::StringToClock, "01.02.03", "01.02.03,460", true, 10002, "01.02.03", false},
        // ImpostaSveglia: the separators, then the digits.
        {m::ImpostaSveglia, "06.00.00", "07.30.00", true, kAccepted, "07.30.00", true},
        {m::ImpostaSveglia, "06.00.00", "07.30.00", false, kAccepted, "07.30.00", true},
        {m::ImpostaSveglia, "06.00.00", "07.30.00.000", true, kAccepted, "07.30.00.000", true},
        {m::ImpostaSveglia, "06.00.00", "07:30:00", true, 10003, "06.00.00", false},
        {m::ImpostaSveglia, "06.00.00", "07:30:00", false, kAccepted, "06.00.00", false},
        {m::ImpostaSveglia, "06.00.00", "07.30.60", false, kAccepted, "hh.mm.ss", true},
        {m::ImpostaSveglia, "06.00.00", "hh.mm.ss", false, kAccepted, "hh.mm.ss", true},
        // A running host told that the alarm was refused keeps the alarm it had; told
        // that the unset text was, it has switched the alarm off all the same.
        {m::ImpostaSveglia, "06.00.00", "07.30.60", true, 10003, "06.00.00", false},
        {m::ImpostaSveglia, "06.00.00", "hh.mm.ss", true, 10003, "hh.mm.ss", false},
        // ImpostaCountReverse: a refused preset always falls back to zero.
        {m::ImpostaCountReverse, "00.05.00", "24.00.00", true, kAccepted, "24.00.00", true},
        {m::ImpostaCountReverse, "00.05.00", "00:10:00", true, kAccepted, "00:10:00", true},
        {m::ImpostaCountReverse, "00.05.00", "00.00.00", true, kAccepted, "00.00.00", true},
        {m::ImpostaCountReverse, "00.05.00", "25.00.00", true, 10001, "00.00.00", false},
        {m::ImpostaCountReverse, "00.05.00", "25.00.00", false, kAccepted, "00.00.00", true},
        {m::ImpostaCountReverse, "00.05.00", "0.10.00", true, 10001, "00.00.00", false},
        {m::ImpostaCountReverse, "00.05.00", "000.10.00", false, kAccepted, "00.00.00", true},
    };
    for (const TextLetCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 \"%2\" %3")
                         .arg(nameOf(c.member), QString::fromUtf8(c.text),
                              c.userMode ? "running" : "designed")
                         .toStdString());
        createNew(c.userMode);
        put(c.member, QString::fromUtf8(c.before));
        clearRecords();

        const std::optional<int> error = putError(c.member, QString::fromUtf8(c.text));

        EXPECT_EQ(error.value_or(kAccepted), c.error);
        EXPECT_EQ(read(c.member), QString::fromUtf8(c.after));
        EXPECT_EQ(notifications, c.notified ? QStringList{nameOf(c.member)} : QStringList{});
    }
}

TEST_F(ClockTextProperties, ErrorsCarryTheirDescriptionsExactly) {
    createNew(true);
    EXPECT_EQ(putError(m::StringToClock, "24.00.00"), 10002);
    EXPECT_EQ(lastError, QStringLiteral("Errore proprietà StringToClock :errore nella stringa"));
    EXPECT_EQ(putError(m::ImpostaSveglia, "07:30:00"), 10003);
    EXPECT_EQ(lastError, QStringLiteral("Errore proprietà ImpostaSveglia :errore nella stringa"));
    EXPECT_EQ(putError(m::ImpostaCountReverse, "25.00.00"), 10001);
    EXPECT_EQ(lastError, QStringLiteral("errore nella proprietà ImpostaCountReverse [La stringa "
                                        "non è stata accettata]"));
}

TEST_F(ClockTextProperties, StringToClockPaintsTheTextAndARejectionKeepsTheFace) {
    createNew();
    put(m::StringToClock, "00.10.00");
    EXPECT_EQ(shownDigits(), "001000");
    EXPECT_EQ(putError(m::StringToClock, "00.00.60"), 10002);
    EXPECT_EQ(shownDigits(), "001000");
    EXPECT_EQ(clockText(), "00.10.00");
}

TEST_F(ClockTextProperties, APresetDoesNotTouchTheDisplay) {
    createNew();
    put(m::StringToClock, "01.02.03");
    put(m::ImpostaCountReverse, "00.10.00");
    EXPECT_EQ(clockText(), "01.02.03");
    EXPECT_EQ(shownDigits(), "010203");
}

}  // namespace
}  // namespace kronel::testing
