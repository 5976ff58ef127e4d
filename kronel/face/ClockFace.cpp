#include "kronel/face/ClockFace.h"

#include <QMouseEvent>
#include <QPainter>

#include "kronel/face/Glyphs.h"

namespace kronel {

namespace {

int toPixels(int twips) {
    return qRound(static_cast<double>(twips) / ClockFace::kTwipsPerPixel);
}

qint16 buttonCode(Qt::MouseButtons buttons) {
    qint16 code = 0;
    if (buttons & Qt::LeftButton) {
        code |= 1;
    }
    if (buttons & Qt::RightButton) {
        code |= 2;
    }
    if (buttons & Qt::MiddleButton) {
        code |= 4;
    }
    return code;
}

qint16 shiftCode(Qt::KeyboardModifiers modifiers) {
    qint16 code = 0;
    if (modifiers & Qt::ShiftModifier) {
        code |= 1;
    }
    if (modifiers & Qt::ControlModifier) {
        code |= 2;
    }
    if (modifiers & Qt::AltModifier) {
        code |= 4;
    }
    return code;
}

}  // namespace

// One picture cell: shows its glyph unscaled from its top-left corner and reports the
// mouse to the face.
class ImageCell : public QWidget {
public:
    ImageCell(ClockFace& face, int index, QWidget* parent)
        : QWidget(parent), face_(face), index_(index) {
        setMouseTracking(true);
    }

    void setPicture(const QPixmap& picture) {
        // Ticks repaint cells whose digit has not changed; those need no new paint.
        if (picture.cacheKey() == picture_.cacheKey()) {
            return;
        }
        picture_ = picture;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!picture_.isNull()) {
            QPainter(this).drawPixmap(0, 0, picture_);
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        pressedHere_ = true;
        report(CellNotificationKind::MouseDown, buttonCode(event->button()), event);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        report(CellNotificationKind::MouseMove, buttonCode(event->buttons()), event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        report(CellNotificationKind::MouseUp, buttonCode(event->button()), event);
        // The release that ends a double click is no click of its own.
        if (pressedHere_ && rect().contains(event->position().toPoint())) {
            face_.notify({index_, CellNotificationKind::Click});
        }
        pressedHere_ = false;
    }

    void mouseDoubleClickEvent(QMouseEvent*) override {
        pressedHere_ = false;
        face_.notify({index_, CellNotificationKind::DblClick});
    }

private:
    void report(CellNotificationKind kind, qint16 button, QMouseEvent* event) {
        const QPointF at = event->position() * ClockFace::kTwipsPerPixel;
        face_.notify({index_, kind, button, shiftCode(event->modifiers()),
                      static_cast<float>(at.x()), static_cast<float>(at.y())});
    }

    ClockFace& face_;
    int index_;
    QPixmap picture_;
    bool pressedHere_ = false;
};

// The one-pixel outline, transparent inside; the cells lie above it.
class BorderShape : public QWidget {
public:
    explicit BorderShape(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setColor(const QColor& color) {
        color_ = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(color_);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor color_;
};

ClockFace::ClockFace(QWidget& control)
    : control_(control),
      cells_{{{1, 255},
              {241, 255},
              {601, 255},
              {841, 255},
              {1201, 255},
              {1441, 255},
              {481, 135, kColonGlyph},
              {1081, 135, kColonGlyph},
              {1681, 255},
              {1920, 255},
              {2160, 255},
              {2400, 255}}},
      border_(new BorderShape(&control)) {
    border_->setColor(fromOleColor(borderColor_));
    for (int cell = 0; cell < kCellCount; ++cell) {
        cellWidgets_[cell] = new ImageCell(*this, cell, &control);
        cellWidgets_[cell]->setObjectName(QStringLiteral("Image1(%1)").arg(cell));
        cellWidgets_[cell]->setPicture(glyphs_.picture(cells_[cell].glyph));
        place(cell);
    }
    setBorderWidth(borderWidth_);
    fitControlToBorder();
}

void ClockFace::paintCell(int cell, int glyph) {
    if (cell < 0 || cell >= kCellCount) {
        return;
    }
    const QPixmap& picture = glyphs_.picture(glyph);
    CellModel& model = cells_[cell];
    model.glyph = picture.isNull() ? 0 : glyph;
    if (!picture.isNull()) {
        model.width = picture.width() * kTwipsPerPixel;
    }
    cellWidgets_[cell]->setPicture(picture);
    place(cell);
}

int ClockFace::glyphAt(int cell) const {
    return cell >= 0 && cell < kCellCount ? cells_[cell].glyph : 0;
}

QRect ClockFace::cellTwips(int cell) const {
    if (cell < 0 || cell >= kCellCount) {
        return QRect();
    }
    return QRect(cells_[cell].left, 0, cells_[cell].width, kHeight);
}

void ClockFace::setCellLeft(int cell, int twips) {
    cells_[cell].left = twips;
    place(cell);
}

void ClockFace::setCellWidth(int cell, int twips) {
    cells_[cell].width = twips;
    place(cell);
}

void ClockFace::setBorderWidth(int twips) {
    borderWidth_ = twips;
    border_->setGeometry(0, 0, toPixels(twips), toPixels(kHeight));
}

void ClockFace::setBorderColor(quint32 color) {
    borderColor_ = color;
    border_->setColor(fromOleColor(color));
}

void ClockFace::fitControlToBorder() {
    controlTwips_ = QSize(borderWidth_, kHeight);
    // A fixed size: whatever size a container asks for, the control stays this one.
    control_.setFixedSize(toPixels(borderWidth_), toPixels(kHeight));
}

void ClockFace::notify(const CellNotification& notification) {
    if (onNotification && notification.cell >= 0 && notification.cell < kCellCount) {
        onNotification(notification);
    }
}

void ClockFace::place(int cell) {
    const CellModel& model = cells_[cell];
    cellWidgets_[cell]->setGeometry(toPixels(model.left), 0, toPixels(model.width),
                                    toPixels(kHeight));
}

}  // namespace kronel
