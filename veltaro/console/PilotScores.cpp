/*
 * Builds one pilot's sheet from the store: a table of rounds above, the history of score changes
 * below. Nothing is cached but the pilot's number: refresh() fetches the store through the
 * callback, ranks the whole contest again with rankedOf() and fills both parts from that, so it
 * has to be called after a score changes. The points come from the preliminary ranking, the
 * flights and marks from the entries themselves.
 */
#include "veltaro/console/PilotScores.h"

#include <QDateTime>
#include <QListWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "veltaro/console/ElidedLabel.h"
#include "veltaro/console/ResultsPanel.h"
#include "veltaro/console/ScoreTyping.h"
#include "veltaro/results/ResultsReport.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro::console {

namespace {

constexpr int kPointSize = 14;

// Rounds count from 1 here and from 0 in the list, so round 3 reads index 2. A number outside the
// contest, which an old change may carry, gives null instead of reading past the list.
const scoring::TaskRules* taskOfRound(const contest::Contest& contest, int round) {
    return round >= 1 && round <= contest.rounds().size() ? scoring::taskRules(contest.rounds()[round - 1].taskId)
                                                          : nullptr;
}

}  // namespace

PilotScores::PilotScores(std::function<std::shared_ptr<contest::ContestStore>()> store, QWidget* parent)
    : QWidget(parent),
      store_(std::move(store)),
      title_(new ElidedLabel(this)),
      rounds_(readOnlyTable(this, QStringLiteral("pilotRounds"))),
      history_(new QListWidget(this)) {
    setObjectName(QStringLiteral("pilotScores"));
    title_->setObjectName(QStringLiteral("pilotTitle"));
    history_->setObjectName(QStringLiteral("scoreHistory"));
    history_->setFocusPolicy(Qt::NoFocus);
    history_->setSelectionMode(QAbstractItemView::NoSelection);
    history_->setWordWrap(true);
    QFont font = title_->font();
    font.setPointSize(kPointSize);
    history_->setFont(font);
    font.setBold(true);
    title_->setFont(font);
    title_->setFullText(texts::translated(texts::kAskPilot));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title_);
    layout->addWidget(rounds_, 2);
    layout->addWidget(history_, 1);
}

// The number is kept even when no pilot has it, so a later refresh() shows the sheet once such a
// pilot exists.
void PilotScores::showPilot(int pilot) {
    pilot_ = pilot;
    refresh();
}

void PilotScores::refresh() {
    const std::shared_ptr<contest::ContestStore> store = store_ ? store_() : nullptr;
    QString problem;
    const std::optional<RankedContest> ranked = store ? rankedOf(*store, &problem) : std::nullopt;
    // The conditional yields a temporary that this reference keeps alive until the method ends;
    // the pilot pointer and the lambda below rely on that.
    const contest::Contest& contest = ranked ? ranked->scored.contest : contest::Contest();
    const contest::Pilot* pilot = ranked ? contest.pilot(pilot_) : nullptr;
    // Taken both when the contest could not be ranked and when the number matches no pilot. The
    // title tells the two apart, and the table and the history are emptied so that the previous
    // pilot's figures do not stay under it.
    if (pilot == nullptr) {
        title_->setFullText(ranked ? texts::translated(texts::kAskPilot) : problem);
        fillTable(*rounds_, {}, {});
        history_->clear();
        return;
    }
    // The pilot may be missing from the standings, so the iterator is compared with the end before
    // it is used in the loop.
    const auto standing = std::ranges::find(ranked->results.preliminary.standings, pilot_, &scoring::Standing::pilot);
    title_->setFullText(texts::pilotScoresTitle(QStringLiteral("%1 %2").arg(pilot_).arg(pilot->name),
                                                scoring::classOf({pilot_, pilot->pilotClass, pilot->team}),
                                                pilot->team));
    QList<QStringList> rows;
    for (qsizetype r = 0; r < contest.rounds().size(); ++r) {
        const contest::Round& round = contest.rounds()[r];
        // The ranking lists the rounds it covers by index, and the column is the position in that
        // list. If it holds 0 and 2, round index 2 is in column 1, while index 1 gives -1 and is
        // shown without points.
        const qsizetype column = ranked->results.preliminary.rounds.indexOf(int(r));
        const bool ranked_ = standing != ranked->results.preliminary.standings.end() && column >= 0;
        const scoring::RoundResult result = ranked_ ? standing->rounds[column] : scoring::RoundResult{};
        // A line for each group the pilot flies in (two with a re-flight); the score on the
        // line of the group whose result counts.
        QStringList groups;
        for (const contest::Group& drawn : round.groups) {
            if (drawn.pilots.contains(pilot_)) {
                groups.append(drawn.name);
            }
        }
        // A pilot drawn in no group still gets one line for the round, with dashes, so that no
        // round is missing from the sheet.
        if (groups.isEmpty()) {
            groups.append(QString());
        }
        for (const QString& group : groups) {
            const QHash<int, scoring::PilotEntry> entries = ranked->scored.entries.value(r).value(group);
            const auto found = entries.constFind(pilot_);
            const scoring::PilotEntry* entry = found != entries.constEnd() ? &*found : nullptr;
            // With a re-flight the pilot has entries in two groups, say A and B. If the result
            // names B, the score and points go on B's line and A's shows "-" for both, though its
            // flights and marks still appear.
            const bool counts = result.scored && result.group == group;
            const QString points = counts ? (result.dropped ? QStringLiteral("(%1)") : QStringLiteral("%1"))
                                                .arg(results::formatPoints(result.points))
                                          : QStringLiteral("-");
            rows.append({QString::number(r + 1), round.taskId, group.isEmpty() ? QStringLiteral("-") : group,
                         entry ? entryFieldsText(scoring::taskRules(round.taskId), *entry) : QStringLiteral("-"),
                         counts ? scoring::formatTenths(result.taskScore) : QStringLiteral("-"), points,
                         entry ? cardMarksWords({entry->penalties, entry->verdict}) : QString()});
        }
    }
    fillTable(*rounds_, {QStringLiteral("ROUND"), QStringLiteral("TASK"), QStringLiteral("GRUPPO"),
                         QStringLiteral("VOLI | SEGNI"), QStringLiteral("TASK"), QStringLiteral("PUNTI"),
                         QStringLiteral("PENALITÀ")},
              rows);

    // The store cannot be null from here on, since a pilot was found in its contest. The list is
    // emptied before the changes are read, so a failed read leaves its reason alone on show.
    history_->clear();
    const platform::Result<QList<contest::ScoreChange>> changes = store->scoreChanges();
    if (!changes) {
        history_->addItem(changes.reason());
        return;
    }
    const auto text = [&contest](int round, const std::optional<scoring::PilotEntry>& entry) {
        // A change that created an entry has nothing before it, and one that removed it nothing
        // after: either side may be empty and gets words of its own.
        return entry ? entryFieldsText(taskOfRound(contest, round), *entry) : texts::translated(texts::kNoEntry);
    };
    for (const contest::ScoreChange& change : *changes) {
        // The store hands over the changes of the whole contest; those of other pilots are skipped
        // and the rest keep the store's order.
        if (change.key.pilot != pilot_) {
            continue;
        }
        history_->addItem(texts::scoreChangeLine(
            QDateTime::fromMSecsSinceEpoch(change.atMs).toString(QStringLiteral("dd/MM HH:mm:ss")), change.key.round,
            change.key.group, change.by, text(change.key.round, change.before), text(change.key.round, change.after),
            change.id, change.undoes));
    }
}

}  // namespace veltaro::console
