#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "veltaro/contest/ContestStore.h"
#include "veltaro/results/ScoredContest.h"
#include "veltaro/scoring/Ranking.h"

class QPushButton;
class QTableWidget;

namespace veltaro::console {

class ElidedLabel;

// A store's contest with its committed entries, and its ranking.
struct RankedContest {
    results::ScoredContest scored;
    scoring::Results results;
};
std::optional<RankedContest> rankedOf(const contest::ContestStore& store, QString* problem = nullptr);

// A table the console shows and the keys never reach; filled with text cells, numbers to
// the right.
QTableWidget* readOnlyTable(QWidget* parent, const QString& name);
void fillTable(QTableWidget& table, const QStringList& headers, const QList<QStringList>& rows);

// The ranking as the console shows it, read again at each refresh: place, total,
// penalties, pilot, each round's points (the dropped one in brackets, "-" while the
// pilot's group is not complete), class and team; then each class's and the teams' places, and
// whether the contest is valid yet. Once the contest has fly-off rounds, the fly-off's
// own ranking comes first, under a line saying whether it decides yet, and the
// preliminary ranking below it says whether it stands. Exported beside the contest's store as HTML, PDF and
// CSV (Alt+H, Alt+P, Alt+V), each written whole or not at all; the score cards of a round
// printed there as PDF. Nothing asks in a box: `tell` is told what was written where.
class ResultsPanel : public QWidget {
public:
    enum class Form { Html, Pdf, Csv };

    explicit ResultsPanel(std::function<std::shared_ptr<contest::ContestStore>()> store,
                          QWidget* parent = nullptr);

    void refresh();
    // The file written, or none (the line says why).
    std::optional<QString> exportAs(Form form);
    std::optional<QString> printCards(int round);

    // The preliminary ranking (the contest's while it has no fly-off), and the fly-off's.
    const QTableWidget& ranking() const { return *ranking_; }
    const QTableWidget& flyOff() const { return *flyOff_; }
    const QTableWidget& classesAndTeams() const { return *classes_; }

    std::function<void(const QString&)> tell;

private:
    // The fly-off's heading and table, and the preliminary ranking's heading.
    void showFlyOff(bool shown);
    // Beside the store: "<store's name>-<what>".
    QString besideStore(const QString& what) const;
    std::optional<QString> written(const QString& path, const platform::Status& status);

    std::function<std::shared_ptr<contest::ContestStore>()> store_;
    ElidedLabel* validity_;
    ElidedLabel* flyOffHeading_;
    QTableWidget* flyOff_;
    ElidedLabel* rankingHeading_;
    QTableWidget* ranking_;
    QTableWidget* classes_;
};

}  // namespace veltaro::console
