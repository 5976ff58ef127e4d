#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Runtime;
}

namespace veltaro::console {

// The day set to start by itself at a time of today (09:00), from the console: typed in
// its field (Shift+F5 goes there) and set with Enter or FISSA, cancelled with ANNULLA (or
// Enter on the field left empty); the answer, or the refusal with its reason, on its own
// line. A time is for today only (day::setStartOf): one already past is refused, never
// taken for tomorrow. Set, the field shows the moment the day waits for.
class SetStartLine : public QWidget {
public:
    // Sets the start at atMs (wall clock, ms since the epoch), or cancels it (none); the
    // reason when refused, empty when done.
    using Set = std::function<QString(std::optional<qint64> atMs)>;

    SetStartLine(platform::Runtime& runtime, Set set, QWidget* parent = nullptr);

    // The start the day waits for (none: none is set), shown while the field is not being
    // typed in.
    void showSet(std::optional<qint64> atMs);
    QLineEdit& field() { return *field_; }
    QString answer() const;
    // The caption's key, as the console's controls show theirs.
    static constexpr int kFocusKey = int(Qt::SHIFT) | int(Qt::Key_F5);

protected:
    void changeEvent(QEvent* event) override;

private:
    void apply(bool cancel);
    void retranslate();

    platform::Runtime& runtime_;
    Set set_;
    QLabel* caption_;
    QLineEdit* field_;
    QPushButton* setButton_;
    QPushButton* cancelButton_;
    class ElidedLabel* answer_;
    std::optional<qint64> shown_;
};

}  // namespace veltaro::console
