#pragma once

#include <QSpinBox>
#include <functional>
#include <optional>

namespace veltaro {

// A spin box that tells when it did not take the number typed into it: a number out of
// its range is kept in the field while it is typed (not refused keystroke by keystroke)
// and, once the field is left or Enter pressed, becomes the nearest bound, reported with
// the number typed, so that the operator is told rather than finding another value there.
class CorrectedSpinBox : public QSpinBox {
public:
    using Corrected = std::function<void(qint64 typed, int taken)>;

    explicit CorrectedSpinBox(QWidget* parent = nullptr);

    void setOnCorrected(Corrected onCorrected);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    void reportCorrection();

    struct Correction {
        qint64 typed;
        int taken;
    };

    Corrected onCorrected_;
    // Made by the fix-up, until editingFinished reports it.
    mutable std::optional<Correction> correction_;
};

}  // namespace veltaro
