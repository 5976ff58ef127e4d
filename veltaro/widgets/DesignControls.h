#pragma once

#include <QRect>
#include <QString>

class QCheckBox;
class QColor;
class QFont;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace veltaro {

// The window's font size, and the panels' a little smaller so that the longest captions
// fit the designed widths.
constexpr double kDefaultPoints = 8;
constexpr double kPanelPoints = 7.5;

// The controls of the windows as designed: each named by its object name and placed at
// its designed geometry (twips, see DesignUnits).

template <typename Control>
Control* placed(Control* control, const char* name, QRect geometry) {
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

// A label showing its text as written, never read as markup: what a label shows may come
// from a contest (its name, a group's, a pilot's).
QLabel* designLabel(QWidget* parent, const char* name, const QString& text, QRect geometry,
                    const QFont& font);

// A button in its colour, the colour washed out and the caption greyed when disabled.
QPushButton* colouredButton(QWidget* parent, const char* name, const QString& text,
                            QRect geometry, const QColor& colour, const QFont& font);

// A check box or an option button one standard row high, at twips.
QCheckBox* designCheckBox(QWidget* panel, const char* name, const QString& caption, int left,
                          int top, int width, bool checked);
QRadioButton* optionButton(QWidget* panel, const char* name, const QString& caption, int left,
                           int top, int width);

// A straight line between two points (twips), one pixel wide.
QFrame* separatorLine(QWidget* panel, const char* name, int x1, int y1, int x2, int y2);

// A panel in the set-up panel's place, hidden until its button opens it. Made after the
// status line so that, when shown, it covers it.
QFrame* panelFrame(QWidget* window, const char* name);

// One of the buttons left of the panels that opens its panel ("SETUP", "F3K", "GARA", ...), at
// its designed top (twips).
QPushButton* panelOpener(QWidget* window, const char* name, const QString& caption, int top);

}  // namespace veltaro
