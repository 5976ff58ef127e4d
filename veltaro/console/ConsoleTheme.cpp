/*
 * Builds the light and the dark colour sets, turns them into a Qt style sheet and measures how far
 * apart two colours are. ConsoleTheme::of picks one of the two sets, and phase and styleSheet then
 * derive their results from that set, phase from its kind alone and styleSheet from its window,
 * button and muted colours. The contrast measure stands apart: nothing here calls it, so a changed
 * colour has to be measured separately against kLeastContrast.
 */
#include "veltaro/console/ConsoleTheme.h"

#include <algorithm>
#include <cmath>

namespace veltaro::console {
namespace {

// WCAG 2's relative luminance of an sRGB colour.
double luminance(const QColor& colour) {
    // Undoes the sRGB gamma of one channel from 0 to 1; the straight piece near black joins the
    // power curve.
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

QString css(const QColor& colour) {
    return colour.name(QColor::HexRgb);
}

}  // namespace

double contrastRatio(const QColor& first, const QColor& second) {
    // The order of the colours does not matter, as the lighter goes on top: black and white give
    // 1.05 / 0.05 = 21, two equal colours 1.
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

ConsoleTheme ConsoleTheme::light() {
    ConsoleTheme theme;
    theme.kind = Kind::Light;
    theme.window = {QColor(0x00, 0x00, 0x00), QColor(0xff, 0xff, 0xff)};
    theme.muted = {QColor(0x33, 0x33, 0x33), QColor(0xff, 0xff, 0xff)};
    theme.button = {QColor(0x00, 0x00, 0x00), QColor(0xe6, 0xe6, 0xe6)};
    theme.ok = {QColor(0xff, 0xff, 0xff), QColor(0x0b, 0x5d, 0x1e)};
    theme.warning = {QColor(0x00, 0x00, 0x00), QColor(0xff, 0xd0, 0x00)};
    theme.fault = {QColor(0xff, 0xff, 0xff), QColor(0x9b, 0x00, 0x00)};
    return theme;
}

ConsoleTheme ConsoleTheme::dark() {
    ConsoleTheme theme;
    theme.kind = Kind::Dark;
    theme.window = {QColor(0xff, 0xff, 0xff), QColor(0x00, 0x00, 0x00)};
    theme.muted = {QColor(0xcc, 0xcc, 0xcc), QColor(0x00, 0x00, 0x00)};
    theme.button = {QColor(0xff, 0xff, 0xff), QColor(0x26, 0x26, 0x26)};
    theme.ok = {QColor(0x00, 0x00, 0x00), QColor(0x5c, 0xe0, 0x7a)};
    theme.warning = {QColor(0x00, 0x00, 0x00), QColor(0xff, 0xd0, 0x00)};
    theme.fault = {QColor(0xff, 0xff, 0xff), QColor(0x9b, 0x00, 0x00)};
    return theme;
}

ConsoleTheme ConsoleTheme::of(Kind kind) {
    return kind == Kind::Dark ? dark() : light();
}

// Names match exactly, case included; any name not listed, "grey" among them, falls through to the
// grey pair at the end.
Ink ConsoleTheme::phase(const QString& colourName) const {
    // Deep shades under white text, bright ones under black: each reads at AAA.
    const bool darkTheme = kind == Kind::Dark;
    if (colourName == QLatin1String("blue")) {
        return {Qt::white, QColor(0x00, 0x33, 0x99)};
    }
    if (colourName == QLatin1String("yellow")) {
        return {Qt::black, QColor(0xff, 0xd8, 0x00)};
    }
    if (colourName == QLatin1String("red")) {
        return {Qt::white, QColor(0x9b, 0x00, 0x00)};
    }
    if (colourName == QLatin1String("green")) {
        return darkTheme ? Ink{Qt::black, QColor(0x3d, 0xd6, 0x5c)}
                         : Ink{Qt::white, QColor(0x0b, 0x5d, 0x1e)};
    }
    if (colourName == QLatin1String("orange")) {
        return {Qt::black, QColor(0xff, 0x9a, 0x1f)};
    }
    return darkTheme ? Ink{Qt::white, QColor(0x40, 0x40, 0x40)}
                     : Ink{Qt::black, QColor(0xd9, 0xd9, 0xd9)};
}

QString ConsoleTheme::styleSheet() const {
    // All five colours go in through one arg call, %1 and %4 being used more than once.
    return QStringLiteral(
               "QWidget { color: %1; background: %2; }"
               "QPushButton { color: %3; background: %4; border: 2px solid %1;"
               " padding: 4px 8px; }"
               "QPushButton:disabled { color: %5; }"
               "QHeaderView::section { color: %1; background: %4; }")
        .arg(css(window.text), css(window.background), css(button.text), css(button.background),
             css(muted.text));
}

}  // namespace veltaro::console
