/*
 * Checks that the program's texts fit the controls that show them, by putting a text into the real
 * control and comparing the room it needs with the room the control has. One helper measures a
 * single text, and two others feed it the captions found by walking a panel's or window's direct
 * children. The tests add texts that appear only while the program runs, such as clock values,
 * round statuses and live page messages. Measuring changes the shared controls for a moment, so
 * text and font are put back before the next measurement. The chosen language outlives a window,
 * so it is put back after each test.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include "tests/veltaro/VeltaroFixture.h"
#include "veltaro/day/ContestRun.h"
#include "veltaro/fai/PhaseKind.h"
#include "veltaro/fai/TaskCatalogue.h"
#include "veltaro/texts/OperatorTexts.h"
#include "veltaro/texts/ProgramLanguage.h"

namespace veltaro::testing {
namespace {

// The windows have a fixed design; every text the program can show must fit the
// control that shows it, in the fonts the program uses.
class LayoutTest : public VeltaroFixture {
protected:
    LayoutTest() { pressAboutOk = false; }
    // Runs even when a test stops at a failed ASSERT, so English cannot leak into the next test.
    void TearDown() override {
        VeltaroFixture::TearDown();
        texts::useLanguage(fai::Language::Italian);  // as a test that chose English found it
    }

    // The control must be a QLabel or a QAbstractButton, as the text is read through whichever
    // cast succeeds. The trace names the control and the text, since one test tries many pairs.
    static void expectFits(QWidget* control, const QString& text) {
        SCOPED_TRACE(control->objectName().toStdString() + " \"" + text.toStdString() + "\"");
        int neededWidth = 0;
        auto* label = qobject_cast<QLabel*>(control);
        auto* button = qobject_cast<QAbstractButton*>(control);
        const QString old = label ? label->text() : button->text();
        label ? label->setText(text) : button->setText(text);
        const QFontMetrics metrics(control->font());
        // A wrapped text may be longer than the label is wide, so its height at the label's width
        // is what counts. neededWidth stays 0 here and the width check below passes by itself.
        if (label && label->wordWrap()) {
            EXPECT_LE(label->heightForWidth(label->width()), label->height());
        } else if (label || qobject_cast<QPushButton*>(control)) {
            // A button shows its access key underlined, without the "&"; its frame
            // takes two pixels a side.
            const QString shown = label ? text : QString(text).remove(QRegularExpression("&(?!&)"));
            // Only an ampersand not followed by another is dropped, so "A&&B" is measured as
            // "A&B", which is what the button draws.
            neededWidth = metrics.horizontalAdvance(shown) + (label ? 0 : 4);
        } else {
            neededWidth = button->sizeHint().width();  // with the check indicator
        }
        // The old text goes back only now because heightForWidth and sizeHint work from the text
        // the control holds.
        label ? label->setText(old) : button->setText(old);
        // The ink of the text, not the font's line spacing, has to stay inside.
        const int neededHeight = metrics.tightBoundingRect(text).height();
        EXPECT_LE(neededWidth, control->width());
        EXPECT_LE(neededHeight, control->height());
    }

    // Every caption and every list of a panel in the set-up panel's place.
    void expectPanelFits(const char* frameName) {
        // Check boxes and spin boxes are passed over here; a combo box is judged by its size hint,
        // not by a text.
        auto* panel = control<QFrame>(frameName);
        for (QWidget* control : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (auto* label = qobject_cast<QLabel*>(control); label && !label->text().isEmpty()) {
                expectFits(label, label->text());
            } else if (auto* choice = qobject_cast<QComboBox*>(control)) {
                SCOPED_TRACE(choice->objectName().toStdString());
                EXPECT_LE(choice->sizeHint().width(), choice->width());
            }
        }
    }

    // Only direct children are visited, so a caption inside a nested panel is measured only if
    // that panel is listed here itself.
    void expectCaptionsFit() {
        for (QWidget* parent : {static_cast<QWidget*>(&mainWindow()),
                                static_cast<QWidget*>(control<QFrame>("setupPanelFrame")),
                                static_cast<QWidget*>(control<QFrame>("contestPanelFrame")),
                                static_cast<QWidget*>(mainWindow().aboutBox())}) {
            for (QWidget* control : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (auto* label = qobject_cast<QLabel*>(control);
                    label && !label->text().isEmpty()) {
                    expectFits(label, label->text());
                } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                    expectFits(button, button->text());
                }
            }
        }
    }
};

TEST_F(LayoutTest, EveryCaptionFitsItsControl) {
    expectCaptionsFit();
}

// The window opened with English chosen: its captions, the panels' and the day's.
TEST_F(LayoutTest, EveryCaptionFitsItsControlInEnglish) {
    // The language has to be set before the restart, which opens the window anew. Without the
    // ASSERT a refused change would let the Italian captions pass as English ones.
    ASSERT_TRUE(texts::useLanguage(fai::Language::English));
    restartProgram();
    expectCaptionsFit();
    for (const char* panel : {"faiPanelFrame", "displayPanelFrame", "livePanelFrame"}) {
        expectPanelFits(panel);
    }
    expectFits(button("pauseDayButton"), texts::translated(texts::kDayResume));
}

TEST_F(LayoutTest, EveryTextOfTheDisplayAndTheButtonsFits) {
    // "88.88.88" is no time of day; it stands for the widest digits.
    for (const char* text : {"00.00.00", "00.10.00", "59.59.59", "88.88.88"}) {
        expectFits(bigDisplay(), text);
    }
    // The trailing space of "READY " counts, because horizontalAdvance includes it.
    for (const char* text :
         {"READY", "READY ", "PREPARAZIONE", "TEMPO OPERATIVO", "ATTERRAGGIO IN 30 SECONDI"}) {
        expectFits(statusLine(), text);
    }
    expectFits(button("setupButton"), "CLOSE");
}

TEST_F(LayoutTest, EveryTextOfTheF3KRoundsFits) {
    expectPanelFits("faiPanelFrame");
    expectFits(button("faiButton"), "F3K");
    expectFits(button("pauseDayButton"), "RIPRENDI");
    using fai::PhaseKind;
    // Every phase is tried with every task in both languages, whether or not that task's round has
    // the phase.
    for (const fai::Task& task : fai::TaskCatalogue::tasks()) {
        for (const fai::Language language : {fai::Language::Italian, fai::Language::English}) {
            expectFits(control<QLabel>("ruleLine"), task.rule.in(language));
            for (const PhaseKind kind :
                 {PhaseKind::Preparation, PhaseKind::TestWindow, PhaseKind::NoFly,
                  PhaseKind::WorkingTime, PhaseKind::AttemptPreparation, PhaseKind::Launch,
                  PhaseKind::AttemptWindow, PhaseKind::LandingWindow}) {
                QString status = task.id + "  " + fai::phaseName(kind).in(language);
                if (task.attempts > 0) {
                    // Both places take the same number, so a task of 3 attempts gives " 3/3", its
                    // last attempt.
                    status += QString(" %1/%1").arg(task.attempts);
                }
                expectFits(statusLine(), status);
                // A contest's group before it, the widest round and group, in the day's font.
                const QFont classic = statusLine()->font();
                // expectFits measures in the control's current font, so the day's font is set
                // first and the classic one restored for the next plain status.
                statusLine()->setFont(ContestRun::statusFont());
                expectFits(statusLine(), QStringLiteral("R99 W  ") + status);
                statusLine()->setFont(classic);
            }
        }
    }
}

TEST_F(LayoutTest, EveryTextOfTheDisplayPanelFits) {
    expectPanelFits("displayPanelFrame");
    expectFits(button("displayButton"), "DISPLAY");
}

TEST_F(LayoutTest, EveryTextOfTheLivePanelFits) {
    // This panel has its own loop because its check boxes are measured too; its address list is
    // measured at the end.
    auto* panel = control<QFrame>("livePanelFrame");
    for (QWidget* control : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* label = qobject_cast<QLabel*>(control); label && !label->text().isEmpty()) {
            expectFits(label, label->text());
        } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
            expectFits(box, box->text());
        }
    }
    expectFits(button("liveButton"), "WEB");
    // The address and port have as many digits as they can: three in each part and five in the
    // port.
    for (const char* text :
         {"http://255.255.255.255:65535/", "Pagina live spenta",
          "Pagina live non disponibile, port 65535: The bound address is already in use",
          "Nessuna rete: la pagina si apre solo su questo computer, http://127.0.0.1:65535/"}) {
        expectFits(control<QLabel>("liveAddressLine"), text);
    }
    // The longest address, with the list's arrow and frame.
    auto* addresses = control<QComboBox>("liveAddressChoice");
    addresses->addItem(QStringLiteral("255.255.255.255"));
    EXPECT_LE(addresses->sizeHint().width(), addresses->width());
    // Empties the whole list, not just the added entry, so a check that needs its earlier entries
    // must come before this.
    addresses->clear();
}

}  // namespace
}  // namespace veltaro::testing
