/*
 * Supplies the program's title, version, release date and a drawn icon.
 */
#include "veltaro/window/ProgramInfo.h"

#include <QPainter>
#include <QPixmap>

namespace veltaro {

QString programTitle() {
    return QStringLiteral("Veltaro");
}

QString programVersion() {
    // VELTARO_VERSION must be a macro that expands to a string literal, since QStringLiteral
    // accepts nothing else.
    return QStringLiteral(VELTARO_VERSION);
}

QString releaseDate() {
    return QStringLiteral("18-12-2026");
}

QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // The shapes are laid out on a 32 by 32 grid and scaled, pen widths included: the factor
        // is 0.5 for 16 pixels and 2 for 64.
        const qreal unit = size / 32.0;
        painter.scale(unit, unit);
        painter.setPen(QPen(QColor(40, 40, 40), 2));
        painter.setBrush(QColor(0, 192, 192));
        painter.drawRect(QRectF(13, 1, 6, 4));  // the crown
        painter.setBrush(QColor(250, 250, 240));
        painter.drawEllipse(QRectF(3, 5, 26, 26));
        painter.setPen(QPen(QColor(200, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(16, 18), QPointF(16, 9));
        painter.setPen(QPen(QColor(40, 40, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(16, 18), QPointF(22, 22));
        // Ends the painting before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace veltaro
