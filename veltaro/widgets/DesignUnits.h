#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace veltaro {

// The windows are designed in twips (1/1440 inch) and font points. The program
// lays them out at 96 dots per inch, 15 twips a pixel, whatever the screen
// reports, so the fixed-size windows keep their proportions and their texts fit.
constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(int twips) {
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

inline QSize twipsSize(int width, int height) {
    return QSize(twipsToPixels(width), twipsToPixels(height));
}

// Host size keys of a saved control are in HIMETRIC (1/100 mm).
constexpr int himetricToPixels(int himetric) {
    return (himetric * 96 + 1270) / 2540;
}

// A font of the windows at a size in points, fixed in pixels like the layout.
QFont designFont(double points, bool bold = false, bool italic = false);

}  // namespace veltaro
