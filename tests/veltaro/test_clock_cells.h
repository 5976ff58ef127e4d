#pragma once

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <utility>

#include "veltaro/window/ClockClient.h"

namespace veltaro::testing {

// The widget under the mouse over one of a clock's cells, and the point there.
inline std::pair<QWidget*, QPoint> cellUnderMouse(ClockClient& clock, int cell) {
    // Digit cells are 240 twips (16 px) wide; the colons 135 twips, 120 of them shown.
    static constexpr int kCellLeftPx[] = {0, 16, 40, 56, 80, 96, 32, 72};
    QWidget* face = clock.widget();
    const QPoint at(kCellLeftPx[cell] + 4, face->height() / 2);
    QWidget* target = face->childAt(at) ? face->childAt(at) : face;
    return {target, target->mapFrom(face, at)};
}

// The operator clicks one of a clock's cells: on a digit cell the right button steps
// it down by one.
inline void clickCell(ClockClient& clock, int cell, Qt::MouseButton button = Qt::RightButton) {
    const auto [target, at] = cellUnderMouse(clock, cell);
    QTest::mouseClick(target, button, {}, at);
}

// A double-click as Qt delivers it: press, release, double-click, release. Each release
// steps the digit, but only the first one raises the clock's Click.
inline void doubleClickCell(ClockClient& clock, int cell,
                            Qt::MouseButton button = Qt::RightButton) {
    const auto [target, at] = cellUnderMouse(clock, cell);
    QTest::mouseClick(target, button, {}, at);
    QTest::mouseDClick(target, button, {}, at);
    QTest::mouseRelease(target, button, {}, at);
}

}  // namespace veltaro::testing
