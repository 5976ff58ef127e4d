#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/Status.h"

class QWidget;

namespace platform {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Critical, Question, Exclamation, Information };
enum class MessageAnswer { Ok, Cancel, Yes, No };
// A file to read that exists, or a file to write, new or not.
enum class FileChoice { Open, Save };

// What a file chooser asks for: the folder it opens in, and a filter such as
// "Gare (*.veltaro)".
struct FileRequest {
    FileChoice choice = FileChoice::Open;
    QString title;
    QString folder;
    QString filter;
    // Added to a name chosen to save without one ("veltaro").
    QString suffix = {};
};

// The operator-facing services of the desktop: message boxes, keeping a window on
// top, the configuration store and starting a program.
class Dialogs {
public:
    using Answered = std::function<void(MessageAnswer)>;
    // The path chosen, or none when the operator cancelled.
    using FileChosen = std::function<void(std::optional<QString>)>;

    virtual ~Dialogs() = default;
    // Opens a message box that keeps the operator from the program's windows until
    // answered, and returns at once: no nested event loop, so every ticker keeps
    // firing while the box is open, wherever it was opened from (even inside a tick).
    // What follows the box belongs in `answered`, which runs with the operator's answer
    // when the box closes, unless the parent has been destroyed by then.
    virtual void openMessageBox(QWidget* parent, const QString& text, const QString& title,
                                MessageButtons buttons, MessageIcon icon,
                                Answered answered = {}) = 0;
    // Opens a file chooser as openMessageBox opens a box: returns at once, and `chosen`
    // runs when it closes, unless the parent has been destroyed by then.
    virtual void chooseFile(QWidget* parent, const FileRequest& request, FileChosen chosen) = 0;
    // Keeps the window above normal windows, or returns it to the normal band,
    // without moving or resizing it.
    virtual void keepOnTop(QWidget* window, bool onTop) = 0;
    // Reads one named value under a key of the configuration store (read access only).
    virtual std::optional<QString> readConfigValue(const QString& key, const QString& name) = 0;
    // Starts an existing executable by path, without a shell.
    virtual Status startProgram(const QString& path, const QStringList& arguments) = 0;
};

}  // namespace platform
