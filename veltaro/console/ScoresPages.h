#pragma once

#include <QWidget>
#include <memory>

#include "veltaro/console/ScoreSheet.h"

class QStackedWidget;

namespace platform {
class Runtime;
class Ticker;
}  // namespace platform

namespace veltaro::console {

class ElidedLabel;
class PilotScores;
class ResultsPanel;
class RoundView;

// The console's middle: the round in the air (the view is the pages' from here on) and, beside it on pages of their own, the
// score sheet, the ranking and a pilot's scores, one at a time: the round's page is the
// view alone, at the size it had, the others have a line of the pages' keys above them.
// F2 shows the round, F3 the score sheet (ready to type), F4 the ranking; a pilot's number in the sheet's jump field shows that
// pilot's scores; Ctrl+P prints the score cards of the sheet's round. The day's plan and
// log stay in view beside every page, and nothing on them ever holds the round: they
// read the store, hand it their changes and are told when each is committed.
class ScoresPages : public QWidget {
public:
    ScoresPages(RoundView& view, ScoreSources sources, QWidget* parent = nullptr);
    ~ScoresPages() override;

    enum class Page { Round, Sheet, Ranking, Pilot };
    void showPage(Page page);
    Page page() const;

    ScoreSheet& sheet() { return *sheet_; }
    ResultsPanel& results() { return *results_; }
    PilotScores& pilot() { return *pilot_; }
    // The shown page read again from the store.
    void refresh();

    static constexpr int kReadEveryMs = 5000;

private:
    QStackedWidget* pages_;
    ElidedLabel* keys_;
    ScoreSheet* sheet_;
    ResultsPanel* results_;
    PilotScores* pilot_;
    ElidedLabel* outcome_;
    platform::Runtime& runtime_;
    std::unique_ptr<platform::Ticker> ticker_;
    quint32 lastReadTick_ = 0;
};

// Who enters the scores on this computer: the desktop's user, as the audit trail keeps it.
QString operatorName();

}  // namespace veltaro::console
