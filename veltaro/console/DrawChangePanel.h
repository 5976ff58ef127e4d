#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

#include "veltaro/day/ContestImport.h"
#include "veltaro/day/DrawChanges.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace veltaro::contest {
class ContestStore;
}

namespace veltaro::console {

// The draw changed while the day runs, from the console: a late entry, a withdrawal, a
// re-flight, the rounds still to fly drawn again, a pronunciation fixed, a pilot list
// imported (a contest CSV, the vault's F3K export or a plain pilots' list, with a preview
// of what it will bring before it is taken), a pilot drawn to top up a re-flight who
// declines. Each change is
// worked out by the day's rules (DrawChanges) and, when taken, kept in the store with its
// audit row and handed to the day; the outcome (done with the rules it bends, or refused
// with the rule) stands on the panel's own line. Beneath, what shows the draw fair: its
// seed and method, and each change with the seed it drew with. It never asks in a box:
// nothing it does holds the round.
class DrawChangePanel : public QWidget {
    Q_OBJECT

public:
    enum class Kind { LateEntry, Withdrawal, Reflight, Redraw, Pronunciation, Import, Declined, FlyOff };

    struct Hooks {
        std::function<std::shared_ptr<contest::ContestStore>()> store;
        // The first group a change may touch: the running day's, 0 before it starts.
        std::function<int()> firstOpenSlot;
        // The store's draw has changed: the day takes it, the new call-ups are rendered.
        std::function<void()> drawChanged;
        // The wall clock, ms since the epoch, for the audit row.
        std::function<qint64()> nowMs;
    };

    explicit DrawChangePanel(Hooks hooks, QWidget* parent = nullptr);

    // What the operator sets, then apply(), as the panel's button does.
    void choose(Kind kind);
    QSpinBox& pilotNumber() { return *pilot_; }
    QLineEdit& pilotName() { return *name_; }
    QSpinBox& round() { return *round_; }
    QLineEdit& group() { return *group_; }
    QLineEdit& reflyers() { return *reflyers_; }
    QSpinBox& largestGroup() { return *largest_; }
    QLineEdit& reason() { return *reason_; }
    QLineEdit& importFile() { return *file_; }
    QSpinBox& finalists() { return *finalists_; }
    QLineEdit& flyOffTasks() { return *flyOffTasks_; }
    // What the import would bring, a line each, shown without taking it.
    void preview();
    QString previewText() const;
    void apply();
    // The last outcome, as shown.
    QString outcome() const;
    // The draw's seed and method, then each change of the draw with its seed, as shown.
    QString trailText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    day::DrawChange changeOf(const contest::Contest& contest, int firstOpen) const;
    day::ImportPreview importOf(const contest::Contest& contest, int firstOpen) const;
    void showFields();
    void showTrail();
    // The window's title, the kinds and the captions in the language the program speaks.
    void retranslate();

    Hooks hooks_;
    QComboBox* kind_;
    QSpinBox* pilot_;
    QLineEdit* name_;
    QSpinBox* round_;
    QLineEdit* group_;
    QLineEdit* reflyers_;
    QSpinBox* largest_;
    QLineEdit* reason_;
    QLineEdit* file_;
    QSpinBox* finalists_;
    QLineEdit* flyOffTasks_;
    QPlainTextEdit* preview_;
    QPushButton* previewButton_;
    QPushButton* applyButton_;
    QLabel* outcome_;
    QPlainTextEdit* trail_;
    // The form's captions, in the order of its rows (kCaptions).
    QList<QLabel*> captions_;
};

}  // namespace veltaro::console
