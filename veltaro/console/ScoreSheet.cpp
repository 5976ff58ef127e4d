/*
 * Shows one group's score sheet at a time as a grid of typed fields, checks the typing against the
 * draw, saves it in the contest's store and lists the flown groups' missing scores. refresh()
 * reads the store, then rebuilds the sheets when the store or contest has changed, or else refills
 * the rows nobody is working on. Typing makes a row Typing or Refused, save() makes it Saving, and
 * the store's reply reaches answered(), which makes it Saved or NotSaved and refreshes. A row's
 * `asked` number tells a reply that still counts from one overtaken by later typing. eventFilter()
 * turns the keys into moves between fields, rows and sheets, and into saves and undos.
 */
#include "veltaro/console/ScoreSheet.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/time/Runtime.h"
#include "veltaro/console/ElidedLabel.h"
#include "veltaro/console/ScoreTyping.h"
#include "veltaro/contest/ContestScores.h"
#include "veltaro/results/ResultsReport.h"
#include "veltaro/results/ScoreCards.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro::console {

using platform::Result;
using platform::Status;
using scoring::PilotEntry;

namespace {

constexpr int kPointSize = 14;
// The grid's, the least the console has, so that a task's six boxes and the row's scores
// and state are in view beside the day's plan.
constexpr int kGridPointSize = 12;
// The pilot's number and name, cut beyond this many average characters.
constexpr int kNameCharacters = 16;
// The grid's columns: the pilot, the boxes, then the marks, the task score, the points and
// the state after them (or under them, on a row's second line).
constexpr int kFirstBoxColumn = 1;
// Must match the headers after the boxes in buildSheet() and the four trailing widgets that
// arrangeRows() places by index.
constexpr int kTrailingColumns = 4;
// The widest a row's task score and points take.
constexpr char kWidestTaskScore[] = "9999.9";
// The points are followed by the penalty, as showScores() writes them, so the width allows for
// both.
constexpr char kWidestPoints[] = "1000.0 -1000";

// A number the contest does not know is shown alone, without a name.
QString pilotLabel(const contest::Contest& contest, int number) {
    const contest::Pilot* pilot = contest.pilot(number);
    return pilot ? QStringLiteral("%1 %2").arg(number).arg(pilot->name) : QString::number(number);
}

// The part of an entry that is typed in the marks field, as against the flights in the boxes.
CardMarks marksOf(const PilotEntry& entry) {
    return {entry.penalties, entry.verdict};
}

}  // namespace

ScoreSheet::ScoreSheet(ScoreSources sources, QWidget* parent)
    : QWidget(parent),
      s_(std::move(sources)),
      jump_(new QLineEdit(this)),
      title_(new ElidedLabel(this)),
      hint_(new QLabel(this)),
      message_(new ElidedLabel(this)),
      scroll_(new QScrollArea(this)),
      grid_(new QWidget),
      gridLayout_(new QGridLayout(grid_)),
      missingList_(new QListWidget(this)) {
    setObjectName(QStringLiteral("scoreSheet"));
    jump_->setObjectName(QStringLiteral("jumpField"));
    jump_->setPlaceholderText(QStringLiteral("VAI A [Ctrl+F]: cartellino, gruppo (3 B) o pilota"));
    title_->setObjectName(QStringLiteral("sheetTitle"));
    hint_->setObjectName(QStringLiteral("sheetHint"));
    message_->setObjectName(QStringLiteral("sheetMessage"));
    missingList_->setObjectName(QStringLiteral("missingScores"));
    missingList_->setFocusPolicy(Qt::NoFocus);
    missingList_->setSelectionMode(QAbstractItemView::NoSelection);
    missingList_->setWordWrap(true);
    hint_->setWordWrap(true);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    // The jump field shares the grid's key handling for undo, find, sheet steps and Escape.
    jump_->installEventFilter(this);

    // The scroll area takes ownership of the grid, which was created without a parent for this.
    scroll_->setWidget(grid_);
    scroll_->setWidgetResizable(true);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->installEventFilter(this);
    // However many rows, the sheet asks for no more height than the console has: the rows
    // scroll, and the lines above and below keep theirs.
    scroll_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    gridLayout_->setHorizontalSpacing(6);
    gridLayout_->setAlignment(Qt::AlignTop);

    // Under the grid, whose rows need the page's width.
    auto* missingColumn = new QVBoxLayout;
    auto* missingHeading = new QLabel(QStringLiteral("PUNTEGGI MANCANTI"), this);
    missingHeading->setFont(bold);
    missingColumn->addWidget(missingHeading);
    missingColumn->addWidget(missingList_, 1);
    auto* body = new QVBoxLayout;
    body->addWidget(scroll_, 3);
    body->addLayout(missingColumn, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(jump_);
    layout->addWidget(title_);
    layout->addWidget(hint_);
    layout->addLayout(body, 1);
    layout->addWidget(message_);
    for (QWidget* widget : std::initializer_list<QWidget*>{jump_, title_, hint_, message_, missingList_}) {
        QFont font = widget->font();
        font.setPointSize(kPointSize);
        widget->setFont(font);
    }
    // The key filter lets Return through to this field, which is how the signal comes. A text that
    // leads nowhere stays, so that it can be corrected.
    connect(jump_, &QLineEdit::returnPressed, this, [this] {
        if (jumpTo(jump_->text())) {
            jump_->clear();
        }
    });
    // Comes last, because it fills the widgets that were set up above.
    refresh();
}

qint64 ScoreSheet::nowMs() const {
    return s_.runtime.localNow().toMSecsSinceEpoch();
}

// No sheet is shown while the index is out of range, such as the -1 that refresh() sets for a
// contest without groups.
std::optional<SheetId> ScoreSheet::current() const {
    return sheet_ >= 0 && sheet_ < sheets_.size() ? std::optional(sheets_[sheet_]) : std::nullopt;
}

void ScoreSheet::refresh() {
    const std::shared_ptr<contest::ContestStore> store = s_.store ? s_.store() : nullptr;
    const contest::Contest contest = store ? store->contest() : contest::Contest();
    // When the read fails, the entries read before stay on the sheet and the reason goes to the
    // message line. Without a store there are none.
    if (store) {
        const Result<QList<contest::StoredEntry>> read = store->entries();
        if (read) {
            entries_ = *read;
        } else {
            say(read.reason());
        }
    } else {
        entries_.clear();
    }
    // Taken before the list is rebuilt, since afterwards the same index may name another group.
    const std::optional<SheetId> shown = current();
    // The store's address is compared as well: another store holding an equal contest still needs
    // its sheets built anew.
    if (store.get() != shownStore_ || contest != contest_) {
        shownStore_ = store.get();
        contest_ = contest;
        draw_ = contest::scoresOf(contest_);
        sheets_.clear();
        for (qsizetype r = 0; r < contest_.rounds().size(); ++r) {
            for (const contest::Group& group : contest_.rounds()[r].groups) {
                // Sheets count rounds from 1 and the contest's list counts from 0, so code that
                // looks a round up subtracts 1.
                sheets_.append({int(r) + 1, group.name});
            }
        }
        // The sheet shown before is found again by round and group name, wherever it now stands;
        // if it is gone, the first one is shown, or none at all.
        const qsizetype again = shown ? sheets_.indexOf(*shown) : -1;
        sheet_ = again >= 0 ? int(again) : (sheets_.isEmpty() ? -1 : 0);
        buildSheet();
    } else {
        // The contest is unchanged, so the fields are kept, and with them the focus and whatever
        // is half typed.
        for (Row& row : rows_) {
            fillRow(row);
        }
        showScores();
    }
    showMissing();
}

void ScoreSheet::showSheet(const SheetId& sheet) {
    const qsizetype index = sheets_.indexOf(sheet);
    // An unknown sheet is ignored, and so is the one already shown, whose grid would otherwise be
    // rebuilt under the typing.
    if (index < 0 || index == sheet_) {
        return;
    }
    sheet_ = int(index);
    buildSheet();
}

void ScoreSheet::stepSheet(int by) {
    if (sheets_.isEmpty()) {
        return;
    }
    // Stops at the first and last sheet without wrapping round. There showSheet() does nothing,
    // but the focus still goes to the first row without a score.
    showSheet(sheets_[std::clamp(sheet_ + by, 0, int(sheets_.size()) - 1)]);
    focusEntry();
}

void ScoreSheet::buildSheet() {
    // Leaving a sheet saves what passes the checks, as Enter on its marks would, and keeps
    // what does not as typed, for when the sheet is shown again. Rows still saving are
    // answered from the store.
    if (const std::optional<SheetId> left = builtSheet_) {
        for (Row& row : rows_) {
            if (row.rowState == RowState::Typing) {
                save(row, *left);
            }
            // Tested after save(), not as its alternative, because save() can itself turn a Typing
            // row into a Refused one, whose text must be kept too.
            if (row.rowState == RowState::Refused) {
                QStringList fields;
                // The boxes in order and then the marks; the draft is put back below in the same
                // order.
                for (const QLineEdit* edit : row.boxes + QList<QLineEdit*>{row.marks}) {
                    fields.append(edit->text());
                }
                drafts_.insert({left->round, left->group, row.pilot}, fields);
            }
        }
    }
    // Changed only now, as the saves above belong to the sheet being left.
    builtSheet_ = current();
    // Later: the field whose key moved the sheet is still in its event.
    while (QLayoutItem* item = gridLayout_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands the item over but not its widget, so the two are disposed of separately.
        delete item;
    }
    // From here rowOf() no longer finds the old fields, so events still reaching them do not act
    // on a row.
    rows_.clear();
    headers_.clear();
    const std::optional<SheetId> sheet = current();
    if (!sheet) {
        // With no task, typed() and save() return at once.
        task_ = nullptr;
        title_->setFullText(texts::translated(texts::kNoSheets));
        hint_->clear();
        return;
    }
    const contest::Round& round = contest_.rounds()[sheet->round - 1];
    // Null for a task the rules do not know: the sheet then has no boxes, the hint says so, and
    // nothing typed is saved.
    task_ = scoring::taskRules(round.taskId);
    const auto group = std::ranges::find(round.groups, sheet->group, &contest::Group::name);
    title_->setFullText(texts::sheetTitle(sheet->round, round.taskId, sheet->group,
                                          int(sheet_) + 1, int(sheets_.size())));
    QString hint = task_ ? texts::taskFields(scoring::flightBoxes(*task_), int(task_->counting), task_->counted,
                                             scoring::formatTenths(task_->most), task_->workingSeconds / 60)
                         : texts::noSuchTask(round.taskId);
    // The pilots who fly again are named on a line above the task's own hint.
    if (group != round.groups.end() && !group->reflyers.isEmpty()) {
        QStringList reflyers;
        for (int pilot : group->reflyers) {
            reflyers.append(QString::number(pilot));
        }
        hint = texts::reflightSheet(reflyers.join(QStringLiteral(", "))) + u'\n' + hint;
    }
    hint_->setText(hint);
    const int boxes = task_ ? scoring::flightBoxes(*task_) : 0;
    const auto header = [this](const QString& text) {
        auto* label = new QLabel(text, grid_);
        QFont font = label->font();
        font.setPointSize(kGridPointSize);
        font.setBold(true);
        label->setFont(font);
        headers_.append(label);
    };
    header(QStringLiteral("PILOTA"));
    for (int box = 0; box < boxes; ++box) {
        // On a ladder task the heading carries the box's target in brackets; value() gives a
        // default where the list has no target for that box.
        header(task_->counting == scoring::Counting::Ladder
                   ? QStringLiteral("%1 (%2)").arg(box + 1).arg(scoring::formatTenths(task_->targets.value(box)))
                   : QString::number(box + 1));
    }
    header(QStringLiteral("SEGNI"));
    header(QStringLiteral("TASK"));
    header(QStringLiteral("PUNTI"));
    header(QStringLiteral("STATO"));
    // Each field as wide as the longest it takes, so that the whole row is in view.
    const auto field = [this](const QString& name, const QString& widest) {
        auto* edit = new QLineEdit(grid_);
        edit->setObjectName(name);
        QFont font = edit->font();
        font.setPointSize(kGridPointSize);
        edit->setFont(font);
        edit->setFixedWidth(QFontMetrics(font).horizontalAdvance(widest) + 12);
        // The filter gives the field its keys, and scrolls its row into view when it takes the
        // focus.
        edit->installEventFilter(this);
        return edit;
    };
    const QString widestBox = task_ && task_->counting == scoring::Counting::Poker ? QStringLiteral("599/599.9")
                                                                                   : QStringLiteral("9:59.9");
    const auto label = [this](const QString& name, const char* widest) {
        auto* text = new QLabel(grid_);
        text->setObjectName(name);
        QFont font = text->font();
        font.setPointSize(kGridPointSize);
        text->setFont(font);
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        text->setMinimumWidth(QFontMetrics(font).horizontalAdvance(QString::fromLatin1(widest)));
        return text;
    };
    // The state's words whole, in the program's language and its own; a reason after them
    // may end with an ellipsis (it is in full on the message line and the tooltip).
    QFont gridFont = grid_->font();
    gridFont.setPointSize(kGridPointSize);
    int widestState = 0;
    for (const char* word : {texts::kScoreTyping, texts::kScoreRefused, texts::kScoreSaving, texts::kScoreSaved,
                             texts::kScoreNotSaved}) {
        for (const QString& shown : {QString::fromUtf8(word), texts::translated(word)}) {
            widestState = std::max(widestState, QFontMetrics(gridFont).horizontalAdvance(shown + u':'));
        }
    }
    // A group that is no longer in the round gives a sheet without rows.
    const QList<int> pilots = group != round.groups.end() ? group->pilots : QList<int>{};
    for (int i = 0; i < pilots.size(); ++i) {
        Row row;
        row.pilot = pilots[i];
        const QString id = QString::number(row.pilot);
        row.name = new QLabel(grid_);
        QFont font = row.name->font();
        font.setPointSize(kGridPointSize);
        row.name->setFont(font);
        const QFontMetrics metrics(font);
        const QString name = pilotLabel(contest_, row.pilot);
        // The name is cut to 16 average characters, so one long name does not widen the whole
        // column; the tooltip has it in full.
        row.name->setText(metrics.elidedText(name, Qt::ElideRight, metrics.averageCharWidth() * kNameCharacters));
        row.name->setToolTip(name);
        row.name->setMinimumWidth(metrics.horizontalAdvance(row.name->text()));
        for (int box = 0; box < boxes; ++box) {
            row.boxes.append(field(QStringLiteral("box-%1-%2").arg(id).arg(box + 1), widestBox));
        }
        row.marks = field(QStringLiteral("marks-") + id, QStringLiteral("300S2 G"));
        row.task = label(QStringLiteral("task-") + id, kWidestTaskScore);
        row.points = label(QStringLiteral("points-") + id, kWidestPoints);
        row.state = new ElidedLabel(grid_);
        row.state->setObjectName(QStringLiteral("state-") + id);
        row.state->setFont(font);
        row.state->setMinimumWidth(widestState);
        rows_.append(row);
    }
    // A second pass, once the list is complete: fillRow() and typed() work on the rows where they
    // stay, and showScores(), called by typed(), goes through them all.
    for (Row& row : rows_) {
        for (QLineEdit* edit : row.boxes + QList<QLineEdit*>{row.marks}) {
            const int pilot = row.pilot;
            // The pilot's number is captured, not the row's address, which does not outlast the
            // list. textEdited comes from the user's typing and not from setText(), so filling a
            // row from the store does not mark it as typed.
            connect(edit, &QLineEdit::textEdited, this, [this, pilot] {
                if (Row* edited = rowOfPilot(pilot)) {
                    typed(*edited);
                }
            });
        }
        fillRow(row);
        const std::tuple<int, QString, int> key{sheet->round, sheet->group, row.pilot};
        if (const auto draft = drafts_.constFind(key); draft != drafts_.constEnd()) {
            // With six boxes a draft has seven texts, and index 6 is the marks. The bound on the
            // row's fields covers a draft that was kept when the task had more boxes.
            for (qsizetype i = 0; i < draft->size() && i <= row.boxes.size(); ++i) {
                (i < row.boxes.size() ? row.boxes[i] : row.marks)->setText((*draft)[i]);
            }
            drafts_.remove(key);
            // Checks the restored text afresh, so the row becomes Typing or Refused by the rules
            // as they are now, with the reason shown again.
            typed(row);
        }
    }
    // Shown now, not when the layout gets to it, so that a field can take the focus at once.
    arrangeRows(false);
    for (int i = 0; i < gridLayout_->count(); ++i) {
        gridLayout_->itemAt(i)->widget()->show();
    }
    // Measured while the rows are on one line and after the widgets are shown, as a layout leaves
    // hidden widgets out of its minimum size. fitRows() compares this width with the room there
    // is.
    oneLineWidth_ = gridLayout_->minimumSize().width();
    fitRows();
    scroll_->verticalScrollBar()->setValue(0);
    showScores();
}

void ScoreSheet::arrangeRows(bool twoLines) {
    twoLines_ = twoLines;
    // Only the layout's items go; the widgets stay children of the grid and are placed again
    // below.
    while (QLayoutItem* item = gridLayout_->takeAt(0)) {
        delete item;
    }
    // A column's stretch outlives its items, so without this the state's column of the former
    // arrangement would go on taking width.
    for (int column = 0; column < gridLayout_->columnCount(); ++column) {
        gridLayout_->setColumnStretch(column, 0);
    }
    // Without a sheet there are no headers, and the count of boxes, taken from them, would be
    // negative.
    if (headers_.isEmpty()) {
        return;
    }
    // On one line the pilot, the boxes, then the marks, the task score, the points and the
    // state; on two the pilot and the boxes, and under the boxes the rest, the points over
    // two boxes' width. The state takes the width left, to a column of its own after the last.
    const int boxes = int(headers_.size()) - 1 - kTrailingColumns;
    const int lines = twoLines ? 2 : 1;
    const int pointsSpan = twoLines ? 2 : 1;
    const int trailingColumn = twoLines ? kFirstBoxColumn : kFirstBoxColumn + boxes;
    // With six boxes on one line the marks are in column 7, the state in 10, and the stretch in
    // 11. On two lines the marks are in column 1, the points span 3 and 4, the state is in 5, and
    // the stretch is in 7, after the last box.
    const int stateColumn = trailingColumn + 2 + pointsSpan;
    const int lastColumn = std::max(stateColumn, kFirstBoxColumn + boxes - 1) + 1;
    const auto place = [&](int top, QWidget* name, const auto& boxWidgets, const QList<QWidget*>& trailing) {
        gridLayout_->addWidget(name, top, 0);
        for (int box = 0; box < boxes; ++box) {
            gridLayout_->addWidget(boxWidgets[box], top, kFirstBoxColumn + box, Qt::AlignLeft);
        }
        // The line the trailing widgets go on: the row's own when it has one line, the next when
        // it has two.
        const int line = top + lines - 1;
        gridLayout_->addWidget(trailing[0], line, trailingColumn, Qt::AlignLeft);
        gridLayout_->addWidget(trailing[1], line, trailingColumn + 1);
        gridLayout_->addWidget(trailing[2], line, trailingColumn + 2, 1, pointsSpan);
        gridLayout_->addWidget(trailing[3], line, stateColumn, 1, lastColumn - stateColumn + 1);
    };
    const QList<QLabel*> trailingHeaders = headers_.mid(1 + boxes);
    place(0, headers_.first(), headers_.mid(1, boxes), {trailingHeaders.begin(), trailingHeaders.end()});
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        // The headers take as many lines as a row does, so on two lines the first row starts at 2
        // and the second at 4.
        place(int(i + 1) * lines, row.name, row.boxes, {row.marks, row.task, row.points, row.state});
    }
    gridLayout_->setColumnStretch(lastColumn, 1);
}

void ScoreSheet::fitRows() {
    // Against the width the rows have beside a scroll bar, shown or not, so that the bar
    // coming and going with the rows' height never changes the choice back.
    const int width = scroll_->width() - 2 * scroll_->frameWidth() - scroll_->verticalScrollBar()->sizeHint().width();
    // The rows are laid out again only when the choice changes, not at every resize.
    if (const bool twoLines = oneLineWidth_ > width; twoLines != twoLines_) {
        arrangeRows(twoLines);
    }
}

void ScoreSheet::fillRow(Row& row) {
    const std::optional<SheetId> sheet = current();
    std::optional<PilotEntry> stored;
    for (const contest::StoredEntry& entry : entries_) {
        if (sheet && entry.key == contest::ScoreKey{sheet->round, sheet->group, row.pilot}) {
            stored = entry.entry;
        }
    }
    // Updated even for a row whose typing is kept, so that save() compares it with what the store
    // holds now.
    row.stored = stored;
    // What is being typed, or waits for its commit, stays as it is.
    if (row.rowState == RowState::Typing || row.rowState == RowState::Refused ||
        row.rowState == RowState::Saving) {
        return;
    }
    for (qsizetype box = 0; box < row.boxes.size(); ++box) {
        // Boxes beyond the stored flights are left empty, as are all of them for a pilot without
        // an entry.
        const bool flown = stored && box < stored->entry.flights.size();
        row.boxes[box]->setText(flown && task_ ? flightBoxText(*task_, stored->entry.flights[box]) : QString());
    }
    row.marks->setText(stored ? cardMarksText(marksOf(*stored)) : QString());
    // The outcome of the last save stays in view through later refreshes, until the row is typed
    // in again or the sheet is rebuilt.
    if (row.rowState != RowState::NotSaved && row.rowState != RowState::Saved) {
        row.rowState = RowState::Stored;
    }
    showRow(row);
}

// Has three outcomes: a failure with the reason to show, an empty value for a row with nothing in
// it, which save() takes as a removal, or an entry that passed the draw's checks. The callers make
// sure there is a task before asking.
Result<std::optional<PilotEntry>> ScoreSheet::typedEntry(const Row& row, const SheetId& sheet) const {
    PilotEntry entry;
    entry.pilot = row.pilot;
    bool any = false;
    bool gap = false;
    for (qsizetype box = 0; box < row.boxes.size(); ++box) {
        const QString text = row.boxes[box]->text().trimmed();
        if (text.isEmpty()) {
            gap = true;
            continue;
        }
        // Flights are stored as a list without gaps, so a flight in box 3 after an empty box 2
        // would come back in box 2. It is refused instead.
        if (gap) {
            return Status::failure(texts::boxAfterEmptyBox(int(box) + 1));
        }
        const Result<scoring::Flight> flight = parseFlightBox(*task_, text);
        if (!flight) {
            return Status::failure(texts::inBox(int(box) + 1, flight.reason()));
        }
        entry.entry.flights.append(*flight);
        any = true;
    }
    const Result<CardMarks> marks = parseCardMarks(row.marks->text());
    if (!marks) {
        return Status::failure(marks.reason());
    }
    entry.penalties = marks->penalties;
    entry.verdict = marks->verdict;
    // The marks' text is tested as well as its meaning: marks that parse to no penalty and an
    // ordinary verdict still make an entry, so a pilot can be entered without flights.
    if (!any && marks->penalties.isEmpty() && marks->verdict == scoring::Verdict::Scored &&
        row.marks->text().trimmed().isEmpty()) {
        return std::optional<PilotEntry>();
    }
    // The scoring rules count rounds from 0, the sheet from 1.
    if (Status checked = scoring::checkPilotEntry(draw_, sheet.round - 1, sheet.group, entry); !checked) {
        return Status::failure(checked.reason());
    }
    return std::optional(entry);
}

// Runs after each edit of a field, and after texts set by code that should count as typing.
void ScoreSheet::typed(Row& row) {
    if (!task_ || !builtSheet_) {
        return;
    }
    const Result<std::optional<PilotEntry>> entry = typedEntry(row, *builtSheet_);
    // An answer to a save asked before this is no longer the row's.
    ++row.asked;
    row.rowState = entry ? RowState::Typing : RowState::Refused;
    row.reason = entry ? QString() : entry.reason();
    if (!entry) {
        say(texts::pilotRefused(row.pilot, entry.reason()));
    } else {
        // Clears the message that an earlier refusal may have left.
        say({});
    }
    showRow(row);
    // The points are worked out over the whole group's scores, so typing in one row can change
    // those of the others.
    showScores();
}

// Takes the sheet as an argument, because buildSheet() saves rows of a sheet that is no longer the
// current one.
void ScoreSheet::save(Row& row, const SheetId& sheet) {
    const std::shared_ptr<contest::ContestStore> store = s_.store ? s_.store() : nullptr;
    if (!task_ || !store) {
        return;
    }
    const Result<std::optional<PilotEntry>> entry = typedEntry(row, sheet);
    if (!entry) {
        row.rowState = RowState::Refused;
        row.reason = entry.reason();
        say(texts::pilotRefused(row.pilot, entry.reason()));
        showRow(row);
        return;
    }
    // Two empty values count as equal too, so a blank row without a stored score asks nothing of
    // the store. A row that failed to save is let through, so that Enter on its marks tries again.
    if (*entry == row.stored && row.rowState != RowState::NotSaved) {
        // Nothing changed: no change to keep.
        if (row.rowState == RowState::Typing) {
            row.rowState = RowState::Stored;
        }
        showRow(row);
        return;
    }
    // The reply carries the number it was asked with: if a save is number 4 and more typing makes
    // it 5, the reply to 4 no longer changes the row's state.
    const int asked = ++row.asked;
    // Copied for the reply, by which time the row may be gone and another sheet shown.
    const int pilot = row.pilot;
    const SheetId where = sheet;
    const auto saved = [this, pilot, where, asked](const Result<contest::ScoreChange>& change) {
        answered(pilot, where, asked, change);
    };
    if (*entry) {
        // The store can refuse an entry straight away. The row is then Refused, its text kept,
        // with the store's reason shown as for a failed check.
        const Status checked = store->saveEntry(where.round, where.group, **entry, s_.enteredBy, nowMs(), this, saved);
        if (!checked) {
            row.rowState = RowState::Refused;
            row.reason = checked.reason();
            say(texts::pilotRefused(row.pilot, checked.reason()));
            showRow(row);
            return;
        }
    } else {
        // The row was emptied while the store holds a score, so that score is removed.
        store->removeEntry({where.round, where.group, pilot}, s_.enteredBy, nowMs(), this, saved);
    }
    row.rowState = RowState::Saving;
    row.reason.clear();
    say({});
    showRow(row);
}

void ScoreSheet::answered(int pilot, const SheetId& sheet, int asked,
                          const Result<contest::ScoreChange>& change) {
    // A reply for a sheet that is no longer shown finds no row, but its failure is still reported
    // and the entries are still read again.
    Row* row = current() == sheet ? rowOfPilot(pilot) : nullptr;
    if (row != nullptr && row->asked == asked) {
        row->rowState = change ? RowState::Saved : RowState::NotSaved;
        row->reason = change ? QString() : change.reason();
    }
    if (!change) {
        say(texts::scoreNotSaved(sheet.round, sheet.group, pilot, change.reason()));
    }
    // After the row's state is set: fillRow() leaves Saving rows alone, so the row has to be Saved
    // or NotSaved by now to show what the store holds.
    refresh();
    if (change && onChanged) {
        onChanged();
    }
}

// Takes back the store's last change, which may be on another sheet than the one shown; the
// message therefore names the round, the group and the pilot.
void ScoreSheet::undo() {
    const std::shared_ptr<contest::ContestStore> store = s_.store ? s_.store() : nullptr;
    if (!store) {
        return;
    }
    say(texts::translated(texts::kUndoing));
    store->undoLastChange(s_.enteredBy, nowMs(), this, [this](const Result<contest::ScoreChange>& change) {
        if (!change) {
            say(change.reason());
            return;
        }
        // The score taken back shows what it is again, whatever was typed over it.
        if (current() == SheetId{change->key.round, change->key.group}) {
            if (Row* row = rowOfPilot(change->key.pilot)) {
                // Saved is a state that fillRow() overwrites, so the refresh below replaces what
                // was typed with the stored score.
                row->rowState = RowState::Saved;
                row->reason.clear();
                // A reply to a save still under way must not change this row's state any more.
                ++row->asked;
            }
        }
        say(texts::scoreUndone(change->key.round, change->key.group, pilotLabel(contest_, change->key.pilot)));
        refresh();
        if (onChanged) {
            onChanged();
        }
    });
}

void ScoreSheet::showRow(Row& row) {
    QString state;
    switch (row.rowState) {
    case RowState::Stored:
        // A dash marks a pilot without a stored score; a stored one needs no word.
        state = row.stored ? QString() : QStringLiteral("-");
        break;
    case RowState::Typing:
        state = texts::translated(texts::kScoreTyping);
        break;
    case RowState::Refused:
        state = texts::translated(texts::kScoreRefused) + QStringLiteral(": ") + row.reason;
        break;
    case RowState::Saving: {
        // The store tries again until it is written: meanwhile the director is told why not.
        const std::shared_ptr<contest::ContestStore> store = s_.store ? s_.store() : nullptr;
        const QString problem = store ? store->writeState().problem : QString();
        state = problem.isEmpty() ? texts::translated(texts::kScoreSaving)
                                  : texts::translated(texts::kScoreNotSaved) + QStringLiteral(": ") + problem;
        // The problem comes from the store, not from the row's reason, so this state sets its own
        // tooltip and the common one below passes it by.
        row.state->setToolTip(problem);
        break;
    }
    case RowState::Saved:
        state = texts::translated(texts::kScoreSaved);
        break;
    case RowState::NotSaved:
        state = texts::translated(texts::kScoreNotSaved) + QStringLiteral(": ") + row.reason;
        break;
    }
    row.state->setFullText(state);
    if (row.rowState != RowState::Saving) {
        row.state->setToolTip(row.reason);
    }
    // The comparison of the text catches a Saving row whose store reports a problem, which is
    // shown as not saved although its state is still Saving.
    const bool bad = row.rowState == RowState::Refused || row.rowState == RowState::NotSaved ||
                     state.startsWith(texts::translated(texts::kScoreNotSaved));
    restyle(*row.state, bad ? QStringLiteral("font-weight: bold; text-decoration: underline;") : QString());
}

void ScoreSheet::showScores() {
    // The entries as they stand on the sheet: typed where they pass, else as saved.
    QList<std::optional<PilotEntry>> shown;
    // Holds scores only for rows that have an entry, while `shown` has one item for each row.
    QList<scoring::Tenths> taskScores;
    for (const Row& row : rows_) {
        std::optional<PilotEntry> entry = row.stored;
        if (row.rowState == RowState::Typing && task_ && builtSheet_) {
            // A typed row that was emptied yields an empty value, and so shows dashes even while
            // its old score is still stored.
            if (const Result<std::optional<PilotEntry>> typedNow = typedEntry(row, *builtSheet_)) {
                entry = *typedNow;
            }
        }
        shown.append(entry);
        if (entry) {
            taskScores.append(scoring::entryTaskScore(task_, *entry));
        }
    }
    const QList<scoring::Tenths> points = scoring::normalise(taskScores);
    // Counts the rows with an entry: if the second of three rows has none, the third row reads
    // index 1 of the scores and points.
    qsizetype scored = 0;
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        if (!shown[i]) {
            rows_[i].task->setText(QStringLiteral("-"));
            rows_[i].points->setText(QStringLiteral("-"));
            continue;
        }
        const int penalty = scoring::penaltyPoints(shown[i]->penalties);
        rows_[i].task->setText(scoring::formatTenths(taskScores[scored]));
        // The penalty is shown beside the points and not taken off them: 1000 points with a
        // penalty of 100 read "1000.0 -100".
        rows_[i].points->setText(results::formatPoints(points[scored]) +
                                 (penalty > 0 ? QStringLiteral(" -%1").arg(penalty) : QString()));
        ++scored;
    }
}

void ScoreSheet::showMissing() {
    QList<std::pair<int, QString>> flown = s_.flownGroups ? s_.flownGroups() : QList<std::pair<int, QString>>{};
    // A group with at least one stored score counts as flown, whether or not the source of flown
    // groups names it. Repeats do no harm, as the list is only searched.
    for (const contest::StoredEntry& entry : entries_) {
        flown.append({entry.key.round, entry.key.group});
    }
    missing_.clear();
    for (const SheetId& sheet : sheets_) {
        // A group that has not flown has no scores to miss, and is left out.
        if (!flown.contains(std::pair(sheet.round, sheet.group))) {
            continue;
        }
        const contest::Round& round = contest_.rounds()[sheet.round - 1];
        // The sheets are made from this same contest, so the group is found and the result is used
        // without a test.
        const auto group = std::ranges::find(round.groups, sheet.group, &contest::Group::name);
        QStringList pilots;
        for (int pilot : group->pilots) {
            const bool entered = std::ranges::any_of(entries_, [&](const contest::StoredEntry& entry) {
                return entry.key == contest::ScoreKey{sheet.round, sheet.group, pilot};
            });
            if (!entered) {
                pilots.append(pilotLabel(contest_, pilot));
            }
        }
        if (!pilots.isEmpty()) {
            missing_.append(texts::missingScores(sheet.round, sheet.group, pilots.join(QStringLiteral(", "))));
        }
    }
    missingList_->clear();
    missingList_->addItems(missing_.isEmpty() ? QStringList{texts::translated(texts::kNoScoreMissing)} : missing_);
}

// showRow() asks the store for its problem anew, so this brings the waiting rows' words up to date
// while no reply has come, and leaves the other rows as they are.
void ScoreSheet::showSaving() {
    for (Row& row : rows_) {
        if (row.rowState == RowState::Saving) {
            showRow(row);
        }
    }
}

QStringList ScoreSheet::missing() const {
    return missing_;
}

// Goes to the first pilot without a stored score, which includes one whose score is typed but not
// yet saved. When none is left it takes the first row, and on a sheet without rows the jump field.
// Where there are no boxes, the marks take the focus.
void ScoreSheet::focusEntry() {
    for (Row& row : rows_) {
        if (!row.stored) {
            (row.boxes.isEmpty() ? row.marks : row.boxes.first())->setFocus();
            return;
        }
    }
    if (!rows_.isEmpty()) {
        (rows_.first().boxes.isEmpty() ? rows_.first().marks : rows_.first().boxes.first())->setFocus();
    } else {
        jump_->setFocus();
    }
}

void ScoreSheet::focusJumpField() {
    jump_->setFocus();
    // What is typed or scanned next replaces the old text.
    jump_->selectAll();
}

// Tries the text as a card's code, then as a round and group, then as a pilot's number. True means
// it was understood, and lets the jump field clear itself.
bool ScoreSheet::jumpTo(QStringView typed) {
    const QString text = typed.trimmed().toString();
    if (const std::optional<results::CardId> card = results::parseCardCode(text)) {
        const SheetId sheet{card->round, card->group};
        const QList<contest::Group> groups =
            sheets_.contains(sheet) ? contest_.rounds()[sheet.round - 1].groups : QList<contest::Group>{};
        const auto group = std::ranges::find(groups, sheet.group, &contest::Group::name);
        // The pilot must be in that group of the present draw. This is also what lets the row be
        // used without a null test after showSheet(), which builds one for every pilot of the
        // group.
        if (group != groups.end() && group->pilots.contains(card->pilot)) {
            showSheet(sheet);
            Row* row = rowOfPilot(card->pilot);
            (row->boxes.isEmpty() ? row->marks : row->boxes.first())->setFocus();
            say({});
            return true;
        }
    }
    // The round, then the group as the draw names it ("3 B", "R3 BR", "3B", "2 4R"): a
    // group whose name begins with a digit after a space, so that "13" stays a pilot.
    static const QRegularExpression sheetForm(
        QStringLiteral("^[Rr]?([0-9]{1,2})(?:\\s*[ :/-]\\s*|(?=[A-Za-z]))(\\S+)$"));
    // A text of this form that names no sheet is not refused yet, but goes on to the test for a
    // pilot's number and then to the message.
    if (const QRegularExpressionMatch match = sheetForm.match(text); match.hasMatch()) {
        for (const SheetId& sheet : sheets_) {
            // Group names are compared without regard to case, so "3b" finds group B of round 3.
            if (sheet.round == match.captured(1).toInt() &&
                sheet.group.compare(match.captured(2), Qt::CaseInsensitive) == 0) {
                showSheet(sheet);
                focusEntry();
                say({});
                return true;
            }
        }
    }
    bool number = false;
    const int pilot = text.toInt(&number);
    // A pilot's number does not move the sheet: it is handed to whoever set onPilotAsked.
    if (number && contest_.pilot(pilot) != nullptr) {
        say({});
        if (onPilotAsked) {
            onPilotAsked(pilot);
        }
        return true;
    }
    say(texts::nothingToJumpTo(text));
    return false;
}

// Null for a widget outside the rows, such as the jump field or the scroll area; the filter uses
// this to tell them apart.
ScoreSheet::Row* ScoreSheet::rowOf(const QObject* field) {
    for (Row& row : rows_) {
        if (row.marks == field || row.boxes.contains(field)) {
            return &row;
        }
    }
    return nullptr;
}

// The pointer leads into rows_, so it must not be kept past anything that can rebuild the sheet.
ScoreSheet::Row* ScoreSheet::rowOfPilot(int pilot) {
    const auto found = std::ranges::find(rows_, pilot, &Row::pilot);
    return found != rows_.end() ? &*found : nullptr;
}

// With `next` set, Enter's way is followed: along the boxes, to the marks, then to the next row,
// and `rows` is not used. Otherwise the focus moves up or down by `rows` in the same column.
void ScoreSheet::moveFrom(QLineEdit* field, int rows, bool next) {
    Row* row = rowOf(field);
    if (row == nullptr) {
        return;
    }
    const qsizetype index = row - rows_.data();
    QList<QLineEdit*> fields = row->boxes;
    // With the marks appended after the boxes, the field after the last box is the marks.
    fields.append(row->marks);
    const qsizetype column = fields.indexOf(field);
    if (next) {
        // An empty box ends the flights: on to the marks.
        const bool toMarks = field != row->marks && field->text().trimmed().isEmpty();
        if (field != row->marks) {
            (toMarks ? row->marks : fields[column + 1])->setFocus();
            return;
        }
        rows = 1;
    }
    const qsizetype target = index + rows;
    // On the first and last rows the focus stays where it is.
    if (target < 0 || target >= rows_.size()) {
        return;
    }
    Row& other = rows_[target];
    QList<QLineEdit*> otherFields = other.boxes;
    otherFields.append(other.marks);
    otherFields[next ? 0 : std::min(column, otherFields.size() - 1)]->setFocus();
}

bool ScoreSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_ && event->type() == QEvent::Resize) {
        fitRows();
    }
    if (event->type() == QEvent::FocusIn && rowOf(watched) != nullptr) {
        // The field typed into in view, with its row's state, once the rows are laid out.
        QMetaObject::invokeMethod(
            this,
            [this, field = QPointer<QWidget>(static_cast<QWidget*>(watched))] {
                // The call is queued, and the sheet may be rebuilt before it runs: the guarded
                // pointer is then null, or the field no longer belongs to a row.
                if (Row* row = field ? rowOf(field) : nullptr) {
                    // The field is brought into view last, so that it is the one seen when the
                    // view cannot hold both.
                    scroll_->ensureWidgetVisible(row->state, 0, 0);
                    scroll_->ensureWidgetVisible(field, 0, 0);
                }
            },
            Qt::QueuedConnection);
    }
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    auto* field = qobject_cast<QLineEdit*>(watched);
    // Taken before the line edit sees it, so Ctrl+Z takes back the last saved score and not the
    // last typed characters.
    if (key->matches(QKeySequence::Undo)) {
        undo();
        return true;
    }
    if (key->matches(QKeySequence::Find)) {
        focusJumpField();
        return true;
    }
    switch (key->key()) {
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        stepSheet(key->key() == Qt::Key_PageDown ? 1 : -1);
        return true;
    case Qt::Key_Escape:
        // Out of the fields: the day's keys act again.
        field->clearFocus();
        if (parentWidget() != nullptr) {
            parentWidget()->setFocus();
        }
        return true;
    default:
        break;
    }
    // Return must reach the jump field itself, whose returnPressed signal starts the jump; the
    // arrows are left to it as well.
    if (field == jump_) {
        return QWidget::eventFilter(watched, event);
    }
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A scanner types a card's code into whatever field has the focus, after what
        // was typed there: that stays, the code jumps.
        if (const qsizetype code = field->text().indexOf(QLatin1String(results::kCardCodePrefix)); code >= 0) {
            const QString card = field->text().sliced(code).trimmed();
            // Cuts the code off and keeps what stood before it. setText() does not report an edit,
            // so typed() is called by hand to check the shortened text.
            field->setText(field->text().first(code));
            if (Row* row = rowOf(field)) {
                typed(*row);
            }
            jumpTo(card);
            return true;
        }
        // Saving is tied to the marks, the last field of a row; Enter in a box only moves on. The
        // focus goes to the next row even if this one is refused, and its state and the message
        // line tell why.
        if (Row* row = rowOf(field); row && field == row->marks && builtSheet_) {
            save(*row, *builtSheet_);
        }
        moveFrom(field, 0, true);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        moveFrom(field, key->key() == Qt::Key_Down ? 1 : -1, false);
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void ScoreSheet::say(const QString& message) {
    message_->setFullText(message);
}

}  // namespace veltaro::console
