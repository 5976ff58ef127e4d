/*
 * Holds the console's pages in one stack and decides which is shown, which is read again and where
 * the keyboard goes. Shortcuts and the sheet's callbacks lead to showPage, which switches the page
 * and then calls refresh; the ticker calls refresh too once the last reading is old enough. Only
 * the page in view is read again, so a hidden one catches up when it is next shown.
 */
#include "veltaro/console/ScoresPages.h"

#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "platform/time/Runtime.h"
#include "veltaro/console/ElidedLabel.h"
#include "veltaro/console/PilotScores.h"
#include "veltaro/console/ResultsPanel.h"
#include "veltaro/console/RoundView.h"

namespace veltaro::console {

// The first of the three variables that is set and not empty wins; the fixed word at the end means
// the name is never empty.
QString operatorName() {
    for (const char* variable : {"USER", "USERNAME", "LOGNAME"}) {
        if (const QString name = qEnvironmentVariable(variable); !name.isEmpty()) {
            return name;
        }
    }
    return QStringLiteral("console");
}

ScoresPages::ScoresPages(RoundView& view, ScoreSources sources, QWidget* parent)
    : QWidget(parent),
      pages_(new QStackedWidget(this)),
      keys_(new ElidedLabel(this)),
      sheet_(new ScoreSheet(sources, this)),
      results_(new ResultsPanel(sources.store, this)),
      pilot_(new PilotScores(sources.store, this)),
      outcome_(new ElidedLabel(this)),
      runtime_(sources.runtime),
      ticker_(sources.runtime.createTicker()) {
    setObjectName(QStringLiteral("scoresPages"));
    outcome_->setObjectName(QStringLiteral("pagesOutcome"));
    keys_->setObjectName(QStringLiteral("pageKeys"));
    keys_->setFullText(QStringLiteral("ROUND IN VOLO [F2] · PUNTEGGI [F3] · CLASSIFICA [F4] · CARTELLINI [Ctrl+P]"));
    // The order must be that of the Page enum, since page() and showPage convert between the enum
    // and the stack's index by a plain cast. The stack shows the first widget added, so the
    // console opens on the round.
    for (QWidget* page : std::initializer_list<QWidget*>{&view, sheet_, results_, pilot_}) {
        pages_->addWidget(page);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(keys_);
    layout->addWidget(pages_, 1);
    layout->addWidget(outcome_);
    for (QWidget* line : std::initializer_list<QWidget*>{keys_, outcome_}) {
        QFont font = line->font();
        font.setPointSize(14);
        line->setFont(font);
    }
    keys_->hide();

    // A line under the pages only while it has something to say.
    outcome_->hide();
    results_->tell = [this](const QString& text) {
        outcome_->setFullText(text);
        outcome_->setVisible(!text.isEmpty());
    };
    // The ranking and a pilot's scores are read again at once after a change in the sheet, instead
    // of waiting for the next timed reading.
    sheet_->onChanged = [this] {
        if (page() == Page::Ranking || page() == Page::Pilot) {
            refresh();
        }
    };
    sheet_->onPilotAsked = [this](int number) {
        pilot_->showPilot(number);
        showPage(Page::Pilot);
    };
    const std::pair<Qt::Key, Page> keys[] = {{Qt::Key_F2, Page::Round}, {Qt::Key_F3, Page::Sheet},
                                             {Qt::Key_F4, Page::Ranking}};
    for (const auto& [key, shown] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, shown = shown] { showPage(shown); });
    }
    // Works from whichever page is in view, as it asks the sheet and not the stack for the round;
    // with no current sheet it does nothing.
    auto* cards = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    connect(cards, &QShortcut::activated, this, [this] {
        if (const std::optional<SheetId> shown = sheet_->current()) {
            results_->printCards(shown->round);
        }
    });
    // Each second the entries waiting for their commit; the shown page every kReadEveryMs.
    ticker_->setInterval(1000);
    // Just after a reading, ticks find less than kReadEveryMs gone by and only update the sheet's
    // saving state; the first tick at 5000 or more reads the page in view.
    ticker_->setOnTick([this] {
        if (runtime_.tickCount() - lastReadTick_ >= kReadEveryMs) {
            refresh();
        } else if (page() == Page::Sheet) {
            sheet_->showSaving();
        }
    });
    ticker_->setEnabled(true);
}

// The tick's callback uses this object, so the ticker stops before the members and the child pages
// are destroyed.
ScoresPages::~ScoresPages() {
    ticker_->setEnabled(false);
}

ScoresPages::Page ScoresPages::page() const {
    return static_cast<Page>(pages_->currentIndex());
}

void ScoresPages::showPage(Page shown) {
    // The index changes first because refresh() asks page() what to read. Focus is given last,
    // once the page is in view and up to date.
    pages_->setCurrentIndex(static_cast<int>(shown));
    keys_->setVisible(shown != Page::Round);
    refresh();
    switch (shown) {
    case Page::Sheet:
        sheet_->focusEntry();
        break;
    case Page::Round:
    case Page::Ranking:
    case Page::Pilot:
        // Out of the sheet's fields: the day's keys act.
        pages_->setFocus();
        break;
    }
}

void ScoresPages::refresh() {
    // Stamped on every refresh, whoever asked for it, so a page just opened by key gets a full
    // interval before the next timed reading. On the round's page this stamp is all that happens.
    lastReadTick_ = runtime_.tickCount();
    switch (page()) {
    case Page::Sheet:
        sheet_->refresh();
        break;
    case Page::Ranking:
        results_->refresh();
        break;
    case Page::Pilot:
        pilot_->refresh();
        break;
    case Page::Round:
        break;
    }
}

}  // namespace veltaro::console
