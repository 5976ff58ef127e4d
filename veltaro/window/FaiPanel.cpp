/*
 * Holds the choices the next F3K round is planned with. chosenTask(), planOptions() and language()
 * read the controls directly, so the panel keeps no second copy that could fall out of step. The
 * constructor builds the controls, restores the stored values and only then connects the change
 * signals, so restoring neither writes the file back nor reports a changed plan. From then on each
 * change of a control redraws the rule line, which also announces a corrected number.
 */
#include "veltaro/window/FaiPanel.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

#include "veltaro/texts/OperatorTexts.h"
#include "veltaro/texts/ProgramLanguage.h"
#include "veltaro/widgets/CorrectedSpinBox.h"
#include "veltaro/widgets/DesignControls.h"
#include "veltaro/widgets/DesignUnits.h"
#include "veltaro/widgets/InLanguage.h"
#include "veltaro/widgets/PanelPlace.h"
#include "veltaro/window/StoredNumber.h"

namespace veltaro {

namespace {

constexpr auto kPreparationKey = "f3k/preparationMinutes";
constexpr auto kAudioLeadKey = "f3k/audioLeadMs";
constexpr auto kLanguageKey = "f3k/language";
// The language by name in the file, in the order of fai::Language.
const QStringList kLanguageNames{QStringLiteral("it"), QStringLiteral("en")};

// The stored whole number, when there is one within the control's range.
void restoreNumber(const QSettings& settings, const char* key, QSpinBox& choice) {
    // The limits are the control's own, so its range must be set before this is called. Otherwise
    // a stored lead of 200 ms would be judged against QSpinBox's default range of 0 to 99 and
    // dropped.
    if (const auto value = storedNumber(settings, key, choice.minimum(), choice.maximum())) {
        choice.setValue(*value);
    }
}

}  // namespace

FaiPanel::FaiPanel(QWidget& window, PanelPlace& place, QString settingsFile)
    : settingsFile_(std::move(settingsFile)) {
    QPushButton* button = panelOpener(&window, "faiButton", "F3K", 6720);
    QFrame* panel = panelFrame(&window, "faiPanelFrame");
    frame_ = panel;
    inLanguage(designLabel(panel, "faiHeading", {}, twipsRect(240, 120, 1695, 255),
                           designFont(kDefaultPoints, /*bold=*/true)),
               tr, QT_TR_NOOP("TASK F3K"));
    taskChoice_ = placed(new QComboBox(panel), "taskChoice", twipsRect(240, 480, 4200, 315));
    // This item carries no id as data, which is how chosenTask() recognises the classic round. The
    // texts stay empty here because the function given to followLanguage() below writes them.
    taskChoice_->addItem(QString());
    for (const fai::Task& task : fai::TaskCatalogue::tasks()) {
        taskChoice_->addItem(QString(), task.id);
    }
    // The tasks by their names in the program's language.
    followLanguage(*taskChoice_, [choice = taskChoice_] {
        choice->setItemText(0, tr("CLASSICO"));
        // Item 0 is the classic round, so the catalogue's first task is item 1. The loop relies on
        // the catalogue keeping the order in which the items were added. Only texts change, so the
        // chosen task stays chosen.
        int item = 1;
        for (const fai::Task& task : fai::TaskCatalogue::tasks()) {
            choice->setItemText(item++, task.id + ' ' + task.name.in(texts::programLanguage()) +
                                           (task.flyOff ? texts::translated(texts::kFlyOffMark)
                                                        : QString()));
        }
    });
    ruleLine_ = designLabel(panel, "ruleLine", {}, twipsRect(240, 900, 6855, 255), panel->font());
    struct Setting {
        const char* labelName;
        const char* caption;
        int top;
    };
    for (const Setting& setting :
         {Setting{"preparationLabel", QT_TR_NOOP("PREPARAZIONE (min)"), 1440},
          Setting{"audioLeadLabel", QT_TR_NOOP("ANTICIPO AUDIO (ms)"), 1920},
          Setting{"languageLabel", QT_TR_NOOP("LINGUA"), 2400}}) {
        inLanguage(designLabel(panel, setting.labelName, {},
                               twipsRect(240, setting.top + 30, 2400, 255), panel->font()),
                   tr, setting.caption);
    }
    preparationChoice_ =
        placed(new CorrectedSpinBox(panel), "preparationChoice", twipsRect(2760, 1440, 960, 315));
    // The rules are in seconds and the control in minutes; the whole-number division would drop a
    // part of a minute, so 90 s would read as 1.
    preparationChoice_->setRange(fai::rules::kShortestPreparationSeconds / 60,
                                 fai::rules::kLongestPreparationSeconds / 60);
    preparationChoice_->setValue(fai::rules::kDefaultPreparationSeconds / 60);
    audioLeadChoice_ =
        placed(new CorrectedSpinBox(panel), "audioLeadChoice", twipsRect(2760, 1920, 960, 315));
    audioLeadChoice_->setRange(0, 500);
    // The step governs the arrows only: a typed 125 is within the range and stays 125.
    audioLeadChoice_->setSingleStep(10);
    languageChoice_ =
        placed(new QComboBox(panel), "languageChoice", twipsRect(2760, 2400, 1455, 315));
    // In the order of fai::Language.
    languageChoice_->addItems({"Italiano", "English"});

    place.add(*button, *frame_);
    // Has to follow the ranges and the language items above, since they decide which stored values
    // are accepted.
    restoreSettings();
    showRule();
    // A number typed out of range is said in the rule line, until the next change.
    for (const auto& [choice, name] :
         {std::pair{preparationChoice_, fai::LocalText{"PREPARAZIONE", "PREPARATION"}},
          std::pair{audioLeadChoice_, fai::LocalText{"ANTICIPO AUDIO", "AUDIO LEAD"}}}) {
        CorrectedSpinBox& box = *choice;
        // The name is copied into the handler because the list it comes from is gone once the loop
        // ends, while the box lives on in the panel.
        choice->setOnCorrected([this, &box, name = name](qint64 typed, int taken) {
            showCorrection(box, name, typed, taken);
        });
        QObject::connect(choice, &QSpinBox::valueChanged, frame_, [this] { showRule(); });
    }
    // saveSettings() opens its path without testing it, so leaving it unconnected is what makes an
    // empty path keep nothing.
    if (!settingsFile_.isEmpty()) {
        const auto save = [this] { saveSettings(); };
        QObject::connect(preparationChoice_, &QSpinBox::valueChanged, frame_, save);
        QObject::connect(audioLeadChoice_, &QSpinBox::valueChanged, frame_, save);
        QObject::connect(languageChoice_, &QComboBox::currentIndexChanged, frame_, save);
    }
    for (QComboBox* choice : {taskChoice_, languageChoice_}) {
        QObject::connect(choice, &QComboBox::currentIndexChanged, frame_, [this] { showRule(); });
    }
    for (QSpinBox* choice : {preparationChoice_, audioLeadChoice_}) {
        // Connected after the rule line and the saving, and Qt calls slots in the order of
        // connection, so both are up to date when the callback runs. The callback is tested at
        // each change because it can only be set after construction.
        QObject::connect(choice, &QSpinBox::valueChanged, frame_, [this] {
            if (onPlanChanged_) {
                onPlanChanged_();
            }
        });
    }
}

void FaiPanel::setOnPlanChanged(std::function<void()> onPlanChanged) {
    onPlanChanged_ = std::move(onPlanChanged);
}

void FaiPanel::restoreSettings() {
    if (settingsFile_.isEmpty()) {
        return;
    }
    const QSettings settings(settingsFile_, QSettings::IniFormat);
    restoreNumber(settings, kPreparationKey, *preparationChoice_);
    restoreNumber(settings, kAudioLeadKey, *audioLeadChoice_);
    // indexOf() gives -1 for a missing or unknown name, which leaves the list alone; "en" gives 1,
    // the item "English".
    const qsizetype language = kLanguageNames.indexOf(settings.value(kLanguageKey).toString());
    if (language >= 0 && language < languageChoice_->count()) {
        languageChoice_->setCurrentIndex(int(language));
    }
}

// Writes all three values whichever one changed. The language is stored by name rather than by
// index, and the file is brought up to date at the latest when `settings` is destroyed.
void FaiPanel::saveSettings() const {
    QSettings settings(settingsFile_, QSettings::IniFormat);
    settings.setValue(kPreparationKey, preparationChoice_->value());
    settings.setValue(kAudioLeadKey, audioLeadChoice_->value());
    settings.setValue(kLanguageKey, kLanguageNames.value(languageChoice_->currentIndex()));
}

// The line is in the language chosen here for the round, whereas the task names in the list follow
// the program's own language, so the two can differ.
void FaiPanel::showRule() {
    static const fai::LocalText classicRule{QStringLiteral("Il round del pannello SETUP"),
                                            QStringLiteral("The round of the SETUP panel")};
    const fai::Task* task = chosenTask();
    ruleLine_->setText((task ? task->rule : classicRule).in(language()));
}

void FaiPanel::showCorrection(const CorrectedSpinBox& box, const fai::LocalText& name, qint64 typed,
                              int taken) {
    const fai::LocalText pattern{QStringLiteral("%1: %2 non ammesso (da %3 a %4), impostato %5"),
                                 QStringLiteral("%1: %2 not allowed (%3 to %4), set to %5")};
    // Each arg() fills the lowest marker left, so the order of these calls must match the pattern.
    // In English, 900 typed as audio lead and taken as 500 reads "AUDIO LEAD: 900 not allowed (0
    // to 500), set to 500".
    ruleLine_->setText(pattern.in(language())
                            .arg(name.in(language()))
                            .arg(typed)
                            .arg(box.minimum())
                            .arg(box.maximum())
                            .arg(taken));
}

// Goes by the id kept with the item, not by its position or its translated text.
const fai::Task* FaiPanel::chosenTask() const {
    const QString id = taskChoice_->currentData().toString();
    return id.isEmpty() ? nullptr : fai::TaskCatalogue::find(id);
}

fai::PlanOptions FaiPanel::planOptions() const {
    // The plan takes seconds where the control shows minutes: 5 becomes 300.
    return {.preparationSeconds = preparationChoice_->value() * 60,
            .audioLeadMs = audioLeadChoice_->value()};
}

// The cast is in range because the list selects its first item when filled and is not cleared
// afterwards, so the index is 0 or 1.
fai::Language FaiPanel::language() const {
    return fai::Language(languageChoice_->currentIndex());
}

}  // namespace veltaro
