#include "platform/ui/QtDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

namespace platform {

namespace {

QMessageBox::Icon toQt(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Critical:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageButtons::Ok:
            break;
    }
    return QMessageBox::Ok;
}

// What closing the box without a button means: its escape choice.
MessageAnswer closedAnswer(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return MessageAnswer::Ok;
        case MessageButtons::YesNo:
            return MessageAnswer::No;
        case MessageButtons::OkCancel:
        case MessageButtons::YesNoCancel:
            break;
    }
    return MessageAnswer::Cancel;
}

// The box finishes with the standard button pressed, or with its escape choice.
MessageAnswer toAnswer(int result, MessageButtons buttons) {
    switch (result) {
        case QMessageBox::Ok:
            return MessageAnswer::Ok;
        case QMessageBox::Cancel:
            return MessageAnswer::Cancel;
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        default:
            return closedAnswer(buttons);
    }
}

}  // namespace

QtDialogs::QtDialogs(QString configStorePath) : configStorePath_(std::move(configStorePath)) {}

QString QtDialogs::defaultConfigStorePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/veltaro/registry.ini");
}

void QtDialogs::openMessageBox(QWidget* parent, const QString& text, const QString& title,
                               MessageButtons buttons, MessageIcon icon, Answered answered) {
    auto* box = new QMessageBox(toQt(icon), title, text, toQt(buttons), parent);
    // A box may quote a contest's file (a refused row); shown as written, never as markup.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    // The box is the connection's context: destroyed with its parent, it never answers.
    QObject::connect(box, &QMessageBox::finished, box,
                     [answered = std::move(answered), buttons](int result) {
                         if (answered) {
                             answered(toAnswer(result, buttons));
                         }
                     });
    box->show();
}

void QtDialogs::chooseFile(QWidget* parent, const FileRequest& request, FileChosen chosen) {
    auto* dialog = new QFileDialog(parent, request.title, request.folder, request.filter);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    // The desktop's own chooser may run a loop of its own; Qt's does not.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    const bool saving = request.choice == FileChoice::Save;
    dialog->setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setDefaultSuffix(request.suffix);
    QObject::connect(dialog, &QFileDialog::finished, dialog,
                     [dialog, chosen = std::move(chosen)](int result) {
                         if (!chosen) {
                             return;
                         }
                         const QStringList files = dialog->selectedFiles();
                         if (result == QDialog::Accepted && !files.isEmpty()) {
                             chosen(files.first());
                         } else {
                             chosen(std::nullopt);
                         }
                     });
    dialog->show();
}

// Changing the flag makes Qt hide the window and create a new native window, which
// the window manager may place anew: the window is shown again where it was.
void QtDialogs::keepOnTop(QWidget* window, bool onTop) {
    if (window == nullptr || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) {
        return;
    }
    const bool wasVisible = window->isVisible();
    const QPoint position = window->pos();
    const QSize size = window->size();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    window->resize(size);
    window->move(position);
    if (wasVisible) {
        window->show();
    }
}

std::optional<QString> QtDialogs::readConfigValue(const QString& key, const QString& name) {
    if (!QFileInfo(configStorePath_).isFile()) {
        return std::nullopt;
    }
    QSettings store(configStorePath_, QSettings::IniFormat);
    QString wanted = key + QLatin1Char('/') + name;
    wanted.replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (const QString& stored : store.allKeys()) {
        if (stored.compare(wanted, Qt::CaseInsensitive) == 0) {
            const QVariant value = store.value(stored);
            // An unquoted value with commas reads as a list; give it back whole.
            if (value.typeId() == QMetaType::QStringList) {
                return value.toStringList().join(QLatin1String(", "));
            }
            return value.toString();
        }
    }
    return std::nullopt;
}

Status QtDialogs::startProgram(const QString& path, const QStringList& arguments) {
    // A relative path would name a file in whatever folder the program was started from.
    if (!QDir::isAbsolutePath(path)) {
        return Status::failure(QStringLiteral("Not an absolute path: %1").arg(path));
    }
    const QFileInfo program(path);
    if (!program.exists()) {
        return Status::failure(QStringLiteral("No such program: %1").arg(path));
    }
    if (!program.isFile() || !program.isExecutable()) {
        return Status::failure(QStringLiteral("Not an executable file: %1").arg(path));
    }
    if (!QProcess::startDetached(program.absoluteFilePath(), arguments)) {
        return Status::failure(QStringLiteral("Cannot start %1").arg(path));
    }
    return Status::success();
}

}  // namespace platform
