#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QPushButton;

namespace platform {
class Dialogs;
}

namespace veltaro {

// The about box shown at start-up in front of the hidden main window: the
// program's title, icon and version, the warning about the screen saver and power
// saving, a button that starts the desktop's system information tool, and in small
// print the details of this run (the scheduling the rounds' threads obtained).
//
// OK, Enter and Escape unload the box and announce it with okPressed(). Its own
// close button does the same, so that closing it never leaves the operator with
// no window at all.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    AboutBox(platform::Dialogs& dialogs, QWidget* mainWindow, const QString& details = {});

    // Programs that show this machine's hardware and system, tried in this order
    // when the configuration store names no system information tool.
    static const QStringList& systemInfoPrograms();

signals:
    void okPressed();

public slots:
    // Escape and the close button press OK, since OK is also the cancel button.
    void reject() override;

private:
    void onOkClicked();
    void onSystemInfoClicked();
    std::optional<QString> findSystemInfoTool();
    // Reads one value of the configuration store, which holds the local machine's
    // keys; none when there is no such value.
    std::optional<QString> readConfigValue(const QString& key, const QString& valueName);

    platform::Dialogs& dialogs_;
    QPushButton* okButton_;
    bool unloading_ = false;
};

}  // namespace veltaro
