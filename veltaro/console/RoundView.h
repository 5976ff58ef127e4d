#pragma once

#include <QHash>
#include <QList>
#include <QTime>
#include <QWidget>

#include "veltaro/console/ConsoleTheme.h"
#include "veltaro/display/DisplayState.h"
#include "veltaro/fai/LocalText.h"

class QLabel;
class QVBoxLayout;

namespace veltaro::contest {
struct Pilot;
}

namespace veltaro::console {

class ElidedLabel;

// The console's least text size, RoundView::kLeastPointSize, in the widget's pixels.
int leastPixels(const QWidget& widget);

// The round in the air as the field reads it: round, group and task; the phase in words
// on its colour; the time left in digits that grow with the view; task C's attempt; the
// overlapping group's phase and time; the pilots in the air, of the overlapping group and
// of the next, by number and name, and when the next starts. The console shows it beside
// its controls, the field board alone: one view, so both say the same.
class RoundView : public QWidget {
    Q_OBJECT

public:
    explicit RoundView(QWidget* parent = nullptr);

    void setTheme(const ConsoleTheme& theme);
    // The pilots whose numbers the feed's names are shown with.
    void setPilots(const QList<contest::Pilot>& pilots);
    void show(const display::DisplayState& state);
    // When the next group's preparation is planned to start; invalid when unknown.
    void setNextStart(const QTime& start);

    // The time left's label, for the tests' reading of its size.
    const QLabel& timeLabel() const { return *time_; }

    // The time's share of the view's height, and the console's least font in points.
    static constexpr double kTimeShare = 0.42;
    static constexpr int kLeastPointSize = 12;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One column of pilots under its heading.
    struct PilotColumn {
        ElidedLabel* heading = nullptr;
        QVBoxLayout* lines = nullptr;
        QList<ElidedLabel*> pilots;
    };
    PilotColumn makeColumn(QWidget* parent);
    void fill(PilotColumn& column, const QString& heading, const QStringList& names);
    QString numbered(const QString& name) const;
    static QString phaseWords(const fai::RoundState& round);
    static QString groupTitle(const display::GroupClock& clock);
    void fitFonts();
    void fitTime();
    void paintPhase(QWidget& band, const QString& colourName);

    ConsoleTheme theme_ = ConsoleTheme::light();
    QHash<QString, int> numbers_;  // by name
    display::DisplayState state_;
    QTime nextStart_;
    ElidedLabel* heading_;
    ElidedLabel* phase_;
    QLabel* time_;
    ElidedLabel* overlap_;
    PilotColumn inAir_;
    PilotColumn overlapping_;
    PilotColumn next_;
    QWidget* columnsHolder_ = nullptr;
};

}  // namespace veltaro::console
