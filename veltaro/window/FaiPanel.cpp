#include "veltaro/window/FaiPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

#include "veltaro/widgets/CorrectedSpinBox.h"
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
    if (const auto value = storedNumber(settings, key, choice.minimum(), choice.maximum())) {
        choice.setValue(*value);
    }
}

}  // namespace

FaiPanel::FaiPanel(Controls controls, PanelPlace& place, QString settingsFile)
    : c_(controls), settingsFile_(std::move(settingsFile)) {
    place.add(c_.button, c_.frame);
    restoreSettings();
    showRule();
    // A number typed out of range is said in the rule line, until the next change.
    for (const auto& [choice, name] :
         {std::pair{&c_.preparationChoice, fai::LocalText{"PREPARAZIONE", "PREPARATION"}},
          std::pair{&c_.audioLeadChoice, fai::LocalText{"ANTICIPO AUDIO", "AUDIO LEAD"}}}) {
        CorrectedSpinBox& box = *choice;
        choice->setOnCorrected([this, &box, name = name](qint64 typed, int taken) {
            showCorrection(box, name, typed, taken);
        });
        QObject::connect(choice, &QSpinBox::valueChanged, &c_.frame, [this] { showRule(); });
    }
    if (!settingsFile_.isEmpty()) {
        const auto save = [this] { saveSettings(); };
        QObject::connect(&c_.preparationChoice, &QSpinBox::valueChanged, &c_.frame, save);
        QObject::connect(&c_.audioLeadChoice, &QSpinBox::valueChanged, &c_.frame, save);
        QObject::connect(&c_.languageChoice, &QComboBox::currentIndexChanged, &c_.frame, save);
    }
}

void FaiPanel::restoreSettings() {
    if (settingsFile_.isEmpty()) {
        return;
    }
    const QSettings settings(settingsFile_, QSettings::IniFormat);
    restoreNumber(settings, kPreparationKey, c_.preparationChoice);
    restoreNumber(settings, kAudioLeadKey, c_.audioLeadChoice);
    const qsizetype language = kLanguageNames.indexOf(settings.value(kLanguageKey).toString());
    if (language >= 0 && language < c_.languageChoice.count()) {
        c_.languageChoice.setCurrentIndex(int(language));
    }
}

void FaiPanel::saveSettings() const {
    QSettings settings(settingsFile_, QSettings::IniFormat);
    settings.setValue(kPreparationKey, c_.preparationChoice.value());
    settings.setValue(kAudioLeadKey, c_.audioLeadChoice.value());
    settings.setValue(kLanguageKey, kLanguageNames.value(c_.languageChoice.currentIndex()));
}

void FaiPanel::showRule() {
    static const fai::LocalText classicRule{QStringLiteral("Il round del pannello SETUP"),
                                            QStringLiteral("The round of the SETUP panel")};
    const fai::Task* task = chosenTask();
    c_.ruleLine.setText((task ? task->rule : classicRule).in(language()));
}

void FaiPanel::showCorrection(const CorrectedSpinBox& box, const fai::LocalText& name, qint64 typed,
                              int taken) {
    const fai::LocalText pattern{QStringLiteral("%1: %2 non ammesso (da %3 a %4), impostato %5"),
                                 QStringLiteral("%1: %2 not allowed (%3 to %4), set to %5")};
    c_.ruleLine.setText(pattern.in(language())
                            .arg(name.in(language()))
                            .arg(typed)
                            .arg(box.minimum())
                            .arg(box.maximum())
                            .arg(taken));
}

const fai::Task* FaiPanel::chosenTask() const {
    const QString id = c_.taskChoice.currentData().toString();
    return id.isEmpty() ? nullptr : fai::TaskCatalogue::find(id);
}

fai::PlanOptions FaiPanel::planOptions() const {
    return {.preparationSeconds = c_.preparationChoice.value() * 60,
            .audioLeadMs = c_.audioLeadChoice.value()};
}

fai::Language FaiPanel::language() const {
    return fai::Language(c_.languageChoice.currentIndex());
}

}  // namespace veltaro
