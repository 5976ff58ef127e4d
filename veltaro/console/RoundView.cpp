#include "veltaro/console/RoundView.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "veltaro/console/ElidedLabel.h"
#include "veltaro/contest/Contest.h"
#include "veltaro/fai/PhaseKind.h"

namespace veltaro::console {
namespace {

constexpr auto kItalian = fai::Language::Italian;

QString colourCss(const Ink& ink) {
    return QStringLiteral("color: %1; background: %2;")
        .arg(ink.text.name(QColor::HexRgb), ink.background.name(QColor::HexRgb));
}

void setPixelSize(QWidget& widget, int pixels) {
    QFont font = widget.font();
    font.setPixelSize(std::max(pixels, 1));
    widget.setFont(font);
}

// The phase in words, with task C's attempt: "PROVA 2/3".
QString phaseWords(const fai::RoundState& round) {
    if (!round.phase) {
        return round.status == fai::RoundStatus::Stopped ? fai::kStoppedText.in(kItalian)
                                                         : QStringLiteral("IN ATTESA");
    }
    QString words = fai::phaseName(*round.phase).in(kItalian);
    if (round.attempts > 0 && round.attempt > 0) {
        words += QStringLiteral("  %1/%2").arg(round.attempt).arg(round.attempts);
    }
    if (round.status == fai::RoundStatus::Stopped) {
        words += QStringLiteral(" - ") + fai::kStoppedText.in(kItalian);
    }
    return words;
}

QString groupTitle(const display::GroupClock& clock) {
    if (clock.roundNumber == 0) {
        return {};
    }
    return QStringLiteral("ROUND %1 · GRUPPO %2 · %3")
        .arg(clock.roundNumber)
        .arg(clock.group, clock.round.taskId);
}

}  // namespace

int leastPixels(const QWidget& widget) {
    return qRound(RoundView::kLeastPointSize * widget.logicalDpiY() / 72.0);
}

RoundView::RoundView(QWidget* parent)
    : QWidget(parent),
      heading_(new ElidedLabel(this)),
      phase_(new ElidedLabel(this)),
      time_(new QLabel(this)),
      overlap_(new ElidedLabel(this)) {
    setObjectName(QStringLiteral("roundView"));
    heading_->setObjectName(QStringLiteral("roundHeading"));
    phase_->setObjectName(QStringLiteral("roundPhase"));
    time_->setObjectName(QStringLiteral("roundTime"));
    overlap_->setObjectName(QStringLiteral("overlapLine"));
    phase_->setAlignment(Qt::AlignCenter);
    time_->setAlignment(Qt::AlignCenter);
    overlap_->setAlignment(Qt::AlignCenter);
    time_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(heading_);
    layout->addWidget(phase_);
    layout->addWidget(time_, 1);
    layout->addWidget(overlap_);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(16);
    auto* columnsHolder = new QWidget(this);
    columnsHolder->setObjectName(QStringLiteral("pilotColumns"));
    columnsHolder->setLayout(columns);
    for (PilotColumn* column : {&inAir_, &overlapping_, &next_}) {
        auto* holder = new QWidget(columnsHolder);
        *column = makeColumn(holder);
        holder->setLayout(column->lines);
        columns->addWidget(holder, 1);
    }
    layout->addWidget(columnsHolder);
    show(state_);
}

RoundView::PilotColumn RoundView::makeColumn(QWidget* parent) {
    PilotColumn column;
    column.lines = new QVBoxLayout;
    column.lines->setContentsMargins(0, 0, 0, 0);
    column.lines->setSpacing(2);
    column.heading = new ElidedLabel(parent);
    column.heading->setObjectName(QStringLiteral("pilotHeading"));
    column.lines->addWidget(column.heading);
    column.lines->addStretch(1);
    return column;
}

void RoundView::setTheme(const ConsoleTheme& theme) {
    theme_ = theme;
    show(state_);
}

void RoundView::setPilots(const QList<contest::Pilot>& pilots) {
    numbers_.clear();
    for (const contest::Pilot& pilot : pilots) {
        numbers_.insert(pilot.name, pilot.number);
    }
    show(state_);
}

void RoundView::setNextStart(const QTime& start) {
    if (start != nextStart_) {
        nextStart_ = start;
        show(state_);
    }
}

QString RoundView::numbered(const QString& name) const {
    const auto number = numbers_.constFind(name);
    return number == numbers_.constEnd() ? name : QStringLiteral("%1  %2").arg(*number).arg(name);
}

void RoundView::fill(PilotColumn& column, const QString& heading, const QStringList& names) {
    column.heading->setFullText(heading);
    column.heading->setVisible(!heading.isEmpty());
    // An empty column gives its width to the others.
    column.heading->parentWidget()->setVisible(!heading.isEmpty());
    while (column.pilots.size() < names.size()) {
        auto* line = new ElidedLabel(column.heading->parentWidget());
        line->setObjectName(QStringLiteral("pilotLine"));
        column.lines->insertWidget(int(column.pilots.size()) + 1, line);
        column.pilots.append(line);
    }
    for (qsizetype i = 0; i < column.pilots.size(); ++i) {
        ElidedLabel& line = *column.pilots[i];
        line.setVisible(i < names.size());
        if (i < names.size()) {
            line.setFullText(numbered(names[i]));
        }
    }
}

void RoundView::show(const display::DisplayState& state) {
    state_ = state;
    const display::GroupClock& current = state.current;
    const fai::RoundState& round = current.round;
    const bool flying = round.status == fai::RoundStatus::Running ||
                        round.status == fai::RoundStatus::Stopped;
    restyle(*this, colourCss(theme_.window));

    if (flying) {
        heading_->setFullText(groupTitle(current));
        phase_->setFullText(phaseWords(round));
        time_->setText(round.timeLeft());
        paintPhase(*phase_, round.colour);
    } else if (state.next.roundNumber > 0) {
        // Between groups: the time to the next group's preparation.
        heading_->setFullText(QStringLiteral("PROSSIMO: ") + groupTitle(state.next));
        phase_->setFullText(round.secondsLeft > 0 ? QStringLiteral("PREPARAZIONE TRA")
                                                  : QStringLiteral("IN ATTESA"));
        time_->setText(round.timeLeft());
        paintPhase(*phase_, QStringLiteral("grey"));
    } else {
        heading_->setFullText(current.roundNumber > 0 ? groupTitle(current)
                                                      : QStringLiteral("NESSUN ROUND IN CORSO"));
        phase_->setFullText(QStringLiteral("ORA"));
        time_->setText(state.timeOfDay.isValid() ? state.timeOfDay.toString(QStringLiteral("HH:mm"))
                                                 : QStringLiteral("--:--"));
        paintPhase(*phase_, QStringLiteral("grey"));
    }

    if (state.overlapping) {
        const display::GroupClock& other = *state.overlapping;
        overlap_->setFullText(QStringLiteral("GRUPPO %1: %2  %3")
                                  .arg(other.group, phaseWords(other.round), other.round.timeLeft()));
        paintPhase(*overlap_, other.round.colour);
    }
    overlap_->setVisible(state.overlapping.has_value());

    const bool preparing = round.phase == fai::PhaseKind::Preparation ||
                           round.phase == fai::PhaseKind::TestWindow ||
                           round.phase == fai::PhaseKind::NoFly;
    fill(inAir_,
         flying && !current.pilots.isEmpty()
             ? (preparing ? QStringLiteral("PREPARAZIONE ") : QStringLiteral("IN VOLO ")) + current.group
             : QString(),
         flying ? current.pilots : QStringList{});
    fill(overlapping_,
         state.overlapping ? QStringLiteral("PREPARAZIONE ") + state.overlapping->group
                           : QString(),
         state.overlapping ? state.overlapping->pilots : QStringList{});
    const bool nextShown = state.next.roundNumber > 0 &&
                           !(state.overlapping && state.overlapping->group == state.next.group &&
                             state.overlapping->roundNumber == state.next.roundNumber);
    QString nextHeading;
    if (nextShown) {
        nextHeading = QStringLiteral("PROSSIMO %1/%2").arg(state.next.roundNumber).arg(state.next.group);
        if (nextStart_.isValid()) {
            nextHeading += QStringLiteral(" · ") + nextStart_.toString(QStringLiteral("HH:mm"));
        }
    }
    fill(next_, nextHeading, nextShown ? state.next.pilots : QStringList{});
    fitFonts();
}

void RoundView::paintPhase(QWidget& band, const QString& colourName) {
    restyle(band, colourCss(theme_.phase(colourName)));
}

void RoundView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitFonts();
}

void RoundView::fitFonts() {
    const int h = std::max(height(), 1);
    const int least = leastPixels(*this);
    setPixelSize(*heading_, std::max(int(h * 0.055), least));
    setPixelSize(*phase_, std::max(int(h * 0.07), least));
    setPixelSize(*overlap_, std::max(int(h * 0.05), least));

    // The digits as tall as their share of the height allows, no wider than the view.
    QFont timeFont = time_->font();
    timeFont.setBold(true);
    timeFont.setPixelSize(std::max(int(h * kTimeShare), least));
    const int width = std::max(this->width() - 24, 1);
    const int advance = QFontMetrics(timeFont).horizontalAdvance(QStringLiteral("00:00"));
    if (advance > width) {
        timeFont.setPixelSize(std::max(timeFont.pixelSize() * width / advance, least));
    }
    time_->setFont(timeFont);

    // The pilots' lines share what is left below the time, the longest column deciding.
    const qsizetype lines = std::max({inAir_.pilots.size(), overlapping_.pilots.size(),
                                      next_.pilots.size(), qsizetype(1)}) + 1;
    const int linePixels = std::clamp(int(h * 0.30 / double(lines) / 1.25), least, int(h * 0.05));
    for (PilotColumn* column : {&inAir_, &overlapping_, &next_}) {
        setPixelSize(*column->heading, linePixels);
        QFont headingFont = column->heading->font();
        headingFont.setBold(true);
        column->heading->setFont(headingFont);
        for (ElidedLabel* line : column->pilots) {
            setPixelSize(*line, linePixels);
        }
    }
}

}  // namespace veltaro::console
