#include "veltaro/widgets/RoundLook.h"

#include <QColor>
#include <QLabel>
#include <QPalette>

#include "veltaro/fai/PhaseKind.h"
#include "veltaro/window/ClockClient.h"
#include "veltaro/widgets/NotifyingLabel.h"

namespace veltaro {

QString clockText(int seconds) {
    return QStringLiteral("%1.%2.%3")
        .arg(seconds / 3600, 2, 10, QChar('0'))
        .arg(seconds / 60 % 60, 2, 10, QChar('0'))
        .arg(seconds % 60, 2, 10, QChar('0'));
}

QString roundStatusText(const fai::RoundState& state, fai::Language language) {
    QString text = state.taskId;
    // Stopped, the word in the phase's place: the line has no room for both, and the big
    // display keeps the time where the round stopped.
    if (state.status == fai::RoundStatus::Stopped) {
        text += QStringLiteral("  ") + fai::kStoppedText.in(language);
    } else if (state.phase) {
        text += QStringLiteral("  ") + fai::phaseName(*state.phase).in(language);
    }
    if (state.attempts > 0) {
        text += QStringLiteral(" %1/%2").arg(state.attempt).arg(state.attempts);
    }
    return text;
}

void colourStatusLine(QLabel& line, const QString& colourName) {
    const QColor back(colourName);
    QPalette palette = line.palette();
    palette.setColor(QPalette::Window, back);
    // Perceived brightness: yellow and orange are light, red, green and blue dark.
    const int brightness = (299 * back.red() + 587 * back.green() + 114 * back.blue()) / 1000;
    palette.setColor(QPalette::WindowText, brightness < 140 ? Qt::white : Qt::black);
    line.setPalette(palette);
    line.setAutoFillBackground(true);
}

void uncolourStatusLine(QLabel& line) {
    line.setAutoFillBackground(false);
    line.setPalette(QPalette());
}

void showClassicRound(QLabel& statusLine, NotifyingLabel& bigDisplay, const ClockClient& roundClock,
                      const QString& statusText) {
    uncolourStatusLine(statusLine);
    statusLine.setText(statusText);
    bigDisplay.setText(roundClock.clockToString());
}

}  // namespace veltaro
