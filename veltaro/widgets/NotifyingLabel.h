#pragma once

#include <QLabel>

namespace veltaro {

// A label that announces every change of its text, as the large time display
// needs: QLabel itself has no such notification. Set the text through this
// class (not through a QLabel pointer) so that the change is seen.
class NotifyingLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Setting the text the label already shows is no change and notifies nothing.
    void setText(const QString& text);

signals:
    void textChanged(const QString& text);
};

}  // namespace veltaro
