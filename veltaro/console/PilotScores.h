#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "veltaro/contest/ContestStore.h"

class QListWidget;
class QTableWidget;

namespace veltaro::console {

class ElidedLabel;

// A pilot's score sheet in one place, for the director and a protest: every round with
// its group, the flights and marks as entered, the task score, the points (the dropped
// round in brackets) and the penalties in words; under it every change of the pilot's
// scores from the audit trail, oldest first: when, by whom, what it was and what it
// became, and which change an undo took back.
class PilotScores : public QWidget {
public:
    explicit PilotScores(std::function<std::shared_ptr<contest::ContestStore>()> store,
                         QWidget* parent = nullptr);

    void showPilot(int pilot);
    int pilot() const { return pilot_; }
    void refresh();

    const QTableWidget& rounds() const { return *rounds_; }
    const QListWidget& history() const { return *history_; }

private:
    std::function<std::shared_ptr<contest::ContestStore>()> store_;
    int pilot_ = 0;
    ElidedLabel* title_;
    QTableWidget* rounds_;
    QListWidget* history_;
};

}  // namespace veltaro::console
