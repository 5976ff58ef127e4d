/*
 * Shows a contest in two tables and turns what the operator types or presses into closures handed
 * to apply_, which decides whether and on which contest they run. The handlers change neither
 * shown_ nor the tables themselves, so the view follows an edit only when showContest is called
 * afterwards. showContest copies the contest into shown_ and rebuilds drawRows_ together with the
 * cells; the handlers later rely on these to find the pilot, round or group behind a row. The
 * closures capture their values by copy and report bad input as a failed Status.
 */
#include "veltaro/window/ContestTable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "veltaro/fai/TaskCatalogue.h"
#include "veltaro/texts/OperatorTexts.h"
#include "veltaro/widgets/InLanguage.h"

namespace veltaro {

namespace {

using contest::Contest;
using contest::Group;
using contest::Pilot;
using platform::Status;

// The values are column indexes, so their order must match the headings the constructor passes to
// table().
enum PilotColumn { kNumber, kName, kPronunciation };
enum DrawColumn { kRound, kTask, kGroup, kPilots };

// Headed by its headings in the program's language, headings marked in translate's class.
QTableWidget* table(QWidget* parent, const char* name, QList<const char*> headings,
                    Translate translate) {
    auto* created = new QTableWidget(0, int(headings.size()), parent);
    created->setObjectName(name);
    // The headings are copied into the closure, so it can still run after table() has returned.
    // The -1 means translation without a plural count.
    followLanguage(*created, [created, headings, translate] {
        QStringList shown;
        for (const char* heading : headings) {
            shown.append(translate(heading, nullptr, -1));
        }
        created->setHorizontalHeaderLabels(shown);
    });
    created->horizontalHeader()->setStretchLastSection(true);
    created->verticalHeader()->hide();
    created->setSelectionBehavior(QAbstractItemView::SelectRows);
    created->setSelectionMode(QAbstractItemView::SingleSelection);
    return created;
}

QTableWidgetItem* cell(const QString& text, bool editable) {
    auto* item = new QTableWidgetItem(text);
    if (!editable) {
        // Only the editable flag is taken away: the cell can still be selected, so a click on it
        // still chooses the round for addGroup.
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    }
    return item;
}

QString cellText(const QTableWidget& table, int row, int column) {
    // item() is null for a cell that was never filled, which reads here as empty text.
    const QTableWidgetItem* item = table.item(row, column);
    return item ? item->text().trimmed() : QString();
}

// "1 4 7" or "1, 4, 7": the pilots' numbers in the order typed.
Status readNumbers(const QString& text, QList<int>* numbers) {
    // A run of separators counts as one and empty parts are skipped, so "1, 4;7" gives 1, 4, 7.
    // Empty text succeeds with no numbers, which lets a cleared cell ask for a group without
    // pilots.
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    for (const QString& part : text.split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        const int number = part.toInt(&ok);
        if (!ok) {
            // Numbers read before the bad part stay in the list: "1 x 4" fails with 1 already
            // appended, so the list is of use only after success.
            return Status::failure(texts::notAPilotNumber(part));
        }
        numbers->append(number);
    }
    return Status::success();
}

QPushButton* button(QWidget* parent, const char* name, Translate translate, const char* caption) {
    auto* created = new QPushButton(parent);
    created->setObjectName(name);
    return inLanguage(created, translate, caption);
}

}  // namespace

ContestTable::ContestTable(QWidget* owner, Apply apply)
    : QWidget(owner, Qt::Window), apply_(std::move(apply)) {
    setObjectName("contestTableWindow");
    followLanguage(*this, [this] { setWindowTitle(texts::translated(texts::kContestTableTitle)); });
    pilots_ = table(this, "pilotTable",
                    {QT_TR_NOOP("NUMERO"), QT_TR_NOOP("NOME"), QT_TR_NOOP("PRONUNCIA")}, tr);
    draw_ = table(this, "drawTable",
                  {QT_TR_NOOP("ROUND"), QT_TR_NOOP("TASK"), QT_TR_NOOP("GRUPPO"), QT_TR_NOOP("PILOTI")},
                  tr);

    QPushButton* addPilotButton =
        button(this, "addPilotButton", tr, QT_TR_NOOP("AGGIUNGI PILOTA"));
    QPushButton* removePilotButton =
        button(this, "removePilotButton", tr, QT_TR_NOOP("TOGLI PILOTA"));
    QPushButton* addRoundButton = button(this, "addRoundButton", tr, QT_TR_NOOP("AGGIUNGI ROUND"));
    QPushButton* addGroupButton =
        button(this, "addGroupButton", tr, QT_TR_NOOP("AGGIUNGI GRUPPO"));

    auto* pilotButtons = new QHBoxLayout;
    pilotButtons->addWidget(addPilotButton);
    pilotButtons->addWidget(removePilotButton);
    pilotButtons->addStretch();
    auto* drawButtons = new QHBoxLayout;
    drawButtons->addWidget(addRoundButton);
    drawButtons->addWidget(addGroupButton);
    drawButtons->addStretch();
    auto* pilotSide = new QVBoxLayout;
    pilotSide->addWidget(inLanguage(new QLabel(this), tr, QT_TR_NOOP("PILOTI")));
    pilotSide->addWidget(pilots_);
    pilotSide->addLayout(pilotButtons);
    auto* drawSide = new QVBoxLayout;
    drawSide->addWidget(
        inLanguage(new QLabel(this), tr, QT_TR_NOOP("SORTEGGIO (numeri dei piloti)")));
    drawSide->addWidget(draw_);
    drawSide->addLayout(drawButtons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(pilotSide);
    layout->addLayout(drawSide);
    resize(900, 480);

    // cellChanged is also emitted when code sets an item, not only when the operator types;
    // showContest has to silence it for that reason. The pilot's column is dropped because
    // pilotEdited reads the whole row.
    connect(pilots_, &QTableWidget::cellChanged, this, [this](int row, int) { pilotEdited(row); });
    connect(draw_, &QTableWidget::cellChanged, this,
            [this](int row, int column) { drawEdited(row, column); });
    connect(addPilotButton, &QPushButton::clicked, this, [this] { addPilot(); });
    connect(removePilotButton, &QPushButton::clicked, this, [this] { removePilot(); });
    connect(addRoundButton, &QPushButton::clicked, this, [this] { addRound(); });
    connect(addGroupButton, &QPushButton::clicked, this, [this] { addGroup(); });
}

void ContestTable::showContest(const Contest& contest) {
    shown_ = contest;
    // Without the blockers each setItem below would emit cellChanged and come back as an edit
    // while the tables are half filled. They end with the function, so typing is heard again
    // afterwards.
    const QSignalBlocker pilotsQuiet(pilots_);
    const QSignalBlocker drawQuiet(draw_);
    pilots_->setRowCount(int(contest.pilots().size()));
    for (int row = 0; row < contest.pilots().size(); ++row) {
        const Pilot& pilot = contest.pilots()[row];
        pilots_->setItem(row, kNumber, cell(QString::number(pilot.number), true));
        pilots_->setItem(row, kName, cell(pilot.name, true));
        pilots_->setItem(row, kPronunciation, cell(pilot.pronunciation, true));
    }

    drawRows_.clear();
    for (int r = 0; r < contest.rounds().size(); ++r) {
        const qsizetype groups = contest.rounds()[r].groups.size();
        // A round without groups still gets one row, so that its task can be seen and edited.
        // Round 1 with two groups and round 2 with none give {1, 0}, {1, 1}, {2, -1}.
        if (groups == 0) {
            drawRows_.append({r + 1, -1});
        }
        for (qsizetype g = 0; g < groups; ++g) {
            drawRows_.append({r + 1, g});
        }
    }
    draw_->setRowCount(int(drawRows_.size()));
    for (int row = 0; row < drawRows_.size(); ++row) {
        const DrawRow place = drawRows_[row];
        const contest::Round& round = contest.rounds()[place.round - 1];
        draw_->setItem(row, kRound, cell(QString::number(place.round), false));
        draw_->setItem(row, kTask, cell(round.taskId, true));
        QString groupName, pilots;
        if (place.group >= 0) {
            const Group& group = round.groups[place.group];
            groupName = group.name;
            QStringList numbers;
            for (int number : group.pilots) {
                numbers.append(QString::number(number));
            }
            pilots = numbers.join(' ');
        }
        draw_->setItem(row, kGroup, cell(groupName, false));
        // With no group behind the row there is nothing to hold pilots, so the cell is read-only.
        draw_->setItem(row, kPilots, cell(pilots, place.group >= 0));
    }
}

// Builds a complete pilot from the row, whichever cell changed, and replaces the one at that
// index. This needs the table rows to stay in the order of contest.pilots(). A number that is
// empty or not an integer is refused inside the edit, so it takes the same way back as a refusal
// by the contest itself.
void ContestTable::pilotEdited(int row) {
    bool numbered = false;
    const QString numberText = cellText(*pilots_, row, kNumber);
    const Pilot pilot{numberText.toInt(&numbered), cellText(*pilots_, row, kName),
                      cellText(*pilots_, row, kPronunciation)};
    apply_([=](Contest& contest) {
        if (!numbered) {
            return Status::failure(texts::notAPilotNumber(numberText));
        }
        return contest.replacePilot(row, pilot);
    });
}

void ContestTable::drawEdited(int row, int column) {
    if (row < 0 || row >= drawRows_.size()) {
        return;
    }
    const DrawRow place = drawRows_[row];
    const QString text = cellText(*draw_, row, column);
    // The task belongs to the round, not to the row: with two groups the round fills two rows, and
    // editing the task in either one changes it for both.
    if (column == kTask) {
        apply_([=](Contest& contest) { return contest.setRoundTask(place.round, text); });
    } else if (column == kPilots && place.group >= 0) {
        apply_([=](Contest& contest) {
            QList<int> numbers;
            if (Status read = readNumbers(text, &numbers); !read) {
                return read;
            }
            return contest.setGroupPilots(place.round, place.group, numbers);
        });
    }
}

// Takes one more than the highest number shown, not the count plus one, so it cannot meet a number
// in use: pilots 1, 2 and 7 give 8, and an empty contest gives 1.
void ContestTable::addPilot() {
    int highest = 0;
    for (const Pilot& pilot : shown_.pilots()) {
        highest = std::max(highest, pilot.number);
    }
    const int number = highest + 1;
    apply_([number](Contest& contest) {
        return contest.addPilot({number, tr("PILOTA %1").arg(number), {}});
    });
}

void ContestTable::removePilot() {
    const int row = pilots_->currentRow();
    // currentRow() is -1 when no row is current. The number comes from shown_, not from the cell's
    // text.
    if (row < 0 || row >= shown_.pilots().size()) {
        return;
    }
    const int number = shown_.pilots()[row].number;
    apply_([number](Contest& contest) { return contest.removePilot(number); });
}

// Without rounds there is no last one to copy from, so the first task of the catalogue is used.
void ContestTable::addRound() {
    // The task of the round before, which a contest often flies again.
    const QString task = shown_.rounds().isEmpty() ? fai::TaskCatalogue::tasks().front().id
                                                   : shown_.rounds().last().taskId;
    apply_([task](Contest& contest) { return contest.addRound(task); });
}

// A new group of the chosen round (the last without a choice), named by the next
// letter, of the pilots that round has not drawn yet.
void ContestTable::addGroup() {
    // Any row of a round leads to that round through drawRows_. With no row and no rounds the
    // result is 0, which the edit refuses.
    const int row = draw_->currentRow();
    const int round =
        row >= 0 && row < drawRows_.size() ? drawRows_[row].round : int(shown_.rounds().size());
    apply_([round](Contest& contest) {
        // The round was worked out from shown_, but the edit runs on the contest it is given, so
        // the range is checked against that one before indexing.
        if (round < 1 || round > contest.rounds().size()) {
            return Status::failure(texts::noSuchRound(round));
        }
        QSet<int> drawn;
        QSet<QString> names;
        for (const Group& group : contest.rounds()[round - 1].groups) {
            drawn.unite(QSet<int>(group.pilots.cbegin(), group.pilots.cend()));
            names.insert(group.name);
        }
        QString name;
        // Stops at the first letter not in use, which may fill a gap: groups A and C give B.
        for (char letter = 'A'; letter <= 'Z' && name.isEmpty(); ++letter) {
            if (!names.contains(QString(QChar(letter)))) {
                name = QChar(letter);
            }
        }
        Group group{name, {}};
        // With pilots 1 to 6 and 1, 2, 3 already in groups, the new one gets 4, 5, 6; when all are
        // drawn it is handed on empty.
        for (const Pilot& pilot : contest.pilots()) {
            if (!drawn.contains(pilot.number)) {
                group.pilots.append(pilot.number);
            }
        }
        return contest.addGroup(round, group);
    });
}

}  // namespace veltaro
