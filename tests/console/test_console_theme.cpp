#include <gtest/gtest.h>

#include "veltaro/console/ConsoleTheme.h"

namespace {

using veltaro::console::ConsoleTheme;
using veltaro::console::contrastRatio;
using veltaro::console::Ink;

// The WCAG formula at its known points: black on white 21:1, a colour on itself 1:1, and
// #777777 on white 4.48:1, the usual example of a grey that fails AA.
TEST(ConsoleTheme, ContrastRatioIsWcagsFormula) {
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(QColor(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56)), 1.0, 1e-9);
    EXPECT_NEAR(contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
}

// Every text the console and the board draw, the phases' words on their colours among
// them, reads at 7:1 or more in both themes.
TEST(ConsoleTheme, EveryTextReadsAtAaaInBothThemes) {
    for (const ConsoleTheme& theme : {ConsoleTheme::light(), ConsoleTheme::dark()}) {
        const std::pair<const char*, Ink> inks[] = {
            {"window", theme.window},     {"muted", theme.muted},
            {"button", theme.button},     {"ok", theme.ok},
            {"warning", theme.warning},   {"fault", theme.fault},
            {"disabled button", {theme.muted.text, theme.button.background}},
            {"plan on window", {theme.window.text, theme.window.background}},
        };
        for (const auto& [what, ink] : inks) {
            EXPECT_GE(contrastRatio(ink.text, ink.background), ConsoleTheme::kLeastContrast)
                << what << (theme.kind == ConsoleTheme::Kind::Dark ? " dark" : " light");
        }
        for (const char* phase : {"blue", "yellow", "red", "green", "orange", "grey", "none"}) {
            const Ink ink = theme.phase(QString::fromLatin1(phase));
            EXPECT_GE(contrastRatio(ink.text, ink.background), ConsoleTheme::kLeastContrast)
                << phase << (theme.kind == ConsoleTheme::Kind::Dark ? " dark" : " light");
        }
    }
}

// The phases stay apart by colour as well as by word: no two share a background.
TEST(ConsoleTheme, PhasesHaveColoursOfTheirOwn) {
    for (const ConsoleTheme& theme : {ConsoleTheme::light(), ConsoleTheme::dark()}) {
        QList<QColor> seen;
        for (const char* phase : {"blue", "yellow", "red", "green", "orange", "grey"}) {
            const QColor background = theme.phase(QString::fromLatin1(phase)).background;
            EXPECT_FALSE(seen.contains(background)) << phase;
            seen.append(background);
        }
    }
}

}  // namespace
