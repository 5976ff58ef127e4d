#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>
#include <array>
#include <functional>

#include "kronel/face/Glyphs.h"

namespace kronel {

// What a cell reports of the mouse. Button is 1 left, 2 right, 4 middle (a mask while
// moving); Shift is 1 shift, 2 control, 4 alt; X and Y are twips in the cell.
struct CellNotification {
    int cell = 0;
    CellNotificationKind kind = CellNotificationKind::Click;
    qint16 button = 0;
    qint16 shift = 0;
    float x = 0;
    float y = 0;
};

class ImageCell;
class BorderShape;

// The row of twelve picture cells (Image1) above the rectangle outline (Shape1).
// Positions and sizes are kept in twips, 15 to a pixel, as the layout gives them.
class ClockFace {
public:
    static constexpr int kTwipsPerPixel = 15;
    static constexpr int kHeight = 315;

    // The cells and the outline become children of control, which the size rule fits.
    explicit ClockFace(QWidget& control);

    // Shows a glyph in a cell (0 clears it); a cell given a picture takes its width.
    void paintCell(int cell, int glyph);
    int glyphAt(int cell) const;
    QRect cellTwips(int cell) const;
    void setCellLeft(int cell, int twips);
    void setCellWidth(int cell, int twips);

    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int twips);
    // OLE_COLOR: red in the low byte.
    quint32 borderColor() const { return borderColor_; }
    void setBorderColor(quint32 color);

    // The size rule: the control is exactly as large as the outline.
    void fitControlToBorder();
    QSize controlTwips() const { return controlTwips_; }

    // Every notification of a cell, real or synthetic, arrives here.
    void notify(const CellNotification& notification);
    std::function<void(const CellNotification&)> onNotification;

private:
    struct CellModel {
        int left;
        int width;
        int glyph = 0;
    };

    void place(int cell);

    QWidget& control_;
    const GlyphSet glyphs_;
    std::array<CellModel, kCellCount> cells_;
    std::array<ImageCell*, kCellCount> cellWidgets_{};
    BorderShape* border_;
    int borderWidth_ = 1681;
    quint32 borderColor_ = 255;
    QSize controlTwips_;
};

}  // namespace kronel
