/*
 * Ranks the contest from the store's entries and shows it as tables, or writes it beside the store
 * for publishing. rankedOf() is the one path from entries to rankings: refresh() and exportAs()
 * both go through it, each time from the store's current contents, so an export does not depend on
 * what the panel last showed. fillTable() and readOnlyTable() serve other score views too. The
 * outcome of an export or of the score cards passes through written(), which tells the operator
 * and returns the path, or nothing on failure.
 */
#include "veltaro/console/ResultsPanel.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "veltaro/console/ElidedLabel.h"
#include "veltaro/report/ReportPage.h"
#include "veltaro/results/ResultsReport.h"
#include "veltaro/results/ScoreCards.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro::console {

namespace {

constexpr int kPointSize = 14;
// F3K.10: a valid contest has at least this many rounds of different tasks.
constexpr int kLeastRounds = 5;

QString pilotName(const contest::Contest& contest, int number) {
    const contest::Pilot* pilot = contest.pilot(number);
    return pilot ? pilot->name : QString();
}

// A ranking's table: what decides first, in view without scrolling however long the
// names (the place, the total, the penalties, then the pilot by number and name), then
// its rounds, the class and the team.
void fillRanking(QTableWidget& table, const contest::Contest& contest, const scoring::Ranking& ranking) {
    QStringList headers{QStringLiteral("POSTO"), QStringLiteral("TOTALE"), QStringLiteral("PENALITÀ"),
                        QStringLiteral("PILOTA")};
    for (int round : ranking.rounds) {
        // Rounds are indexes from 0, so index 2 flown with task A is headed "R3 A".
        headers.append(QStringLiteral("R%1 %2").arg(round + 1).arg(contest.rounds()[round].taskId));
    }
    headers += {QStringLiteral("CLASSE"), QStringLiteral("SQUADRA")};
    QList<QStringList> rows;
    const QList<scoring::Standing>& standings = ranking.standings;
    for (qsizetype i = 0; i < standings.size(); ++i) {
        const scoring::Standing& standing = standings[i];
        // Null when the contest does not know the number; the name, class and team cells are then
        // empty, but the row stays.
        const contest::Pilot* pilot = contest.pilot(standing.pilot);
        // A place shared is marked as the published pages mark it: "1=".
        const bool shared = (i > 0 && standings[i - 1].place == standing.place) ||
                            (i + 1 < standings.size() && standings[i + 1].place == standing.place);
        // Neighbours alone are compared, which relies on the standings being in order of place:
        // places 1, 1, 3 come out as "1=", "1=", "3". A place of 0 means none was given and shows
        // as a dash.
        QStringList row{standing.place > 0 ? QString::number(standing.place) + (shared ? QStringLiteral("=") : QString())
                                           : QStringLiteral("-"),
                        results::formatPoints(standing.total),
                        standing.penalties > 0 ? QStringLiteral("-%1").arg(standing.penalties) : QString(),
                        QStringLiteral("%1 %2").arg(standing.pilot).arg(pilotName(contest, standing.pilot))};
        // The cells must follow the round headers above, so a standing's rounds have to run in the
        // same order as the ranking's. An unscored round shows "-" and not 0, which would look
        // like a result; a dropped one keeps its points, in brackets.
        for (const scoring::RoundResult& round : standing.rounds) {
            const QString points = results::formatPoints(round.points);
            row.append(!round.scored ? QStringLiteral("-") : round.dropped ? QStringLiteral("(%1)").arg(points) : points);
        }
        row += {pilot && !pilot->pilotClass.isEmpty() ? pilot->pilotClass : QString(), pilot ? pilot->team : QString()};
        rows.append(row);
    }
    fillTable(table, headers, rows);
}

}  // namespace

// Replaces what the table showed; empty headers and rows leave it blank. Each row should bring a
// cell for every column: a shorter one would leave in place whatever an earlier fill had put in
// the cells it does not reach.
void fillTable(QTableWidget& table, const QStringList& headers, const QList<QStringList>& rows) {
    table.setColumnCount(int(headers.size()));
    table.setHorizontalHeaderLabels(headers);
    table.setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(rows[r][c]);
            // Numbers to the right, as on the published pages.
            // Numbers (points, places, bracketed drops) to the right.
            static const QRegularExpression numeric(QStringLiteral("^[-(]?[0-9.]+[)=]?$|^-$"));
            // "980.5", "(980.5)", "-100", "1=" and a lone "-" match and go right; "12 Rossi" and
            // an empty cell do not, and go left.
            item->setTextAlignment(Qt::AlignVCenter |
                                   (numeric.match(rows[r][c]).hasMatch() ? Qt::AlignRight : Qt::AlignLeft));
            // The table takes ownership of the item and deletes the one it replaces.
            table.setItem(r, c, item);
        }
    }
}

// The parent owns the table. Taking neither focus nor selection, it leaves the keyboard with the
// field the operator is typing in.
QTableWidget* readOnlyTable(QWidget* parent, const QString& name) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(name);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A wide column (a long name) scrolled through smoothly, not jumped over whole.
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QFont font = table->font();
    font.setPointSize(kPointSize);
    table->setFont(font);
    return table;
}

// Empty when the entries cannot be read, with the reason in problem if the caller passed one. On
// success problem is left untouched, so callers may fill it beforehand.
std::optional<RankedContest> rankedOf(const contest::ContestStore& store, QString* problem) {
    const platform::Result<QList<contest::StoredEntry>> entries = store.entries();
    if (!entries) {
        if (problem != nullptr) {
            *problem = entries.reason();
        }
        return std::nullopt;
    }
    // Scoring comes first because the ranking is computed from the scored contest. The result
    // carries its own contest, which callers use for names and rounds so that they agree with the
    // scores.
    RankedContest ranked{results::scoredOf({store.contest(), *entries}), {}};
    ranked.results = scoring::rankContest(results::scoresOf(ranked.scored));
    return ranked;
}

ResultsPanel::ResultsPanel(std::function<std::shared_ptr<contest::ContestStore>()> store, QWidget* parent)
    : QWidget(parent),
      store_(std::move(store)),
      validity_(new ElidedLabel(this)),
      flyOffHeading_(new ElidedLabel(this)),
      flyOff_(readOnlyTable(this, QStringLiteral("flyOffRanking"))),
      rankingHeading_(new ElidedLabel(this)),
      ranking_(readOnlyTable(this, QStringLiteral("ranking"))),
      classes_(readOnlyTable(this, QStringLiteral("classesAndTeams"))) {
    setObjectName(QStringLiteral("resultsPanel"));
    validity_->setObjectName(QStringLiteral("contestValidity"));
    flyOffHeading_->setObjectName(QStringLiteral("flyOffHeading"));
    rankingHeading_->setObjectName(QStringLiteral("rankingHeading"));
    for (ElidedLabel* line : {validity_, flyOffHeading_, rankingHeading_}) {
        QFont font = line->font();
        font.setPointSize(kPointSize);
        font.setBold(true);
        line->setFont(font);
    }
    auto* buttons = new QHBoxLayout;
    // The ampersand makes the letter after it the button's Alt shortcut; the three letters H, P
    // and V have to stay different from one another.
    const std::pair<const char*, Form> exports[] = {
        {"ESPORTA &HTML", Form::Html}, {"ESPORTA &PDF", Form::Pdf}, {"ESPORTA CS&V", Form::Csv}};
    for (const auto& [caption, form] : exports) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setFocusPolicy(Qt::NoFocus);
        QFont font = button->font();
        font.setPointSize(kPointSize);
        button->setFont(font);
        // The form is copied into the handler, as the array it comes from is gone when the
        // constructor ends. The returned path is ignored here: the operator hears the outcome
        // through tell.
        connect(button, &QPushButton::clicked, this, [this, form = form] { exportAs(form); });
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // However short the screen, each table shows its header and two rows; the rest scroll.
    for (QTableWidget* table : {flyOff_, ranking_, classes_}) {
        // (The header, as high as a row, has no size of its own before it has columns.)
        table->setMinimumHeight(3 * table->verticalHeader()->defaultSectionSize() +
                                table->horizontalScrollBar()->sizeHint().height() + 2 * table->frameWidth());
    }
    layout->addWidget(validity_);
    layout->addWidget(flyOffHeading_);
    // The stretch factors share out the height left over: with a fly-off on show it goes 2 to 3 to
    // 1 between fly-off, ranking and classes.
    layout->addWidget(flyOff_, 2);
    layout->addWidget(rankingHeading_);
    layout->addWidget(ranking_, 3);
    layout->addWidget(classes_, 1);
    layout->addLayout(buttons);
    showFlyOff(false);
}

// The preliminary ranking's heading comes and goes with the fly-off, since a single ranking needs
// no heading to tell it apart. The ranking's own table is not touched.
void ResultsPanel::showFlyOff(bool shown) {
    for (QWidget* part : std::initializer_list<QWidget*>{flyOffHeading_, flyOff_, rankingHeading_}) {
        part->setVisible(shown);
    }
}

void ResultsPanel::refresh() {
    const std::shared_ptr<contest::ContestStore> store = store_ ? store_() : nullptr;
    QString problem;
    const std::optional<RankedContest> ranked = store ? rankedOf(*store, &problem) : std::nullopt;
    // Either no contest is open or its entries cannot be read. The tables are emptied so that old
    // results do not stand under the message.
    if (!ranked) {
        validity_->setFullText(store ? problem : texts::translated(texts::kNoContestOpen));
        showFlyOff(false);
        fillTable(*flyOff_, {}, {});
        fillTable(*ranking_, {}, {});
        fillTable(*classes_, {}, {});
        return;
    }
    const contest::Contest& contest = ranked->scored.contest;
    const scoring::Results& results = ranked->results;
    // The different tasks of the rounds flown (every group complete): a valid contest
    // needs kLeastRounds of them.
    QSet<QString> tasks;
    // Columns are positions in the ranking's list of rounds, not round numbers, hence the second
    // lookup when the task is taken. A column counts as flown once any pilot has a score in it;
    // value() copes with a standing that has fewer rounds.
    for (qsizetype column = 0; column < results.preliminary.rounds.size(); ++column) {
        const bool flown = std::ranges::any_of(results.preliminary.standings, [column](const scoring::Standing& standing) {
            return standing.rounds.value(column).scored;
        });
        if (flown) {
            // Only the first letter of the task is kept, so variants of a task count once: "A1"
            // and "A2" add a single "A". This count feeds the message alone; whether the contest
            // is valid is decided by the ranking.
            tasks.insert(contest.rounds()[results.preliminary.rounds[column]].taskId.left(1));
        }
    }
    // The case with no round flown is tested first, to say that nothing is scored yet instead of
    // calling the contest not valid.
    validity_->setFullText(results.roundsFlown == 0 ? texts::translated(texts::kNothingScoredYet)
                           : results.valid ? texts::translated(texts::kContestValid)
                                           : texts::contestNotValidYet(results.roundsFlown, int(tasks.size()),
                                                                       kLeastRounds));
    // F3K.10.3: the fly-off is a ranking of its own, read first; the preliminary ranking
    // below it says whether it stands.
    showFlyOff(results.flyOff.has_value());
    // Two separate questions: whether there is a fly-off to show, and whether it decides. One with
    // too few rounds is still shown, under a heading that gives the rounds flown and those needed,
    // and the preliminary ranking stands.
    if (results.flyOff) {
        flyOffHeading_->setFullText(
            results.flyOffDecides
                ? texts::flyOffDecides(results.flyOffRoundsFlown, int(results.flyOff->standings.size()))
                : texts::flyOffDoesNotDecide(results.flyOffRoundsFlown, scoring::kLeastFlyOffRounds));
        rankingHeading_->setFullText(texts::translated(results.flyOffDecides ? texts::kPreliminaryAfterFinalists
                                                                             : texts::kPreliminaryStands));
        fillRanking(*flyOff_, contest, *results.flyOff);
    } else {
        fillTable(*flyOff_, {}, {});
    }
    fillRanking(*ranking_, contest, results.preliminary);

    // Each class in its final order with its pilots' preliminary totals, a finalist's
    // fly-off total beside once the fly-off decides; then the teams.
    const bool flyOffColumn = results.flyOffDecides;
    QList<QStringList> others;
    // With a single class no class rows are added, since they would go over the same pilots as the
    // ranking above.
    if (results.classes.size() > 1) {
        for (const scoring::ClassRanking& ranking : results.classes) {
            for (const scoring::Standing& standing : ranking.standings) {
                // The place is the one within the class, while the total is looked up in the
                // preliminary ranking. The lookup is dereferenced at once, so a pilot ranked in a
                // class must also be in the preliminary standings.
                QStringList row{ranking.pilotClass, QString::number(standing.place),
                                QStringLiteral("%1 %2").arg(standing.pilot).arg(pilotName(contest, standing.pilot)),
                                results::formatPoints(scoring::standingOf(results.preliminary, standing.pilot)->total)};
                // Index 3 puts the fly-off total between the name and the preliminary total. The
                // team rows and the headers insert at the same index under the same condition;
                // changing one alone would shift the totals under the wrong heading.
                if (flyOffColumn) {
                    row.insert(3, results::flyOffTotal(results, standing.pilot));
                }
                others.append(row);
            }
        }
    }
    for (const scoring::TeamStanding& team : results.teams) {
        QStringList members;
        for (int member : team.members) {
            members.append(QString::number(member));
        }
        QStringList row{QStringLiteral("SQUADRE"), QString::number(team.place),
                        team.team + QStringLiteral(" (") + members.join(QStringLiteral(", ")) + u')',
                        results::formatPoints(team.total)};
        // Teams have no fly-off total, but the empty cell keeps their own total in the last
        // column.
        if (flyOffColumn) {
            row.insert(3, QString());
        }
        others.append(row);
    }
    QStringList headers{QStringLiteral("CLASSIFICA"), QStringLiteral("POSTO"), QStringLiteral("PILOTA / SQUADRA"),
                        QStringLiteral("TOTALE")};
    if (flyOffColumn) {
        headers.insert(3, QStringLiteral("FLY-OFF"));
    }
    fillTable(*classes_, headers, others);
    // Hidden when there is neither a second class nor a team, which leaves its height to the
    // rankings.
    classes_->setVisible(!others.isEmpty());
}

// Puts the file in the store's folder, named after it: "gara.db" with "classifica.pdf" gives
// "gara-classifica.pdf". Only the last suffix is cut, so "gara.2.db" gives
// "gara.2-classifica.pdf". A store must be open, as it is used unchecked; both callers make sure
// of it first.
QString ResultsPanel::besideStore(const QString& what) const {
    const std::shared_ptr<contest::ContestStore> store = store_ ? store_() : nullptr;
    const QFileInfo file(store->path());
    return file.dir().filePath(file.completeBaseName() + u'-' + what);
}

// Success and failure both end here, so the operator is told once per export whichever way it
// went. With no listener set in tell, the returned value is the only sign.
std::optional<QString> ResultsPanel::written(const QString& path, const platform::Status& status) {
    if (tell) {
        tell(status ? texts::exportWritten(path) : texts::exportNotWritten(status.reason()));
    }
    return status ? std::optional(path) : std::nullopt;
}

std::optional<QString> ResultsPanel::exportAs(Form form) {
    const std::shared_ptr<contest::ContestStore> store = store_ ? store_() : nullptr;
    // Set beforehand as the reason for having no store; rankedOf() overwrites it when there is a
    // store but its entries cannot be read.
    QString problem = texts::translated(texts::kNoContestOpenReason);
    const std::optional<RankedContest> ranked = store ? rankedOf(*store, &problem) : std::nullopt;
    if (!ranked) {
        return written({}, platform::Status::failure(problem));
    }
    const results::Report report{ranked->scored, ranked->results, 0};
    switch (form) {
    case Form::Html: {
        const QString path = besideStore(QStringLiteral("classifica.html"));
        return written(path, report::writeAtomically(path, results::reportHtml(report).toUtf8()));
    }
    case Form::Pdf: {
        const QString path = besideStore(QStringLiteral("classifica.pdf"));
        // The PDF is made from the same HTML as the page, so a change to the report shows in both.
        return written(path, report::writePdf(path, results::reportHtml(report), ranked->scored.contest.name()));
    }
    case Form::Csv: {
        const QString path = besideStore(QStringLiteral("classifica.csv"));
        return written(path, report::writeAtomically(path, results::reportCsv(report)));
    }
    }
    // Reached only by a value outside the three forms, each of which returns above.
    return std::nullopt;
}

// Needs the contest but not its entries, so no ranking is made and the cards can be printed before
// anything is scored. The round goes into the file name as given: 3 ends in "cartellini-R3.pdf",
// which keeps the rounds in separate files.
std::optional<QString> ResultsPanel::printCards(int round) {
    const std::shared_ptr<contest::ContestStore> store = store_ ? store_() : nullptr;
    if (!store) {
        return written({}, platform::Status::failure(texts::translated(texts::kNoContestOpenReason)));
    }
    const QString path = besideStore(QStringLiteral("cartellini-R%1.pdf").arg(round));
    return written(path, results::writeScoreCards(path, store->contest(), round));
}

}  // namespace veltaro::console
