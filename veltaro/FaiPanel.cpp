#include "veltaro/FaiPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "veltaro/PanelPlace.h"

namespace veltaro {

FaiPanel::FaiPanel(Controls controls, PanelPlace& place) : c_(controls) {
    place.add(c_.button, c_.frame);
    showRule();
}

void FaiPanel::showRule() {
    static const fai::LocalText classicRule{QStringLiteral("Il round del pannello SETUP"),
                                            QStringLiteral("The round of the SETUP panel")};
    const fai::Task* task = chosenTask();
    c_.ruleLine.setText((task ? task->rule : classicRule).in(language()));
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
