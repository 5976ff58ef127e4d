#pragma once

#include <QPoint>
#include <QTest>
#include <QWidget>

#include "veltaro/ClockClient.h"

namespace veltaro::testing {

// The operator clicks one of a clock's cells: on a digit cell the right button steps
// it down by one.
inline void clickCell(ClockClient& clock, int cell, Qt::MouseButton button = Qt::RightButton) {
    // Digit cells are 240 twips (16 px) wide; the colons 135 twips, 120 of them shown.
    static constexpr int kCellLeftPx[] = {0, 16, 40, 56, 80, 96, 32, 72};
    QWidget* face = clock.widget();
    const QPoint at(kCellLeftPx[cell] + 4, face->height() / 2);
    QWidget* target = face->childAt(at) ? face->childAt(at) : face;
    QTest::mouseClick(target, button, {}, target->mapFrom(face, at));
}

}  // namespace veltaro::testing
