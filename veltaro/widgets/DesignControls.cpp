/*
 * Builds the windows' standard controls from their designed geometry. Each function creates a
 * control under the given parent, which owns it, passes it through placed() for its object name
 * and position, then sets its look. The check box, option button, line, panel and opener take
 * twips and convert them here, while the label and the coloured button expect a rectangle already
 * in pixels.
 */
#include "veltaro/widgets/DesignControls.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "veltaro/widgets/DesignUnits.h"

namespace veltaro {

namespace {

const QColor kPanelColor(0xE0, 0xE0, 0xE0);
const QColor kLineColor(0x40, 0x40, 0x40);
const QColor kPanelButtonColor(192, 192, 192);
// Comes to 17 pixels: (255 + 7) / 15, rounded down.
constexpr int kRowHeightTwips = 255;

}  // namespace

QLabel* designLabel(QWidget* parent, const char* name, const QString& text, QRect geometry,
                    const QFont& font) {
    auto* control = placed(new QLabel(text, parent), name, geometry);
    control->setFont(font);
    // QLabel's default format guesses from the content whether a text is rich, so a name holding
    // tags would be rendered instead of shown.
    control->setTextFormat(Qt::PlainText);
    return control;
}

QPushButton* colouredButton(QWidget* parent, const char* name, const QString& text,
                            QRect geometry, const QColor& colour, const QFont& font) {
    auto* button = placed(new QPushButton(text, parent), name, geometry);
    button->setFont(font);
    // Disabled, the colour washed out towards grey and the caption greyed, flat: a button
    // that cannot be pressed must not look as if it could.
    const QColor washed = QColor::fromHsv(colour.hsvHue(), colour.hsvSaturation() / 4,
                                          std::min(255, colour.value() / 2 + 110));
    // For the panel buttons' grey, saturation is 0 and value 192, so the disabled shade is a grey
    // of 192 / 2 + 110 = 206. A full value of 255 gives 237, still below the cap.
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black;"
                                         " border: 2px outset %1; }"
                                         "QPushButton:pressed { border-style: inset; }"
                                         "QPushButton:focus { border-color: %2; }"
                                         "QPushButton:disabled { background-color: %3;"
                                         " color: #6e6e6e; border: 1px solid #9a9a9a; }")
                              .arg(colour.name(), colour.darker(160).name(), washed.name()));
    return button;
}

QCheckBox* designCheckBox(QWidget* panel, const char* name, const QString& caption, int left,
                          int top, int width, bool checked) {
    auto* box =
        placed(new QCheckBox(caption, panel), name, twipsRect(left, top, width, kRowHeightTwips));
    box->setChecked(checked);
    return box;
}

QRadioButton* optionButton(QWidget* panel, const char* name, const QString& caption, int left,
                           int top, int width) {
    return placed(new QRadioButton(caption, panel), name,
                  twipsRect(left, top, width, kRowHeightTwips));
}

QFrame* separatorLine(QWidget* panel, const char* name, int x1, int y1, int x2, int y2) {
    // The points must run left to right and top to bottom: a negative difference is raised to one
    // pixel below, like the zero width of a vertical line or the zero height of a horizontal one.
    const QRect ends = twipsRect(x1, y1, x2 - x1, y2 - y1);
    auto* control = placed(
        new QFrame(panel), name,
        QRect(ends.left(), ends.top(), std::max(ends.width(), 1), std::max(ends.height(), 1)));
    // The line is nothing but its background: a plain QFrame has no frame shape, so without the
    // fill it would not be seen.
    control->setAutoFillBackground(true);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, kLineColor);
    control->setPalette(palette);
    return control;
}

QFrame* panelFrame(QWidget* window, const char* name) {
    // In pixels: 489 by 225, at 120, 248.
    auto* panel = placed(new QFrame(window), name, twipsRect(1800, 3720, 7335, 3375));
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, kPanelColor);
    panel->setPalette(palette);
    // Controls made inside the panel inherit this font unless they set their own.
    panel->setFont(designFont(kPanelPoints));
    // An explicit hide, so that showing the window does not show the panel along with its other
    // children.
    panel->hide();
    return panel;
}

QPushButton* panelOpener(QWidget* window, const char* name, const QString& caption, int top) {
    return colouredButton(window, name, caption, twipsRect(120, top, 1695, 495),
                          kPanelButtonColor, designFont(18));
}

}  // namespace veltaro
