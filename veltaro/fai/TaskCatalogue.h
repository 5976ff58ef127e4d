#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <span>

#include "veltaro/fai/LocalText.h"

namespace veltaro::fai {

// One F3K task in one of its variants.
struct Task {
    // The letter and the working minutes ("A10", "E15"); for task C the letter and the
    // number of attempts ("C3").
    QString id;
    QChar letter;
    LocalText name;
    // What the pilots fly for, in one line.
    LocalText rule;
    // The working time; for task C each attempt's window, from the start of its launch signal.
    int workingSeconds = 0;
    // Task C only; 0 for the tasks flown in one working time.
    int attempts = 0;
    // Flown only in the fly-off, never in a preliminary round (task M).
    bool flyOff = false;
};

// Every task of the F3K rules with its variants, in the order of the rule book.
class TaskCatalogue {
public:
    static std::span<const Task> tasks();
    // The task with that id (letter case does not matter), or null.
    static const Task* find(QStringView id);
};

}  // namespace veltaro::fai
