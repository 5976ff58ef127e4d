#pragma once

#include <QCoreApplication>
#include <QString>
#include <functional>

#include "veltaro/fai/LocalText.h"
#include "veltaro/fai/RoundPlan.h"
#include "veltaro/fai/TaskCatalogue.h"

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace veltaro {

class CorrectedSpinBox;
class PanelPlace;

// The F3K panel, opened and closed by its button in the set-up panel's place: the task,
// the preparation, the audio lead and the language the next round is started with, and
// the chosen task's rule.
//
// The preparation, the audio lead and the language are kept in a settings file across
// restarts, written at each change; the task is not: the program always starts with
// "CLASSICO", so that START runs the classic round until a task is chosen.
class FaiPanel {
    Q_DECLARE_TR_FUNCTIONS(veltaro::FaiPanel)

public:
    // The button and the panel in `window`. The settings file's choices are restored (a
    // value out of its control's range, or no value, leaves the control as it is); an
    // empty path keeps nothing.
    FaiPanel(QWidget& window, PanelPlace& place, QString settingsFile);

    // Called when the preparation or the audio lead has changed.
    void setOnPlanChanged(std::function<void()> onPlanChanged);

    // The task chosen for the next round; null for the classic round.
    const fai::Task* chosenTask() const;
    fai::PlanOptions planOptions() const;
    fai::Language language() const;

private:
    // The task or the language has changed.
    void showRule();
    void restoreSettings();
    // In the rule line: the number typed into the box was out of its range.
    void showCorrection(const CorrectedSpinBox& box, const fai::LocalText& name, qint64 typed,
                        int taken);
    void saveSettings() const;

    QString settingsFile_;
    QWidget* frame_;
    QComboBox* taskChoice_;  // "CLASSICO", then each task, its id as the item's data
    QLabel* ruleLine_;
    CorrectedSpinBox* preparationChoice_;  // minutes
    CorrectedSpinBox* audioLeadChoice_;    // ms
    QComboBox* languageChoice_;            // in the order of fai::Language
    std::function<void()> onPlanChanged_;
};

}  // namespace veltaro
