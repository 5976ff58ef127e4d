#include "veltaro/widgets/CorrectedSpinBox.h"

#include <algorithm>
#include <utility>

namespace veltaro {

namespace {

// The whole number the field's text says, without the box's prefix, suffix or spaces.
std::optional<qint64> numberIn(const QString& text, const QString& prefix, const QString& suffix) {
    QString bare = text.trimmed();
    if (!prefix.isEmpty() && bare.startsWith(prefix)) {
        bare.remove(0, prefix.size());
    }
    if (!suffix.isEmpty() && bare.endsWith(suffix)) {
        bare.chop(suffix.size());
    }
    bool isNumber = false;
    const qint64 number = bare.trimmed().toLongLong(&isNumber);
    return isNumber ? std::optional<qint64>(number) : std::nullopt;
}

}  // namespace

CorrectedSpinBox::CorrectedSpinBox(QWidget* parent) : QSpinBox(parent) {
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] { reportCorrection(); });
}

void CorrectedSpinBox::setOnCorrected(Corrected onCorrected) {
    onCorrected_ = std::move(onCorrected);
}

QValidator::State CorrectedSpinBox::validate(QString& input, int& pos) const {
    const QValidator::State state = QSpinBox::validate(input, pos);
    // Out of range, or more digits than the range has: let it stand for the fix-up.
    if (state == QValidator::Invalid && numberIn(input, prefix(), suffix())) {
        return QValidator::Intermediate;
    }
    return state;
}

// Qt's own correction to the nearest value bounds 0, not the number typed: the bound
// nearest the number is written in its place here.
void CorrectedSpinBox::fixup(QString& input) const {
    QSpinBox::fixup(input);
    if (const std::optional<qint64> typed = numberIn(input, prefix(), suffix())) {
        const int taken = int(std::clamp<qint64>(*typed, minimum(), maximum()));
        if (taken != *typed) {
            correction_ = {*typed, taken};
            input = textFromValue(taken);
        }
    }
}

void CorrectedSpinBox::reportCorrection() {
    const std::optional<Correction> correction = std::exchange(correction_, std::nullopt);
    if (correction && onCorrected_) {
        onCorrected_(correction->typed, correction->taken);
    }
}

}  // namespace veltaro
