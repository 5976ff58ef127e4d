/*
 * Shows one display state as a heading, a phase band, a large time, an overlap line and three
 * columns of pilots. The setters and a language change store their part and call show() again with
 * the kept state_, so a change of theme, pilots, next start or language needs no new state from
 * the feed. show() sets texts and colours, fill() reuses the pilots' labels, and fitFonts() then
 * takes the sizes from the view's height, ending with fitTime() for the digits. The time label's
 * own resizes come back to fitTime() through the event filter, because its room is known only once
 * the layout has placed the other lines.
 */
#include "veltaro/console/RoundView.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "veltaro/console/ElidedLabel.h"
#include "veltaro/contest/Contest.h"
#include "veltaro/fai/PhaseKind.h"
#include "veltaro/texts/ProgramLanguage.h"

namespace veltaro::console {
namespace {

// HexRgb writes "#rrggbb", so an alpha in either colour is dropped here.
QString colourCss(const Ink& ink) {
    return QStringLiteral("color: %1; background: %2;")
        .arg(ink.text.name(QColor::HexRgb), ink.background.name(QColor::HexRgb));
}

// Around the view (both sides together), and between two columns of pilots.
constexpr int kMargins = 16;
// The constructor gives these two to the layouts and fitFonts() subtracts them again from the
// width, so both places must use the same values or the headings are measured against a width
// their columns do not have.
constexpr int kColumnSpacing = 16;
// What a label keeps beside its text.
constexpr int kHeadingRoom = 8;

// QFont refuses a pixel size of zero or less, hence the floor of 1.
void setPixelSize(QWidget& widget, int pixels) {
    QFont font = widget.font();
    font.setPixelSize(std::max(pixels, 1));
    widget.setFont(font);
}

}  // namespace

// The phase in words, with task C's attempt: "PROVA 2/3". The phases' names come in both
// languages with the phase kinds.
QString RoundView::phaseWords(const fai::RoundState& round) {
    // Without a phase there is no name to show: a stopped round says so, and any other status
    // reads as waiting.
    if (!round.phase) {
        return round.status == fai::RoundStatus::Stopped ? fai::kStoppedText.in(texts::programLanguage())
                                                         : tr("IN ATTESA");
    }
    QString words = fai::phaseName(*round.phase).in(texts::programLanguage());
    // The attempt is added only when both numbers are set: attempt 2 of 3 appends "  2/3", while a
    // task without attempts keeps the bare phase name.
    if (round.attempts > 0 && round.attempt > 0) {
        words += QStringLiteral("  %1/%2").arg(round.attempt).arg(round.attempts);
    }
    if (round.status == fai::RoundStatus::Stopped) {
        words += QStringLiteral(" - ") + fai::kStoppedText.in(texts::programLanguage());
    }
    return words;
}

QString RoundView::groupTitle(const display::GroupClock& clock) {
    // Round number 0 means there is no group to name, and gives an empty title.
    if (clock.roundNumber == 0) {
        return {};
    }
    // Group and task go in with one arg() call, which replaces both places in a single pass, so a
    // "%3" inside a group's name is not taken for a placeholder.
    return tr("ROUND %1 · GRUPPO %2 · %3").arg(clock.roundNumber).arg(clock.group, clock.round.taskId);
}

int leastPixels(const QWidget& widget) {
    // A point is 1/72 of an inch: 12 points at 96 dots per inch give 12 * 96 / 72 = 16 pixels.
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
    // The label's size hint would grow with its font. Ignored in both directions, it takes the
    // room the layout leaves it, and fitTime() can set the font from that room without the font
    // changing the room in turn.
    time_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    time_->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargins / 2, kMargins / 2, kMargins / 2, kMargins / 2);
    layout->setSpacing(6);
    layout->addWidget(heading_);
    layout->addWidget(phase_);
    layout->addWidget(time_, 1);
    layout->addWidget(overlap_);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(kColumnSpacing);
    columnsHolder_ = new QWidget(this);
    columnsHolder_->setObjectName(QStringLiteral("pilotColumns"));
    columnsHolder_->setLayout(columns);
    // The order here is the order on screen. Each column sits in a holder of its own, so that
    // fill() can hide the heading and the lines together and free their width.
    for (PilotColumn* column : {&inAir_, &overlapping_, &next_}) {
        auto* holder = new QWidget(columnsHolder_);
        *column = makeColumn(holder);
        holder->setLayout(column->lines);
        columns->addWidget(holder, 1);
    }
    layout->addWidget(columnsHolder_);
    // Draws the default state, so that the labels have their texts and sizes before a first state
    // arrives.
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
    // The stretch stays last and keeps the lines at the top. With the heading at index 0, pilot i
    // belongs at index i + 1, which is what fill() counts on.
    column.lines->addStretch(1);
    return column;
}

void RoundView::setTheme(const ConsoleTheme& theme) {
    theme_ = theme;
    show(state_);
}

void RoundView::setPilots(const QList<contest::Pilot>& pilots) {
    numbers_.clear();
    // The states carry pilots by name, so the name is the key; of two pilots with the same name,
    // the later one's number is kept.
    for (const contest::Pilot& pilot : pilots) {
        numbers_.insert(pilot.name, pilot.number);
    }
    show(state_);
}

void RoundView::setNextStart(const QTime& start) {
    // A start set again to the same time costs no redraw.
    if (start != nextStart_) {
        nextStart_ = start;
        show(state_);
    }
}

// A name without a known number is shown bare; with number 7 it is preceded by "7" and two spaces.
QString RoundView::numbered(const QString& name) const {
    const auto number = numbers_.constFind(name);
    return number == numbers_.constEnd() ? name : QStringLiteral("%1  %2").arg(*number).arg(name);
}

// An empty heading hides the whole column, names included, so a caller with pilots to show must
// give a heading as well.
void RoundView::fill(PilotColumn& column, const QString& heading, const QStringList& names) {
    column.heading->setFullText(heading);
    column.heading->setVisible(!heading.isEmpty());
    // An empty column gives its width to the others.
    column.heading->parentWidget()->setVisible(!heading.isEmpty());
    // Labels are added when a longer list comes and then kept; the spare ones are hidden below.
    // fitFonts() counts the hidden ones too, so the lines' size follows the longest list the
    // column has held.
    while (column.pilots.size() < names.size()) {
        auto* line = new ElidedLabel(column.heading->parentWidget());
        line->setObjectName(QStringLiteral("pilotLine"));
        // After the heading and the earlier pilots, before the stretch: with two pilots there, the
        // third goes in at 3 and pushes the stretch to 4.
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

// This name hides QWidget::show(), so code holding a RoundView makes the widget visible with
// setVisible(true) or through the base class.
void RoundView::show(const display::DisplayState& state) {
    // A redraw passes state_ itself, and then `state` is the member and this assigns it to itself.
    // A new state is kept for later redraws.
    state_ = state;
    const display::GroupClock& current = state.current;
    const fai::RoundState& round = current.round;
    // A stopped round counts as flying, so its group, its phase and its pilots stay in view.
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
        heading_->setFullText(tr("PROSSIMO: %1").arg(groupTitle(state.next)));
        phase_->setFullText(round.secondsLeft > 0 ? tr("PREPARAZIONE TRA") : tr("IN ATTESA"));
        time_->setText(round.timeLeft());
        paintPhase(*phase_, QStringLiteral("grey"));
    } else {
        heading_->setFullText(current.roundNumber > 0 ? groupTitle(current) : tr("NESSUN ROUND IN CORSO"));
        phase_->setFullText(tr("ORA"));
        time_->setText(state.timeOfDay.isValid() ? state.timeOfDay.toString(QStringLiteral("HH:mm"))
                                                 : QStringLiteral("--:--"));
        paintPhase(*phase_, QStringLiteral("grey"));
    }

    // Without an overlapping group the line keeps its old text and colour and is only hidden
    // below.
    if (state.overlapping) {
        const display::GroupClock& other = *state.overlapping;
        overlap_->setFullText(tr("GRUPPO %1: %2  %3")
                                  .arg(other.group, phaseWords(other.round), other.round.timeLeft()));
        paintPhase(*overlap_, other.round.colour);
    }
    overlap_->setVisible(state.overlapping.has_value());

    // The phase is optional, and an empty one equals none of these, so a running round without a
    // phase is headed "IN VOLO".
    const bool preparing = round.phase == fai::PhaseKind::Preparation ||
                           round.phase == fai::PhaseKind::TestWindow ||
                           round.phase == fai::PhaseKind::NoFly;
    // A flying group without pilots gets an empty heading, which makes fill() hide the column.
    fill(inAir_,
         flying && !current.pilots.isEmpty()
             ? (preparing ? tr("PREPARAZIONE %1") : tr("IN VOLO %1")).arg(current.group)
             : QString(),
         flying ? current.pilots : QStringList{});
    fill(overlapping_,
         state.overlapping ? tr("PREPARAZIONE %1").arg(state.overlapping->group) : QString(),
         state.overlapping ? state.overlapping->pilots : QStringList{});
    // The next group is left out when it is already shown as the overlapping one. Round and name
    // are both compared, since group B of round 3 is not group B of round 4.
    const bool nextShown = state.next.roundNumber > 0 &&
                           !(state.overlapping && state.overlapping->group == state.next.group &&
                             state.overlapping->roundNumber == state.next.roundNumber);
    QString nextHeading;
    if (nextShown) {
        nextHeading = tr("PROSSIMO %1/%2").arg(state.next.roundNumber).arg(state.next.group);
        if (nextStart_.isValid()) {
            nextHeading += QStringLiteral(" · ") + nextStart_.toString(QStringLiteral("HH:mm"));
        }
    }
    fill(next_, nextHeading, nextShown ? state.next.pilots : QStringList{});
    // Comes after the texts, because the headings' and the digits' sizes depend on how wide their
    // texts are.
    fitFonts();
}

void RoundView::paintPhase(QWidget& band, const QString& colourName) {
    restyle(band, colourCss(theme_.phase(colourName)));
}

void RoundView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitFonts();
}

void RoundView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The words are put together in show() and kept in the labels as plain strings, so a new
    // language shows only after they are made again.
    if (event->type() == QEvent::LanguageChange) {
        show(state_);
    }
}

void RoundView::fitFonts() {
    const int h = std::max(height(), 1);
    const int least = leastPixels(*this);
    setPixelSize(*heading_, std::max(int(h * 0.05), least));
    setPixelSize(*phase_, std::max(int(h * 0.06), least));
    setPixelSize(*overlap_, std::max(int(h * 0.045), least));

    // The pilots' lines share what is left below the time, the longest column deciding.
    const qsizetype lines = std::max({inAir_.pilots.size(), overlapping_.pilots.size(),
                                      next_.pilots.size(), qsizetype(1)}) + 1;
    const int linePixels = std::clamp(int(h * 0.30 / double(lines) / 1.25), least, int(h * 0.05));
    // The headings whole in their columns, which share the view's width, and of one size.
    const std::array<PilotColumn*, 3> columns{&inAir_, &overlapping_, &next_};
    // An empty heading marks a hidden column, which takes no width and is not counted.
    const int shown = int(std::count_if(columns.begin(), columns.end(), [](const PilotColumn* column) {
        return !column->heading->fullText().isEmpty();
    }));
    // With three columns in a view 1000 pixels wide, each heading gets (1000 - 16 - 32) / 3 - 8 =
    // 309 pixels. With no column shown the divisor is held at 1.
    const int columnWidth =
        (width() - kMargins - kColumnSpacing * std::max(shown - 1, 0)) / std::max(shown, 1) - kHeadingRoom;
    QFont headingFont = inAir_.heading->font();
    headingFont.setBold(true);
    headingFont.setPixelSize(linePixels);
    // One font goes through the columns and only shrinks, so it ends at the size that the most
    // demanding heading needs, or at the least size. A hidden column's empty heading has no width
    // and changes nothing.
    for (const PilotColumn* column : columns) {
        while (headingFont.pixelSize() > least &&
               QFontMetrics(headingFont).horizontalAdvance(column->heading->fullText()) > columnWidth) {
            headingFont.setPixelSize(headingFont.pixelSize() - 1);
        }
    }
    for (PilotColumn* column : columns) {
        column->heading->setFont(headingFont);
        for (ElidedLabel* line : column->pilots) {
            setPixelSize(*line, linePixels);
        }
    }

    // Last, as the other lines' sizes decide how much height is left for the time. When the layout
    // then resizes the label, eventFilter() fits the digits again.
    fitTime();
}

void RoundView::fitTime() {
    const int h = std::max(height(), 1);
    const int least = leastPixels(*this);
    // The digits as tall as their share of the height allows, the text no wider than the view and
    // never taller than their label, which takes what the other lines leave (its own font
    // asks for no room, so this is called again whenever the label is resized).
    QFont timeFont = time_->font();
    timeFont.setBold(true);
    // The starting size, which the two steps below only reduce: a view 800 pixels high begins at
    // 336.
    timeFont.setPixelSize(std::max(int(h * kTimeShare), least));
    // As wide as the longest of the texts it shows: a day set to start hours ahead counts
    // three digits of minutes ("105:00"); whichever digits, so the size holds as they change.
    QString digits = time_->text();
    digits.replace(QRegularExpression(QStringLiteral("\\d")), QStringLiteral("0"));
    const int width = std::max(this->width() - 24, 1);
    const QFontMetrics metrics(timeFont);
    // "00:00" is the least text measured, so a shorter time does not get larger digits.
    const int advance =
        std::max(metrics.horizontalAdvance(digits), metrics.horizontalAdvance(QStringLiteral("00:00")));
    // Width grows nearly in step with the pixel size, so one proportion is enough: 336 pixels
    // giving an advance of 1200 in a width of 900 become 252.
    if (advance > width) {
        timeFont.setPixelSize(std::max(timeFont.pixelSize() * width / advance, least));
    }
    // As tall as the tallest of the digits, whichever the time shows.
    const QString everyDigit = QStringLiteral("0123456789:");
    const int room = std::max(time_->contentsRect().height(), 1);
    // Measures the ink of the glyphs, not the font's line height, which includes empty room above
    // and below that the digits do not use.
    const auto tall = [&everyDigit](const QFont& font) {
        return QFontMetrics(font).tightBoundingRect(everyDigit).height();
    };
    if (tall(timeFont) > room) {
        // At 252 pixels, glyphs 180 tall in a room of 150 bring the size to 210.
        timeFont.setPixelSize(std::max(timeFont.pixelSize() * room / tall(timeFont), least));
        // The glyphs' heights round: down a pixel at a time to what fits.
        while (timeFont.pixelSize() > least && tall(timeFont) > room) {
            timeFont.setPixelSize(timeFont.pixelSize() - 1);
        }
    }
    // This also runs inside the label's own resize event, so a font that has not changed is not
    // set again.
    if (timeFont != time_->font()) {
        time_->setFont(timeFont);
    }
}

// The label already has its new size when the event is sent, so fitTime() measures the new room.
// The event is then passed on for the label to handle as usual.
bool RoundView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == time_ && event->type() == QEvent::Resize) {
        fitTime();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace veltaro::console
