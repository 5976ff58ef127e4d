/*
 * Draws one line of text cut to whatever width the layout leaves. The full text stays in fullText_
 * and the cut is worked out anew at each paint, so a resize needs no bookkeeping.
 */
#include "veltaro/console/ElidedLabel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace veltaro::console {

void restyle(QWidget& widget, const QString& styleSheet) {
    if (widget.styleSheet() != styleSheet) {
        widget.setStyleSheet(styleSheet);
    }
}

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    // Ignored has the layout disregard the width of sizeHint(), which is that of the whole text;
    // with another policy a long text would push its neighbours.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text) {
    if (text == fullText_) {
        return;
    }
    fullText_ = text;
    setToolTip(text);
    setText(text);  // for accessibility and for QLabel's own size
    updateGeometry();
    update();
}

QString ElidedLabel::shownText() const {
    return fontMetrics().elidedText(fullText_, Qt::ElideRight, contentsRect().width());
}

QSize ElidedLabel::minimumSizeHint() const {
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")), fontMetrics().height()};
}

QSize ElidedLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(fullText_) + margins.left() + margins.right(),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

// QLabel's own painting is not called: it would draw the whole text given to it by setText(), not
// the shortened one.
void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The style sheet's background, as QLabel's own painting would draw it.
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shownText());
}

}  // namespace veltaro::console
