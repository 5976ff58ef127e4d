#pragma once

#include <QColor>
#include <QString>

namespace veltaro::console {

// A text colour on its background.
struct Ink {
    QColor text;
    QColor background;
};

// The console's and the board's colours: a light theme for the sun (the default) and a
// dark one for the evening. Every pair reads at a contrast ratio of at least
// kLeastContrast (WCAG 2 level AAA), the phases included, so a phase's colour only
// backs its word and is never the only sign of it.
struct ConsoleTheme {
    enum class Kind { Light, Dark };

    Kind kind = Kind::Light;
    Ink window;  // the window's own text and background
    Ink muted;   // secondary lines (a plan's times, the log)
    Ink button;
    Ink ok;      // an output that works
    Ink warning; // an output that needs a look
    Ink fault;   // an output that does not work

    static ConsoleTheme light();
    static ConsoleTheme dark();
    static ConsoleTheme of(Kind kind);

    // The round's phase by the displays' colour name ("green", "grey" when none runs), as
    // this theme draws it.
    Ink phase(const QString& colourName) const;
    // The style sheet that gives a widget this theme's window and button colours.
    QString styleSheet() const;

    static constexpr double kLeastContrast = 7.0;
};

// The WCAG 2 contrast ratio of two colours, from 1 to 21.
double contrastRatio(const QColor& first, const QColor& second);

}  // namespace veltaro::console
