#include "platform/ui/ScriptedDialogs.h"

#include "platform/time/SimulatedRuntime.h"

namespace platform {

namespace {

QString configKey(const QString& key, const QString& name) {
    return (key + QLatin1Char('\\') + name).toLower();
}

MessageAnswer defaultAnswer(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::YesNo:
        case MessageButtons::YesNoCancel:
            return MessageAnswer::Yes;
        case MessageButtons::Ok:
        case MessageButtons::OkCancel:
            break;
    }
    return MessageAnswer::Ok;
}

}  // namespace

ScriptedDialogs::ScriptedDialogs(const SimulatedRuntime* runtime) : runtime_(runtime) {}

void ScriptedDialogs::openMessageBox(QWidget* parent, const QString& text, const QString& title,
                                     MessageButtons buttons, MessageIcon icon, Answered answered) {
    shown_.append({runtime_ != nullptr ? runtime_->elapsed() : 0, text, title, buttons, icon});
    OpenBox box{parent, parent != nullptr, std::move(answered)};
    if (boxesToHold_ > 0) {
        --boxesToHold_;
        openBoxes_.enqueue(std::move(box));
        return;
    }
    close(box, answers_.isEmpty() ? defaultAnswer(buttons) : answers_.dequeue());
}

void ScriptedDialogs::answerOpenBox(MessageAnswer answer) {
    Q_ASSERT(!openBoxes_.isEmpty());
    // Dequeued first, because what follows the box may open the next one.
    close(openBoxes_.dequeue(), answer);
}

// A box dies with its parent, so what follows it never runs.
void ScriptedDialogs::close(const OpenBox& box, MessageAnswer answer) {
    if (box.answered && (!box.hadParent || !box.parent.isNull())) {
        box.answered(answer);
    }
}

void ScriptedDialogs::chooseFile(QWidget*, const FileRequest& request, FileChosen chosen) {
    fileRequests_.append(request);
    const std::optional<QString> path = files_.isEmpty() ? std::nullopt : files_.dequeue();
    if (chosen) {
        chosen(path);
    }
}

void ScriptedDialogs::keepOnTop(QWidget* window, bool onTop) {
    keepOnTopCalls_.append({window, onTop});
}

std::optional<QString> ScriptedDialogs::readConfigValue(const QString& key, const QString& name) {
    const auto found = configValues_.constFind(configKey(key, name));
    if (found == configValues_.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

Status ScriptedDialogs::startProgram(const QString& path, const QStringList& arguments) {
    programStarts_.append({path, arguments});
    if (!existingPrograms_.contains(path)) {
        return Status::failure(QStringLiteral("No such program: %1").arg(path));
    }
    return Status::success();
}

void ScriptedDialogs::setConfigValue(const QString& key, const QString& name,
                                     const QString& value) {
    configValues_.insert(configKey(key, name), value);
}

void ScriptedDialogs::setProgramExists(const QString& path, bool exists) {
    if (exists) {
        existingPrograms_.insert(path);
    } else {
        existingPrograms_.remove(path);
    }
}

}  // namespace platform
