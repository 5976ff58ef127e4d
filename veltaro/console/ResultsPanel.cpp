#include "veltaro/console/ResultsPanel.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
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

}  // namespace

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
            item->setTextAlignment(Qt::AlignVCenter |
                                   (numeric.match(rows[r][c]).hasMatch() ? Qt::AlignRight : Qt::AlignLeft));
            table.setItem(r, c, item);
        }
    }
}

QTableWidget* readOnlyTable(QWidget* parent, const QString& name) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(name);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    QFont font = table->font();
    font.setPointSize(kPointSize);
    table->setFont(font);
    return table;
}

std::optional<RankedContest> rankedOf(const contest::ContestStore& store, QString* problem) {
    const platform::Result<QList<contest::StoredEntry>> entries = store.entries();
    if (!entries) {
        if (problem != nullptr) {
            *problem = entries.reason();
        }
        return std::nullopt;
    }
    RankedContest ranked{results::scoredOf({store.contest(), *entries}), {}};
    ranked.results = scoring::rankContest(results::scoresOf(ranked.scored));
    return ranked;
}

ResultsPanel::ResultsPanel(std::function<std::shared_ptr<contest::ContestStore>()> store, QWidget* parent)
    : QWidget(parent),
      store_(std::move(store)),
      validity_(new ElidedLabel(this)),
      ranking_(readOnlyTable(this, QStringLiteral("ranking"))),
      classes_(readOnlyTable(this, QStringLiteral("classesAndTeams"))) {
    setObjectName(QStringLiteral("resultsPanel"));
    validity_->setObjectName(QStringLiteral("contestValidity"));
    QFont font = validity_->font();
    font.setPointSize(kPointSize);
    font.setBold(true);
    validity_->setFont(font);
    auto* buttons = new QHBoxLayout;
    const std::pair<const char*, Form> exports[] = {
        {"ESPORTA &HTML", Form::Html}, {"ESPORTA &PDF", Form::Pdf}, {"ESPORTA CS&V", Form::Csv}};
    for (const auto& [caption, form] : exports) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setFocusPolicy(Qt::NoFocus);
        QFont font = button->font();
        font.setPointSize(kPointSize);
        button->setFont(font);
        connect(button, &QPushButton::clicked, this, [this, form = form] { exportAs(form); });
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(validity_);
    layout->addWidget(ranking_, 3);
    layout->addWidget(classes_, 1);
    layout->addLayout(buttons);
}

void ResultsPanel::refresh() {
    const std::shared_ptr<contest::ContestStore> store = store_ ? store_() : nullptr;
    QString problem;
    const std::optional<RankedContest> ranked = store ? rankedOf(*store, &problem) : std::nullopt;
    if (!ranked) {
        validity_->setFullText(store ? problem : texts::translated(texts::kNoContestOpen));
        fillTable(*ranking_, {}, {});
        fillTable(*classes_, {}, {});
        return;
    }
    const contest::Contest& contest = ranked->scored.contest;
    const scoring::Results& results = ranked->results;
    // The different tasks of the rounds flown (every group complete): a valid contest
    // needs kLeastRounds of them.
    QSet<QString> tasks;
    for (qsizetype column = 0; column < results.preliminary.rounds.size(); ++column) {
        const bool flown = std::ranges::any_of(results.final, [column](const scoring::Standing& standing) {
            return standing.rounds.value(column).scored;
        });
        if (flown) {
            tasks.insert(contest.rounds()[results.preliminary.rounds[column]].taskId.left(1));
        }
    }
    validity_->setFullText(results.roundsFlown == 0 ? texts::translated(texts::kNothingScoredYet)
                           : results.valid ? texts::translated(texts::kContestValid)
                                           : texts::contestNotValidYet(results.roundsFlown, int(tasks.size()),
                                                                       kLeastRounds));
    // What decides first, in view without scrolling: the place, the pilot, the total and
    // the penalties; then the rounds, the class and the team.
    QStringList headers{QStringLiteral("POSTO"), QStringLiteral("PILOTA"), QStringLiteral("TOTALE"),
                        QStringLiteral("PENALITÀ")};
    for (int round : results.preliminary.rounds) {
        headers.append(QStringLiteral("R%1 %2").arg(round + 1).arg(contest.rounds()[round].taskId));
    }
    headers += {QStringLiteral("CLASSE"), QStringLiteral("SQUADRA")};
    QList<QStringList> rows;
    const QList<scoring::Standing>& standings = results.final;
    for (qsizetype i = 0; i < standings.size(); ++i) {
        const scoring::Standing& standing = standings[i];
        const contest::Pilot* pilot = contest.pilot(standing.pilot);
        // A place shared is marked as the published pages mark it: "1=".
        const bool shared = (i > 0 && standings[i - 1].place == standing.place) ||
                            (i + 1 < standings.size() && standings[i + 1].place == standing.place);
        QStringList row{standing.place > 0 ? QString::number(standing.place) + (shared ? QStringLiteral("=") : QString())
                                           : QStringLiteral("-"),
                        QStringLiteral("%1 %2").arg(standing.pilot).arg(pilotName(contest, standing.pilot)),
                        results::formatPoints(standing.total),
                        standing.penalties > 0 ? QStringLiteral("-%1").arg(standing.penalties) : QString()};
        for (const scoring::RoundResult& round : standing.rounds) {
            const QString points = results::formatPoints(round.points);
            row.append(!round.scored ? QStringLiteral("-") : round.dropped ? QStringLiteral("(%1)").arg(points) : points);
        }
        row += {pilot && !pilot->pilotClass.isEmpty() ? pilot->pilotClass : QString(), pilot ? pilot->team : QString()};
        rows.append(row);
    }
    fillTable(*ranking_, headers, rows);

    QList<QStringList> others;
    if (results.classes.size() > 1) {
        for (const scoring::ClassRanking& ranking : results.classes) {
            for (const scoring::Standing& standing : ranking.standings) {
                others.append({ranking.pilotClass, QString::number(standing.place),
                               QStringLiteral("%1 %2").arg(standing.pilot).arg(pilotName(contest, standing.pilot)),
                               results::formatPoints(standing.total)});
            }
        }
    }
    for (const scoring::TeamStanding& team : results.teams) {
        QStringList members;
        for (int member : team.members) {
            members.append(QString::number(member));
        }
        others.append({QStringLiteral("SQUADRE"), QString::number(team.place),
                       team.team + QStringLiteral(" (") + members.join(QStringLiteral(", ")) + u')',
                       results::formatPoints(team.total)});
    }
    fillTable(*classes_, {QStringLiteral("CLASSIFICA"), QStringLiteral("POSTO"), QStringLiteral("PILOTA / SQUADRA"),
                          QStringLiteral("TOTALE")},
              others);
    classes_->setVisible(!others.isEmpty());
}

QString ResultsPanel::besideStore(const QString& what) const {
    const std::shared_ptr<contest::ContestStore> store = store_ ? store_() : nullptr;
    const QFileInfo file(store->path());
    return file.dir().filePath(file.completeBaseName() + u'-' + what);
}

std::optional<QString> ResultsPanel::written(const QString& path, const platform::Status& status) {
    if (tell) {
        tell(status ? texts::exportWritten(path) : texts::exportNotWritten(status.reason()));
    }
    return status ? std::optional(path) : std::nullopt;
}

std::optional<QString> ResultsPanel::exportAs(Form form) {
    const std::shared_ptr<contest::ContestStore> store = store_ ? store_() : nullptr;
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
        return written(path, report::writePdf(path, results::reportHtml(report), ranked->scored.contest.name()));
    }
    case Form::Csv: {
        const QString path = besideStore(QStringLiteral("classifica.csv"));
        return written(path, report::writeAtomically(path, results::reportCsv(report)));
    }
    }
    return std::nullopt;
}

std::optional<QString> ResultsPanel::printCards(int round) {
    const std::shared_ptr<contest::ContestStore> store = store_ ? store_() : nullptr;
    if (!store) {
        return written({}, platform::Status::failure(texts::translated(texts::kNoContestOpenReason)));
    }
    const QString path = besideStore(QStringLiteral("cartellini-R%1.pdf").arg(round));
    return written(path, results::writeScoreCards(path, store->contest(), round));
}

}  // namespace veltaro::console
