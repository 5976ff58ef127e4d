/*
 * Builds the contest panel and carries a contest between files, the open store and the screen.
 * Creating, opening, and importing a CSV with no contest open end in adopt(), which takes the
 * store over, remembers its path and tells the desk; edits, imports into an open contest and draws
 * taken back change the store in place. After either, showContest() and renderVoices() bring the
 * panel and the call-ups up to date. File choices and questions are answered in callbacks, so what
 * may have changed meanwhile is checked again there. The day's buttons just forward to the
 * commands set later.
 */
#include "veltaro/window/ContestPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>

#include "platform/ui/Dialogs.h"
#include "veltaro/widgets/DesignControls.h"
#include "veltaro/widgets/DesignUnits.h"
#include "veltaro/widgets/InLanguage.h"
#include "veltaro/widgets/PanelPlace.h"
#include "veltaro/callup/NameVoices.h"
#include "veltaro/contest/ContestCsv.h"
#include "veltaro/contest/ContestStore.h"
#include "veltaro/day/ContestDay.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro {

namespace {

using contest::Contest;
using contest::ContestStore;
using platform::Status;


}  // namespace

// Makes the widgets as children of the window or of the panel frame, so Qt's parents own them and
// Controls holds plain references. The braces at the end fill Controls by position: a widget added
// here must take the same place there.
ContestPanel::Controls ContestPanel::createControls(QWidget& window) {
    QPushButton* opener =
        inLanguage(panelOpener(&window, "contestButton", {}, 4920), tr, QT_TR_NOOP("GARA"));
    QFrame* panel = panelFrame(&window, "contestPanelFrame");
    const QFont heading = designFont(kDefaultPoints, /*bold=*/true);
    inLanguage(designLabel(panel, "contestHeading", {}, twipsRect(240, 120, 855, 255), heading), tr,
               QT_TR_NOOP("GARA"));
    QLabel* contestLine =
        designLabel(panel, "contestLine", {}, twipsRect(1140, 120, 5955, 255), panel->font());
    // The rectangles are left, top, width and height in design units. A button made with this
    // helper has no caption yet; the next helper adds one that goes through the translation.
    const auto plainButton = [panel](const char* name, int left, int top, int width) {
        return placed(new QPushButton(panel), name, twipsRect(left, top, width, 375));
    };
    const auto button = [&plainButton](const char* name, const char* caption, int left, int top,
                                       int width) {
        return inLanguage(plainButton(name, left, top, width), tr, caption);
    };
    QPushButton* newButton = button("newContestButton", QT_TR_NOOP("NUOVA"), 240, 480, 1335);
    QPushButton* openButton = button("openContestButton", QT_TR_NOOP("APRI"), 1620, 480, 1335);
    QPushButton* importButton = button("importCsvButton", QT_TR_NOOP("IMPORTA CSV"), 3000, 480, 1335);
    QPushButton* exportButton = button("exportCsvButton", QT_TR_NOOP("ESPORTA CSV"), 4380, 480, 1335);
    QPushButton* tableButton = button("contestTableButton", QT_TR_NOOP("TABELLA"), 5760, 480, 1335);
    // Ends at 240 + 5310 = 5550, which leaves 45 units before the take-back button at 5595; a
    // longer line would run under it.
    QLabel* voicesLine =
        designLabel(panel, "voicesLine", {}, twipsRect(240, 960, 5310, 255), panel->font());
    QPushButton* takeBackButton =
        button("takeBackDrawButton", QT_TR_NOOP("SORTEGGIO PREC."), 5595, 900, 1500);

    inLanguage(designLabel(panel, "gapLabel", {}, twipsRect(240, 1410, 2040, 255), panel->font()),
               tr, QT_TR_NOOP("PAUSA TRA GRUPPI (min)"));
    auto* gapChoice = placed(new QSpinBox(panel), "gapChoice", twipsRect(2280, 1380, 720, 315));
    // Minutes for the operator, seconds in the settings: the 60 here is the 3600 seconds
    // ContestFiles accepts as the longest gap, so what is chosen can be read back.
    gapChoice->setRange(0, 60);
    gapChoice->setValue(day::DaySettings{}.gapSeconds / 60);
    QCheckBox* overlapBox = inLanguage(designCheckBox(panel, "overlapBox", {}, 3240, 1410, 2400, false),
                                       tr, QT_TR_NOOP("SOVRAPPOSTA"));
    auto* languageChoice =
        placed(new QComboBox(panel), "contestLanguageChoice", twipsRect(5760, 1380, 1335, 315));
    // In the order of fai::Language.
    languageChoice->addItems({"Italiano", "English"});

    // Six equal places in a row: 1095 wide at steps of 1140 leaves 45 between neighbours. Place 5
    // starts at 240 + 5 * 1140 = 5940 and ends at 7035, inside the right edge of 7095 that the
    // rows above keep.
    constexpr int kDayTop = 1860;
    constexpr int kDayWidth = 1095;
    constexpr int kDayStep = 1140;
    const auto dayButton = [&button](const char* name, const char* caption, int place) {
        return button(name, caption, 240 + place * kDayStep, kDayTop, kDayWidth);
    };
    QPushButton* startButton = dayButton("startDayButton", QT_TR_NOOP("INIZIA"), 0);
    // Its caption is the day's (PAUSA, RIPRENDI): ContestRun's.
    QPushButton* pauseButton = plainButton("pauseDayButton", 240 + kDayStep, kDayTop, kDayWidth);
    QPushButton* interruptButton = dayButton("interruptDayButton", QT_TR_NOOP("FERMA"), 2);
    QPushButton* reflyButton = dayButton("reflyButton", QT_TR_NOOP("RIPETI"), 3);
    QPushButton* skipButton = dayButton("skipButton", QT_TR_NOOP("SALTA"), 4);
    QPushButton* backButton = dayButton("backButton", QT_TR_NOOP("INDIETRO"), 5);
    QLabel* dayLine =
        designLabel(panel, "dayLine", {}, twipsRect(240, 2400, 6855, 255), panel->font());
    // How a call-up with no room whole before the working time is shortened.
    inLanguage(
        designLabel(panel, "shorteningLabel", {}, twipsRect(240, 2790, 2040, 255), panel->font()),
        tr, QT_TR_NOOP("CHIAMATA LUNGA"));
    auto* shorteningChoice =
        placed(new QComboBox(panel), "shorteningChoice", twipsRect(2280, 2760, 2400, 315));
    // In the order of day::CallUpShortening.
    shorteningChoice->addItems({QString(), QString()});
    // The two items start out empty and get their words here. Renaming them in place keeps the
    // chosen index, which is the value daySettings() casts to the shortening; clearing and
    // refilling the list would lose the choice.
    followLanguage(*shorteningChoice, [shorteningChoice] {
        shorteningChoice->setItemText(0, tr("Solo numeri"));
        shorteningChoice->setItemText(1, tr("Solo intestazione"));
    });
    QPushButton* consoleButton = button("consoleButton", QT_TR_NOOP("CONSOLE"), 5760, 2760, 1335);
    return {*opener,
            *panel,
            *contestLine,
            *newButton,
            *openButton,
            *importButton,
            *exportButton,
            *tableButton,
            *takeBackButton,
            *voicesLine,
            *gapChoice,
            *overlapBox,
            *languageChoice,
            *shorteningChoice,
            *consoleButton,
            {*dayLine, *startButton, *pauseButton, *interruptButton, *reflyButton, *skipButton,
             *backButton}};
}

ContestPanel::ContestPanel(QWidget& window, PanelPlace& place, platform::Dialogs& dialogs,
                           callup::NameVoices& voices, ContestFiles files,
                           platform::Runtime& runtime)
    : c_(createControls(window)),
      dialogs_(dialogs),
      window_(window),
      voices_(voices),
      files_(std::move(files)),
      runtime_(runtime),
      contestLineInLanguage_(c_.contestLine, [this] { showContest(); }) {
    place.add(c_.button, c_.frame);
    // Shows the running count of failures with the text that failed last; the reason passed along
    // is not shown. The count starts again with each renderVoices().
    voices_.setOnRenderFailed([this](const QString& text, const QString&) {
        ++renderFailures_;
        c_.voicesLine.setText(
            texts::voicesFailed(renderFailures_, text));
    });
    // The call-ups speak the chosen language: its voices are rendered as soon as it is chosen.
    QObject::connect(&c_.languageChoice, &QComboBox::currentIndexChanged, &c_.frame,
                     [this] { renderVoices(); });
    // Pairs each button with the method it runs, so one loop connects them. Using the frame as
    // context ends the connections when the frame is destroyed.
    for (const auto& [button, action] : {std::pair{&c_.newButton, &ContestPanel::newContest},
                                         std::pair{&c_.openButton, &ContestPanel::openContest},
                                         std::pair{&c_.importButton, &ContestPanel::importCsv},
                                         std::pair{&c_.exportButton, &ContestPanel::exportCsv},
                                         std::pair{&c_.tableButton, &ContestPanel::showTable},
                                         std::pair{&c_.takeBackButton, &ContestPanel::takeBackDraw}}) {
        // The copy by name is needed because a structured binding cannot stand in a plain capture
        // before C++20.
        QObject::connect(button, &QPushButton::clicked, &c_.frame,
                         [this, action = action] { (this->*action)(); });
    }
    const DayControls& controls = c_.day;
    // Holds pointers to the members of DayCommands rather than the functions themselves. The
    // lookup happens at the click, so commands set after construction take effect, and a click
    // before setDayCommands() finds an empty function and does nothing.
    for (const auto& [button, command] :
         {std::pair{&controls.startButton, &day::DayCommands::start},
          std::pair{&controls.pauseButton, &day::DayCommands::pauseOrProceed},
          std::pair{&controls.interruptButton, &day::DayCommands::interrupt},
          std::pair{&controls.reflyButton, &day::DayCommands::refly},
          std::pair{&controls.skipButton, &day::DayCommands::skip},
          std::pair{&controls.backButton, &day::DayCommands::back}}) {
        QObject::connect(button, &QPushButton::clicked, &c_.frame, [this, command = command] {
            if (const std::function<void()>& run = commands_.*command) {
                run();
            }
        });
    }
    QObject::connect(&c_.consoleButton, &QPushButton::clicked, &c_.frame, [this] {
        if (openConsole_) {
            openConsole_();
        }
    });
    // Puts the panel in its state without a contest: export, table and take-back disabled, and the
    // line saying that none is open.
    showContest();
}

void ContestPanel::setDayCommands(day::DayCommands commands, std::function<void()> openConsole) {
    commands_ = std::move(commands);
    openConsole_ = std::move(openConsole);
}

// Covers overlap, language and shortening; the gap reports through setOnGapChanged(), since the
// desk hands it straight to the run. onChanged must not be empty, as it is called without a check.
// Each call adds connections, so a second call would add a second listener, not replace the first.
// For the language the constructor's connection comes first, so the voices are asked for before
// the day is made again.
void ContestPanel::setOnDaySettingsChanged(std::function<void()> onChanged) {
    const auto changed = [onChanged = std::move(onChanged)] { onChanged(); };
    QObject::connect(&c_.overlapBox, &QCheckBox::toggled, &c_.frame, changed);
    for (QComboBox* choice : {&c_.languageChoice, &c_.shorteningChoice}) {
        QObject::connect(choice, &QComboBox::currentIndexChanged, &c_.frame, changed);
    }
}

void ContestPanel::setOnGapChanged(std::function<void(int gapSeconds)> onChanged) {
    // The listener gets seconds: a choice of 5 arrives as 300.
    QObject::connect(&c_.gapChoice, &QSpinBox::valueChanged, &c_.frame,
                     [onChanged = std::move(onChanged)](int minutes) { onChanged(minutes * 60); });
}

// The table's edit callback holds this panel, so the table must not outlive it. With no table made
// the pointer is null and the delete does nothing.
ContestPanel::~ContestPanel() {
    delete table_.data();
}

void ContestPanel::setOnLoaded(Loaded onLoaded) {
    onLoaded_ = std::move(onLoaded);
}

void ContestPanel::newContest() {
    // The folder may not exist before the first contest; it is made now so that the dialog can
    // start in it.
    QDir().mkpath(files_.folder());
    dialogs_.chooseFile(&window_,
                        {platform::FileChoice::Save, texts::translated(texts::kNewContestTitle), files_.folder(),
                         texts::translated(texts::kStoreFilter), ContestFiles::kSuffix},
                        [this](std::optional<QString> path) {
                            if (!path) {
                                return;
                            }
                            // The contest takes its name from the chosen file, cut at the last
                            // dot: "Coppa.2.veltaro" gives "Coppa.2".
                            auto created = ContestStore::create(
                                *path, Contest(QFileInfo(*path).completeBaseName()));
                            if (!created) {
                                refuse(texts::translated(texts::kContestNotCreated), created.reason());
                                return;
                            }
                            adopt(*created, *path);
                        });
}

void ContestPanel::openContest() {
    dialogs_.chooseFile(
        &window_,
        {platform::FileChoice::Open, texts::translated(texts::kOpenContestTitle), files_.folder(), texts::translated(texts::kStoreFilter)},
        [this](std::optional<QString> path) {
            if (path) {
                if (Status loaded = load(*path); !loaded) {
                    refuse(texts::translated(texts::kContestNotOpened), loaded.reason());
                }
            }
        });
}

// Failures are returned, not shown, so that the caller chooses the answer: openContest() shows a
// box, while the desk at start-up may offer a backup. adopt() is reached only after a successful
// open, so a failure leaves the contest open before as it was.
Status ContestPanel::load(const QString& path) {
    auto opened = ContestStore::open(path);
    if (!opened) {
        return Status::failure(opened.reason());
    }
    adopt(*opened, path);
    return Status::success();
}

// A CSV file into the open contest, or into a new store named after it in the contests'
// folder: taken whole, or refused whole with its line, and nothing changes.
void ContestPanel::importCsv() {
    dialogs_.chooseFile(
        &window_,
        {platform::FileChoice::Open, texts::translated(texts::kImportCsvTitle), QDir::homePath(), texts::translated(texts::kCsvFilter)},
        [this](std::optional<QString> path) {
            if (!path) {
                return;
            }
            const contest::CsvImport imported = contest::readContestCsv(*path);
            if (!imported.ok()) {
                refuse(texts::translated(texts::kCsvRefused), imported.message());
                return;
            }
            if (store_) {
                // An open contest is never emptied by a file that holds none.
                if (imported.contest->pilots().isEmpty() || imported.contest->rounds().isEmpty()) {
                    refuse(texts::translated(texts::kCsvNotImported),
                           imported.contest->pilots().isEmpty()
                               ? texts::translated(texts::kCsvNoPilots)
                               : texts::translated(texts::kCsvNoRounds));
                    return;
                }
                // Two layers: the outer one says whether the progress could be read, the inner one
                // whether there is any. Only a successful read that finds none replaces the draw
                // without asking; a failed read goes on to the question, as if the draw had flown.
                const auto progress = store_->lastProgress();
                if (progress && !*progress) {
                    replaceDraw(*imported.contest);
                    return;
                }
                // A draw that has flown is replaced only when the operator says so; the box
                // holds nothing meanwhile.
                const std::shared_ptr<ContestStore> asked = store_;
                dialogs_.openMessageBox(
                    &window_,
                    texts::translated(texts::kReplaceFlownDraw),
                    texts::translated(texts::kContestTitle), platform::MessageButtons::YesNo, platform::MessageIcon::Question,
                    [this, asked, contest = *imported.contest](platform::MessageAnswer answer) {
                        // The answer can come after another contest was opened or the day was
                        // started, and the yes was meant for neither. The captured pointer also
                        // keeps the old store alive, so a new one cannot sit at the same address
                        // and pass for it.
                        if (answer == platform::MessageAnswer::Yes && store_ == asked && !locked_) {
                            replaceDraw(contest);
                        }
                    });
                return;
            }
            QDir().mkpath(files_.folder());
            // Importing with no contest open asks for no destination: the store goes to the
            // contests' folder under the CSV's base name, numbered when that is taken, so an
            // existing store is not overwritten.
            const QString storePath = files_.newStorePath(QFileInfo(*path).completeBaseName());
            auto created = ContestStore::create(storePath, *imported.contest);
            if (!created) {
                refuse(texts::translated(texts::kCsvNotImported), created.reason());
                return;
            }
            adopt(*created, storePath);
        });
}

// Needs an open store, which both paths in importCsv() have checked. On failure the operator gets
// the reason and the panel is left as it stands.
void ContestPanel::replaceDraw(const Contest& imported) {
    if (Status replaced =
            store_->replaceContest(imported, runtime_.localNow().toMSecsSinceEpoch());
        !replaced) {
        refuse(texts::translated(texts::kCsvNotImported), replaced.reason());
        return;
    }
    showContest();
    renderVoices();
}

void ContestPanel::takeBackDraw() {
    if (!store_ || locked_) {
        return;
    }
    const auto versions = store_->drawVersions();
    // One box for two cases: the list could not be read, with the store's reason, or it is empty,
    // with the panel's own words. reason() is asked only in the failed case.
    if (!versions || versions->isEmpty()) {
        refuse(texts::translated(texts::kNoEarlierDraw), versions ? texts::translated(texts::kNoDrawReplaced) : versions.reason());
        return;
    }
    // Takes the first entry of the list by its id; past the check above there is at least one.
    if (Status taken = store_->takeBackDraw(versions->constFirst().id,
                                            runtime_.localNow().toMSecsSinceEpoch());
        !taken) {
        refuse(texts::translated(texts::kDrawNotTakenBack), taken.reason());
        return;
    }
    showContest();
    renderVoices();
}

void ContestPanel::exportCsv() {
    if (!store_) {
        refuse(texts::translated(texts::kNothingToExport), texts::translated(texts::kNoContestOpenReason));
        return;
    }
    dialogs_.chooseFile(&window_,
                        {platform::FileChoice::Save, texts::translated(texts::kExportCsvTitle),
                         QDir::homePath(), texts::translated(texts::kCsvFilter), QStringLiteral("csv")},
                        [this](std::optional<QString> path) {
                            // The store is looked at again after the dialog, and the contest
                            // written is the one open at the answer, not at the click.
                            if (!path || !store_) {
                                return;
                            }
                            QSaveFile file(*path);
                            // The order matters: open, write, then commit, each tried only when
                            // the one before succeeded. Until commit the text is in a temporary
                            // file, so a failure leaves an existing CSV at that path untouched.
                            if (!file.open(QIODevice::WriteOnly) ||
                                file.write(contest::exportContestCsv(store_->contest())) < 0 ||
                                !file.commit()) {
                                refuse(texts::translated(texts::kCsvNotExported), file.errorString());
                            }
                        });
}

void ContestPanel::showTable() {
    if (!store_) {
        refuse(texts::translated(texts::kNoContest), texts::translated(texts::kOpenOrCreateFirst));
        return;
    }
    // Made at the first use and kept; later openings fill the same table afresh from the store and
    // bring it to the front.
    if (!table_) {
        table_ =
            new ContestTable(&window_, [this](const ContestTable::Edit& edit) { applyEdit(edit); });
    }
    table_->showContest(store_->contest());
    table_->show();
    table_->raise();
}

// While locked, export and the table stay available, since looking changes nothing; edits made in
// the table are turned down in applyEdit(). The flag is set before showContest(), which reads it
// for the take-back button.
void ContestPanel::lockContest(bool locked) {
    locked_ = locked;
    for (QPushButton* button : {&c_.newButton, &c_.openButton, &c_.importButton}) {
        button->setEnabled(!locked);
    }
    showContest();
}

// Joins the panel's own choices with the two values the caller brings from the F3K panel. The list
// indexes are cast directly, so the items must keep the order of their enums.
day::DaySettings ContestPanel::daySettings(int preparationSeconds, int audioLeadMs) const {
    day::DaySettings settings;
    settings.gapSeconds = c_.gapChoice.value() * 60;
    settings.overlap = c_.overlapBox.isChecked();
    settings.preparationSeconds = preparationSeconds;
    settings.audioLeadMs = audioLeadMs;
    settings.language = fai::Language(c_.languageChoice.currentIndex());
    settings.shortening = day::CallUpShortening(c_.shorteningChoice.currentIndex());
    return settings;
}

// Setting a control to a new value fires its change signal, so the listeners for the gap, the
// other settings and the voices run as if the operator had chosen; an equal value fires nothing. A
// gap of 300 seconds shows as 5; the division drops odd seconds, which the panel itself never
// produces.
void ContestPanel::showDaySettings(const day::DaySettings& settings) {
    c_.gapChoice.setValue(settings.gapSeconds / 60);
    c_.overlapBox.setChecked(settings.overlap);
    c_.languageChoice.setCurrentIndex(int(settings.language));
    c_.shorteningChoice.setCurrentIndex(int(settings.shortening));
}

// The store and its path are set first because the calls below read them. The listener runs last:
// the desk's handler fetches store() and makes the day from it, so it must find the panel already
// showing the new contest.
void ContestPanel::adopt(std::shared_ptr<ContestStore> store, const QString& path) {
    store_ = std::move(store);
    storePath_ = path;
    files_.remember(path);
    showContest();
    renderVoices();
    if (table_) {
        table_->showContest(store_->contest());
    }
    if (onLoaded_) {
        onLoaded_();
    }
}

// The edit on a copy of the contest, which replaces the stored one only when the edit
// was taken and the store has written it; the table shows what is stored either way.
void ContestPanel::applyEdit(const ContestTable::Edit& edit) {
    if (!store_) {
        return;
    }
    Contest edited = store_->contest();
    Status done =
        locked_ ? Status::failure(texts::translated(texts::kDayRunning)) : edit(edited);
    // The store is asked to write only what the edit accepted, so the reason shown is that of the
    // first step to refuse: the lock, the edit or the store.
    if (done) {
        done = store_->replaceContest(edited);
    }
    if (!done) {
        refuse(texts::translated(texts::kEditRefused), done.reason());
    } else {
        showContest();
        renderVoices();
    }
    // Runs after a refusal too, so that a cell the operator typed into goes back to the stored
    // value.
    if (table_) {
        table_->showContest(store_->contest());
    }
}

void ContestPanel::refuse(const QString& what, const QString& reason) {
    dialogs_.openMessageBox(&window_, what + QStringLiteral(":\n") + reason, texts::translated(texts::kContestTitle),
                            platform::MessageButtons::Ok, platform::MessageIcon::Exclamation);
}

void ContestPanel::showContest() {
    c_.exportButton.setEnabled(store_ != nullptr);
    c_.tableButton.setEnabled(store_ != nullptr);
    bool drawsKept = false;
    if (store_) {
        const auto versions = store_->drawVersions();
        // A list that cannot be read counts as no draws here, and the button stays off without a
        // message.
        drawsKept = versions && !versions->isEmpty();
    }
    // Set before the early return, so that with no store the button is switched off as well. A
    // running day also holds it off, matching the check in takeBackDraw().
    c_.takeBackButton.setEnabled(drawsKept && !locked_);
    if (!store_) {
        c_.contestLine.setText(texts::translated(texts::kNoContestOpen));
        return;
    }
    const Contest& contest = store_->contest();
    c_.contestLine.setText(texts::contestSummary(contest.name(), contest.pilots().size(),
                                                 contest.rounds().size(),
                                                 QFileInfo(storePath_).fileName()));
}

// For a draw changed in the store from outside this panel, as the desk does after the console's
// draw panel has altered it.
void ContestPanel::drawChanged() {
    showContest();
    renderVoices();
}

// The call-ups depend on both the contest and the language, so this runs after a change of either.
// Without a store there is nothing to speak, and the line keeps its text.
void ContestPanel::renderVoices() {
    if (!store_) {
        return;
    }
    const fai::Language language = fai::Language(c_.languageChoice.currentIndex());
    const QStringList callUps = day::ContestDay::callUpTexts(store_->contest(), language);
    // Cleared before the rendering is asked for: the failure callback adds to this count, and
    // clearing it afterwards could wipe out failures of the new batch.
    renderFailures_ = 0;
    voices_.renderAll(language, callUps);
    c_.voicesLine.setText(texts::voicesRendering(callUps.size()));
}

}  // namespace veltaro
