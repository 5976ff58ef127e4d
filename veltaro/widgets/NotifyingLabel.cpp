/*
 * Emits textChanged after the label holds the new text, so slots can read it.
 */
#include "veltaro/widgets/NotifyingLabel.h"

namespace veltaro {

void NotifyingLabel::setText(const QString& text) {
    if (text == QLabel::text()) {
        return;
    }
    QLabel::setText(text);
    emit textChanged(text);
}

}  // namespace veltaro
