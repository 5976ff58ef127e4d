#include "veltaro/window/ContestPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>

#include "platform/ui/Dialogs.h"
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

ContestPanel::ContestPanel(Controls controls, PanelPlace& place, platform::Dialogs& dialogs,
                           QWidget& window, callup::NameVoices& voices, ContestFiles files,
                           platform::Runtime& runtime)
    : c_(controls),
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
    showContest();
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

void ContestPanel::drawChanged() {
    showContest();
    renderVoices();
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
