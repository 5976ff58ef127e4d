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

ContestPanel::Controls ContestPanel::createControls(QWidget& window) {
    QPushButton* opener = panelOpener(&window, "contestButton", "GARA", 4920);
    QFrame* panel = panelFrame(&window, "contestPanelFrame");
    const QFont heading = designFont(kDefaultPoints, /*bold=*/true);
    designLabel(panel, "contestHeading", "GARA", twipsRect(240, 120, 855, 255), heading);
    QLabel* contestLine =
        designLabel(panel, "contestLine", {}, twipsRect(1140, 120, 5955, 255), panel->font());
    const auto button = [panel](const char* name, const char* caption, int left, int top,
                                int width) {
        return placed(new QPushButton(caption, panel), name, twipsRect(left, top, width, 375));
    };
    QPushButton* newButton = button("newContestButton", "NUOVA", 240, 480, 1335);
    QPushButton* openButton = button("openContestButton", "APRI", 1620, 480, 1335);
    QPushButton* importButton = button("importCsvButton", "IMPORTA CSV", 3000, 480, 1335);
    QPushButton* exportButton = button("exportCsvButton", "ESPORTA CSV", 4380, 480, 1335);
    QPushButton* tableButton = button("contestTableButton", "TABELLA", 5760, 480, 1335);
    QLabel* voicesLine =
        designLabel(panel, "voicesLine", {}, twipsRect(240, 960, 5310, 255), panel->font());
    QPushButton* takeBackButton =
        button("takeBackDrawButton", "SORTEGGIO PREC.", 5595, 900, 1500);

    designLabel(panel, "gapLabel", "PAUSA TRA GRUPPI (min)", twipsRect(240, 1410, 2040, 255),
                panel->font());
    auto* gapChoice = placed(new QSpinBox(panel), "gapChoice", twipsRect(2280, 1380, 720, 315));
    gapChoice->setRange(0, 60);
    gapChoice->setValue(day::DaySettings{}.gapSeconds / 60);
    QCheckBox* overlapBox =
        designCheckBox(panel, "overlapBox", "SOVRAPPOSTA", 3240, 1410, 2400, false);
    auto* languageChoice =
        placed(new QComboBox(panel), "contestLanguageChoice", twipsRect(5760, 1380, 1335, 315));
    // In the order of fai::Language.
    languageChoice->addItems({"Italiano", "English"});

    constexpr int kDayTop = 1860;
    constexpr int kDayWidth = 1095;
    constexpr int kDayStep = 1140;
    const auto dayButton = [&button](const char* name, const char* caption, int place) {
        return button(name, caption, 240 + place * kDayStep, kDayTop, kDayWidth);
    };
    QPushButton* startButton = dayButton("startDayButton", "INIZIA", 0);
    QPushButton* pauseButton = dayButton("pauseDayButton", "PAUSA", 1);
    QPushButton* interruptButton = dayButton("interruptDayButton", "FERMA", 2);
    QPushButton* reflyButton = dayButton("reflyButton", "RIPETI", 3);
    QPushButton* skipButton = dayButton("skipButton", "SALTA", 4);
    QPushButton* backButton = dayButton("backButton", "INDIETRO", 5);
    QLabel* dayLine =
        designLabel(panel, "dayLine", {}, twipsRect(240, 2400, 6855, 255), panel->font());
    // How a call-up with no room whole before the working time is shortened.
    designLabel(panel, "shorteningLabel", "CHIAMATA LUNGA", twipsRect(240, 2790, 2040, 255),
                panel->font());
    auto* shorteningChoice =
        placed(new QComboBox(panel), "shorteningChoice", twipsRect(2280, 2760, 2400, 315));
    // In the order of day::CallUpShortening.
    shorteningChoice->addItems({"Solo numeri", "Solo intestazione"});
    QPushButton* consoleButton = button("consoleButton", "CONSOLE", 5760, 2760, 1335);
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
      runtime_(runtime) {
    place.add(c_.button, c_.frame);
    voices_.setOnRenderFailed([this](const QString& text, const QString&) {
        ++renderFailures_;
        c_.voicesLine.setText(
            texts::voicesFailed(renderFailures_, text));
    });
    // The call-ups speak the chosen language: its voices are rendered as soon as it is chosen.
    QObject::connect(&c_.languageChoice, &QComboBox::currentIndexChanged, &c_.frame,
                     [this] { renderVoices(); });
    for (const auto& [button, action] : {std::pair{&c_.newButton, &ContestPanel::newContest},
                                         std::pair{&c_.openButton, &ContestPanel::openContest},
                                         std::pair{&c_.importButton, &ContestPanel::importCsv},
                                         std::pair{&c_.exportButton, &ContestPanel::exportCsv},
                                         std::pair{&c_.tableButton, &ContestPanel::showTable},
                                         std::pair{&c_.takeBackButton, &ContestPanel::takeBackDraw}}) {
        QObject::connect(button, &QPushButton::clicked, &c_.frame,
                         [this, action = action] { (this->*action)(); });
    }
    const DayControls& controls = c_.day;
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
    showContest();
}

void ContestPanel::setDayCommands(day::DayCommands commands, std::function<void()> openConsole) {
    commands_ = std::move(commands);
    openConsole_ = std::move(openConsole);
}

void ContestPanel::setOnDaySettingsChanged(std::function<void()> onChanged) {
    const auto changed = [onChanged = std::move(onChanged)] { onChanged(); };
    QObject::connect(&c_.overlapBox, &QCheckBox::toggled, &c_.frame, changed);
    for (QComboBox* choice : {&c_.languageChoice, &c_.shorteningChoice}) {
        QObject::connect(choice, &QComboBox::currentIndexChanged, &c_.frame, changed);
    }
}

void ContestPanel::setOnGapChanged(std::function<void(int gapSeconds)> onChanged) {
    QObject::connect(&c_.gapChoice, &QSpinBox::valueChanged, &c_.frame,
                     [onChanged = std::move(onChanged)](int minutes) { onChanged(minutes * 60); });
}

ContestPanel::~ContestPanel() {
    delete table_.data();
}

void ContestPanel::setOnLoaded(Loaded onLoaded) {
    onLoaded_ = std::move(onLoaded);
}

void ContestPanel::newContest() {
    QDir().mkpath(files_.folder());
    dialogs_.chooseFile(&window_,
                        {platform::FileChoice::Save, texts::kNewContestTitle, files_.folder(),
                         texts::kStoreFilter, ContestFiles::kSuffix},
                        [this](std::optional<QString> path) {
                            if (!path) {
                                return;
                            }
                            auto created = ContestStore::create(
                                *path, Contest(QFileInfo(*path).completeBaseName()));
                            if (!created) {
                                refuse(texts::kContestNotCreated, created.reason());
                                return;
                            }
                            adopt(*created, *path);
                        });
}

void ContestPanel::openContest() {
    dialogs_.chooseFile(
        &window_,
        {platform::FileChoice::Open, texts::kOpenContestTitle, files_.folder(), texts::kStoreFilter},
        [this](std::optional<QString> path) {
            if (path) {
                if (Status loaded = load(*path); !loaded) {
                    refuse(texts::kContestNotOpened, loaded.reason());
                }
            }
        });
}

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
        {platform::FileChoice::Open, texts::kImportCsvTitle, QDir::homePath(), texts::kCsvFilter},
        [this](std::optional<QString> path) {
            if (!path) {
                return;
            }
            const contest::CsvImport imported = contest::readContestCsv(*path);
            if (!imported.ok()) {
                refuse(texts::kCsvRefused, imported.message());
                return;
            }
            if (store_) {
                // An open contest is never emptied by a file that holds none.
                if (imported.contest->pilots().isEmpty() || imported.contest->rounds().isEmpty()) {
                    refuse(texts::kCsvNotImported,
                           imported.contest->pilots().isEmpty()
                               ? texts::kCsvNoPilots
                               : texts::kCsvNoRounds);
                    return;
                }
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
                    texts::kReplaceFlownDraw,
                    texts::kContestTitle, platform::MessageButtons::YesNo, platform::MessageIcon::Question,
                    [this, asked, contest = *imported.contest](platform::MessageAnswer answer) {
                        if (answer == platform::MessageAnswer::Yes && store_ == asked && !locked_) {
                            replaceDraw(contest);
                        }
                    });
                return;
            }
            QDir().mkpath(files_.folder());
            const QString storePath = files_.newStorePath(QFileInfo(*path).completeBaseName());
            auto created = ContestStore::create(storePath, *imported.contest);
            if (!created) {
                refuse(texts::kCsvNotImported, created.reason());
                return;
            }
            adopt(*created, storePath);
        });
}

void ContestPanel::replaceDraw(const Contest& imported) {
    if (Status replaced =
            store_->replaceContest(imported, runtime_.localNow().toMSecsSinceEpoch());
        !replaced) {
        refuse(texts::kCsvNotImported, replaced.reason());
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
    if (!versions || versions->isEmpty()) {
        refuse(texts::kNoEarlierDraw, versions ? QString(texts::kNoDrawReplaced) : versions.reason());
        return;
    }
    if (Status taken = store_->takeBackDraw(versions->constFirst().id,
                                            runtime_.localNow().toMSecsSinceEpoch());
        !taken) {
        refuse(texts::kDrawNotTakenBack, taken.reason());
        return;
    }
    showContest();
    renderVoices();
}

void ContestPanel::exportCsv() {
    if (!store_) {
        refuse(texts::kNothingToExport, texts::kNoContestOpenReason);
        return;
    }
    dialogs_.chooseFile(&window_,
                        {platform::FileChoice::Save, texts::kExportCsvTitle,
                         QDir::homePath(), texts::kCsvFilter, QStringLiteral("csv")},
                        [this](std::optional<QString> path) {
                            if (!path || !store_) {
                                return;
                            }
                            QSaveFile file(*path);
                            if (!file.open(QIODevice::WriteOnly) ||
                                file.write(contest::exportContestCsv(store_->contest())) < 0 ||
                                !file.commit()) {
                                refuse(texts::kCsvNotExported, file.errorString());
                            }
                        });
}

void ContestPanel::showTable() {
    if (!store_) {
        refuse(texts::kNoContest, texts::kOpenOrCreateFirst);
        return;
    }
    if (!table_) {
        table_ =
            new ContestTable(&window_, [this](const ContestTable::Edit& edit) { applyEdit(edit); });
    }
    table_->showContest(store_->contest());
    table_->show();
    table_->raise();
}

void ContestPanel::lockContest(bool locked) {
    locked_ = locked;
    for (QPushButton* button : {&c_.newButton, &c_.openButton, &c_.importButton}) {
        button->setEnabled(!locked);
    }
    showContest();
}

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

void ContestPanel::showDaySettings(const day::DaySettings& settings) {
    c_.gapChoice.setValue(settings.gapSeconds / 60);
    c_.overlapBox.setChecked(settings.overlap);
    c_.languageChoice.setCurrentIndex(int(settings.language));
    c_.shorteningChoice.setCurrentIndex(int(settings.shortening));
}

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
        locked_ ? Status::failure(texts::kDayRunning) : edit(edited);
    if (done) {
        done = store_->replaceContest(edited);
    }
    if (!done) {
        refuse(texts::kEditRefused, done.reason());
    } else {
        showContest();
        renderVoices();
    }
    if (table_) {
        table_->showContest(store_->contest());
    }
}

void ContestPanel::refuse(const QString& what, const QString& reason) {
    dialogs_.openMessageBox(&window_, what + QStringLiteral(":\n") + reason, texts::kContestTitle,
                            platform::MessageButtons::Ok, platform::MessageIcon::Exclamation);
}

void ContestPanel::showContest() {
    c_.exportButton.setEnabled(store_ != nullptr);
    c_.tableButton.setEnabled(store_ != nullptr);
    bool drawsKept = false;
    if (store_) {
        const auto versions = store_->drawVersions();
        drawsKept = versions && !versions->isEmpty();
    }
    c_.takeBackButton.setEnabled(drawsKept && !locked_);
    if (!store_) {
        c_.contestLine.setText(texts::kNoContestOpen);
        return;
    }
    const Contest& contest = store_->contest();
    c_.contestLine.setText(texts::contestSummary(contest.name(), contest.pilots().size(),
                                                 contest.rounds().size(),
                                                 QFileInfo(storePath_).fileName()));
}

void ContestPanel::renderVoices() {
    if (!store_) {
        return;
    }
    const fai::Language language = fai::Language(c_.languageChoice.currentIndex());
    const QStringList callUps = day::ContestDay::callUpTexts(store_->contest(), language);
    renderFailures_ = 0;
    voices_.renderAll(language, callUps);
    c_.voicesLine.setText(texts::voicesRendering(callUps.size()));
}

}  // namespace veltaro
