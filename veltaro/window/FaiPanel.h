#pragma once

#include <QString>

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
public:
    struct Controls {
        QPushButton& button;
        QWidget& frame;
        QComboBox& taskChoice;  // "CLASSICO", then each task, its id as the item's data
        QLabel& ruleLine;
        CorrectedSpinBox& preparationChoice;  // minutes
        CorrectedSpinBox& audioLeadChoice;    // ms
        QComboBox& languageChoice;            // in the order of fai::Language
    };

    // The settings file's choices are restored (a value out of its control's range, or no
    // value, leaves the control as it is); an empty path keeps nothing.
    FaiPanel(Controls controls, PanelPlace& place, QString settingsFile);

    // The task or the language has changed.
    void showRule();

    // The task chosen for the next round; null for the classic round.
    const fai::Task* chosenTask() const;
    fai::PlanOptions planOptions() const;
    fai::Language language() const;

private:
    void restoreSettings();
    // In the rule line: the number typed into the box was out of its range.
    void showCorrection(const CorrectedSpinBox& box, const fai::LocalText& name, qint64 typed,
                        int taken);
    void saveSettings() const;

    Controls c_;
    QString settingsFile_;
};

}  // namespace veltaro
