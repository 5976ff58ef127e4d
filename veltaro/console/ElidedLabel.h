#pragma once

#include <QLabel>

namespace veltaro::console {

// Gives the widget the style sheet only when it differs from its own: setting one, even
// the same, has Qt polish the widget again.
void restyle(QWidget& widget, const QString& styleSheet);

// A one-line label that ends a text too long for it with an ellipsis (the whole text in
// its tooltip) instead of clipping it, and asks for no more width than its shortest
// form, so that a long pilot's name never widens or overlaps its neighbours.
class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return fullText_; }
    // The text as drawn at the label's width.
    QString shownText() const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString fullText_;
};

}  // namespace veltaro::console
