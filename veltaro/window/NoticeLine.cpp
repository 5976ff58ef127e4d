/*
 * Appends notices to the label it is given and writes each one, with its details, to Qt's warning
 * log.
 */
#include "veltaro/window/NoticeLine.h"

#include <QLabel>

namespace veltaro {

void logDetails(const QString& details) {
    // The text is passed as an argument, so a percent sign in it is not taken for a format.
    qWarning("veltaro: %s", qUtf8Printable(details));
}

NoticeLine::NoticeLine(QLabel& line) : line_(line) {}

void NoticeLine::add(const QString& notice, const QString& details) {
    const QString shown = line_.text();
    line_.setText(shown.isEmpty() ? notice : shown + u'\n' + notice);
    if (!details.isEmpty()) {
        line_.setToolTip(details);
    }
    logDetails(details.isEmpty() ? notice : notice + QStringLiteral(": ") + details);
}

void NoticeLine::explain(const QString& details) {
    line_.setToolTip(details);
    logDetails(details);
}

void NoticeLine::clear() {
    line_.clear();
    line_.setToolTip({});
}

}  // namespace veltaro
