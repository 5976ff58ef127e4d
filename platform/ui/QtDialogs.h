#pragma once

#include "platform/ui/Dialogs.h"

namespace platform {

// The desktop's dialogs on Qt Widgets.
//
// The configuration store is an INI file read with QSettings (never written here).
// A key path's backslashes are its groups, keys and names are matched without
// regard to case, and a value that holds commas must be quoted:
//   [SOFTWARE\Microsoft\Shared Tools\MSINFO]
//   PATH=/usr/bin/hardinfo
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QString configStorePath = defaultConfigStorePath());
    // $XDG_CONFIG_HOME/veltaro/registry.ini (~/.config/veltaro/registry.ini).
    static QString defaultConfigStorePath();

    // An application-modal QMessageBox, shown and deleted when closed.
    void openMessageBox(QWidget* parent, const QString& text, const QString& title,
                        MessageButtons buttons, MessageIcon icon, Answered answered) override;
    // An application-modal QFileDialog (Qt's own, the same on every desktop), shown and
    // deleted when closed.
    void chooseFile(QWidget* parent, const FileRequest& request, FileChosen chosen) override;
    void keepOnTop(QWidget* window, bool onTop) override;
    std::optional<QString> readConfigValue(const QString& key, const QString& name) override;
    Status startProgram(const QString& path, const QStringList& arguments) override;

private:
    QString configStorePath_;
};

}  // namespace platform
