#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringView>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

#include "veltaro/contest/ContestStore.h"
#include "veltaro/scoring/Ranking.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;

namespace platform {
class Runtime;
}

namespace veltaro::console {

class ElidedLabel;

// Where the scores are entered from: the store (read at each refresh, never held), the
// clock that stamps each change, the groups the day has flown, and who enters them.
struct ScoreSources {
    platform::Runtime& runtime;
    std::function<std::shared_ptr<contest::ContestStore>()> store;
    // The round (from 1) and group of every group the day has flown.
    std::function<QList<std::pair<int, QString>>()> flownGroups;
    QString enteredBy;
};

// A round's group of the draw, as its cards are printed: the sheet the scores go on.
struct SheetId {
    int round = 0;
    QString group;
    friend bool operator==(const SheetId&, const SheetId&) = default;
};

// The score sheet: one round's group at a time, in the order of the cards, the pilots in
// the draw's order, each with a field for every box of the task's card and one for the
// card's marks (penalties and verdict), typed from the keyboard alone. Enter goes to the
// next field (an empty box straight to the marks); Enter on the marks saves the pilot's
// entry and goes on to the next pilot. Every field is checked as it is typed by the
// scoring rules, the reason shown; the group's task scores and points follow at once.
// A pilot's entry shows SALVATAGGIO until the store has committed it, then SALVATO; NON
// SALVATO with the reason while the store cannot write it (it tries again) or when it
// refuses it. Page Up and Page Down go to the sheet before and after;
// Up and Down to the pilot above and below; Ctrl+Z takes back the last change saved (a
// change of its own in the audit trail); Escape leaves the fields, so the day's keys act.
// The jump field (Ctrl+F) takes a card's QR code as a scanner types it
// ("veltaro-card:R3:GB:P17"), a sheet ("3 B") or a pilot's number; a card's code typed
// into any field jumps as well. Nothing here ever waits for the disk or asks in a box.
class ScoreSheet : public QWidget {
public:
    explicit ScoreSheet(ScoreSources sources, QWidget* parent = nullptr);

    // Reads the store again: the draw, the entries, the groups still missing a score.
    // Fields being typed keep what is typed.
    void refresh();
    // The sheet's first pilot without an entry (or its first), ready to type.
    void focusEntry();
    void focusJumpField();
    // A card's code, a sheet ("3 B", "R3 B") or a pilot's number; false when it names
    // none of the contest's.
    bool jumpTo(QStringView typed);
    void showSheet(const SheetId& sheet);
    // Takes back the last change saved.
    void undo();
    // The entries waiting for their commit say whether the store is held up, and why.
    void showSaving();

    const QList<SheetId>& sheets() const { return sheets_; }
    std::optional<SheetId> current() const;
    // The flown groups with pilots still missing a score: "R1 A: 3 Nome, 7 Nome".
    QStringList missing() const;

    // A change committed (saved, removed or taken back).
    std::function<void()> onChanged;
    // A pilot's number asked for in the jump field.
    std::function<void(int pilot)> onPilotAsked;

private:
    enum class RowState { Stored, Typing, Refused, Saving, Saved, NotSaved };
    struct Row {
        int pilot = 0;
        QLabel* name = nullptr;
        QList<QLineEdit*> boxes;
        QLineEdit* marks = nullptr;
        QLabel* task = nullptr;
        QLabel* points = nullptr;
        ElidedLabel* state = nullptr;
        std::optional<scoring::PilotEntry> stored;
        RowState rowState = RowState::Stored;
        QString reason;
        // Each save asked for: an answer for an older one is not the row's state.
        int asked = 0;
    };

    bool eventFilter(QObject* watched, QEvent* event) override;
    void buildSheet();
    // The rows on one line, or on two where one does not fit the sheet's width.
    void arrangeRows(bool twoLines);
    void fitRows();
    void fillRow(Row& row);
    // The row's fields as an entry, or why not; none for fields all empty.
    platform::Result<std::optional<scoring::PilotEntry>> typedEntry(const Row& row, const SheetId& sheet) const;
    void typed(Row& row);
    void save(Row& row, const SheetId& sheet);
    void answered(int pilot, const SheetId& sheet, int asked, const platform::Result<contest::ScoreChange>& change);
    void showRow(Row& row);
    void showScores();
    void showMissing();
    void moveFrom(QLineEdit* field, int rows, bool next);
    void stepSheet(int by);
    Row* rowOf(const QObject* field);
    Row* rowOfPilot(int pilot);
    void say(const QString& message);
    qint64 nowMs() const;

    ScoreSources s_;
    // Which store the sheets are of, for its identity only: the store is read at each
    // refresh and never held, so that another can take its place.
    const contest::ContestStore* shownStore_ = nullptr;
    contest::Contest contest_;
    // The draw as the scoring rules check an entry against it, at each key.
    scoring::ContestScores draw_;
    QList<contest::StoredEntry> entries_;
    QList<SheetId> sheets_;
    int sheet_ = -1;
    const scoring::TaskRules* task_ = nullptr;
    // The sheet the rows are of, while rows_ is being built for another.
    std::optional<SheetId> builtSheet_;
    QList<Row> rows_;
    // What was typed on a sheet left with a refused entry, by round, group and pilot.
    QMap<std::tuple<int, QString, int>, QStringList> drafts_;
    QStringList missing_;

    QLineEdit* jump_;
    ElidedLabel* title_;
    QLabel* hint_;
    ElidedLabel* message_;
    QScrollArea* scroll_;
    QWidget* grid_;
    QGridLayout* gridLayout_;
    // The columns' headings: the pilot, each box, the marks, task score, points and state.
    QList<QLabel*> headers_;
    bool twoLines_ = false;
    // What the rows need on one line.
    int oneLineWidth_ = 0;
    QListWidget* missingList_;
};

}  // namespace veltaro::console
