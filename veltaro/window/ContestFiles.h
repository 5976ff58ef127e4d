#pragma once

#include <QString>

#include "veltaro/day/DaySchedule.h"

namespace veltaro {

// Where the contest stores live, which one was opened last and the settings its day was
// started with, so that the program can offer at start-up to resume it. A folder left empty keeps
// nothing (the window's tests).
class ContestFiles {
public:
    static constexpr auto kSuffix = "veltaro";

    // $XDG_DATA_HOME/veltaro/contests (~/.local/share/veltaro/contests).
    static QString defaultFolder();

    explicit ContestFiles(QString folder = {});

    const QString& folder() const { return folder_; }
    // A path in the folder for a new store named after name (a CSV file's base name), not
    // taken yet: "name.veltaro", else "name-2.veltaro", ... Only the name's letters,
    // digits, '-' and '_' are kept, so a name from a file never leaves the folder.
    QString newStorePath(const QString& name) const;

    // The store opened last, when it still exists; empty otherwise.
    QString lastOpened() const;
    // Best effort: a folder that cannot be written only loses the offer to resume.
    void remember(const QString& storePath) const;

    // The settings of the day started last, which its resume needs to find its place;
    // the defaults when none was started, or where a value is out of bounds.
    day::DaySettings lastDaySettings() const;
    void rememberDaySettings(const day::DaySettings& settings) const;

private:
    QString folder_;
};

}  // namespace veltaro
