#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QQueue>
#include <QSet>
#include <QWidget>

#include "platform/ui/Dialogs.h"

namespace platform {

class SimulatedRuntime;

// Dialogs for tests: records what the system shows and answers as scripted.
//
// A message box is answered as it opens, before openMessageBox returns: with the
// next queued answer, or with none queued Ok to Ok and OkCancel boxes and Yes to YesNo
// and YesNoCancel boxes. After holdOpen(n) the next n boxes stay open instead, as the
// operator takes a while to answer: the test runs virtual time on beneath them and
// closes each with answerOpenBox(). A file chooser is answered as it opens with the next
// queued file, or as cancelled when none is queued.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        qint64 atMs;  // virtual time when the box opened; 0 without a runtime
        QString text, title;
        MessageButtons buttons;
        MessageIcon icon;
    };
    struct KeepOnTopCall {
        QWidget* window;
        bool onTop;
    };
    struct ProgramStart {
        QString path;
        QStringList arguments;
    };

    explicit ScriptedDialogs(const SimulatedRuntime* runtime = nullptr);

    void openMessageBox(QWidget* parent, const QString& text, const QString& title,
                        MessageButtons buttons, MessageIcon icon, Answered answered) override;
    void chooseFile(QWidget* parent, const FileRequest& request, FileChosen chosen) override;
    void keepOnTop(QWidget* window, bool onTop) override;
    std::optional<QString> readConfigValue(const QString& key, const QString& name) override;
    // Records every attempt, also a failed one; succeeds only for paths made to exist.
    Status startProgram(const QString& path, const QStringList& arguments) override;

    const QList<Shown>& shown() const { return shown_; }
    void clear() { shown_.clear(); }
    void queueAnswer(MessageAnswer answer) { answers_.enqueue(answer); }
    void holdOpen(int boxes = 1) { boxesToHold_ += boxes; }
    bool hasOpenBox() const { return !openBoxes_.isEmpty(); }
    // Closes the box open longest with the operator's answer.
    void answerOpenBox(MessageAnswer answer);

    // The next file chooser's answer: a path, or none for cancelled.
    void queueFile(std::optional<QString> path) { files_.enqueue(std::move(path)); }
    const QList<FileRequest>& fileRequests() const { return fileRequests_; }

    const QList<KeepOnTopCall>& keepOnTopCalls() const { return keepOnTopCalls_; }

    // Key paths use backslashes; keys and names are matched without regard to case.
    void setConfigValue(const QString& key, const QString& name, const QString& value);

    void setProgramExists(const QString& path, bool exists = true);
    const QList<ProgramStart>& programStarts() const { return programStarts_; }

private:
    struct OpenBox {
        QPointer<QWidget> parent;
        bool hadParent;
        Answered answered;
    };
    static void close(const OpenBox& box, MessageAnswer answer);

    const SimulatedRuntime* runtime_;
    QList<Shown> shown_;
    QQueue<MessageAnswer> answers_;
    int boxesToHold_ = 0;
    QQueue<OpenBox> openBoxes_;
    QQueue<std::optional<QString>> files_;
    QList<FileRequest> fileRequests_;
    QList<KeepOnTopCall> keepOnTopCalls_;
    QHash<QString, QString> configValues_;  // by configKey()
    QSet<QString> existingPrograms_;
    QList<ProgramStart> programStarts_;
};

}  // namespace platform
