#pragma once

#include <QCoreApplication>
#include <QList>
#include <QWidget>
#include <functional>

#include "platform/Status.h"
#include "veltaro/contest/Contest.h"

class QTableWidget;

namespace veltaro {

// The contest as two tables in a window of its own beside the main window, never
// modal: the pilots (number, name, pronunciation) and the draw (each round's task, its
// groups and their pilots' numbers). Each change of a cell or press of a button is
// handed on as an edit of the contest; whoever applies it shows the contest again, as
// it is after the edit or, refused, as it was.
class ContestTable : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(veltaro::ContestTable)

public:
    using Edit = std::function<platform::Status(contest::Contest&)>;
    using Apply = std::function<void(const Edit&)>;

    ContestTable(QWidget* owner, Apply apply);

    // Fills the tables; what the operator typed and was refused goes.
    void showContest(const contest::Contest& contest);

private:
    struct DrawRow {
        int round;        // from 1
        qsizetype group;  // from 0; -1 for a round drawn into no group yet
    };

    void pilotEdited(int row);
    void drawEdited(int row, int column);
    void addPilot();
    void removePilot();
    void addRound();
    void addGroup();

    Apply apply_;
    contest::Contest shown_;
    QTableWidget* pilots_;
    QTableWidget* draw_;
    QList<DrawRow> drawRows_;
};

}  // namespace veltaro
