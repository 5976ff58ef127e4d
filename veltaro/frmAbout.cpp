#include "veltaro/frmAbout.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>

#include "platform/ui/Dialogs.h"
#include "veltaro/DesignUnits.h"
#include "veltaro/ProgramInfo.h"

namespace veltaro {

namespace {

QLabel* boldLabel(QWidget* parent, const char* name, QRect geometry, double points) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(designFont(points, /*bold=*/true));
    return label;
}

QFrame* separatorLine(QWidget* parent, int top, const QColor& colour) {
    auto* line = new QFrame(parent);
    line->setGeometry(twipsToPixels(105), top, twipsToPixels(5835 - 2 * 105), 1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    return line;
}

}  // namespace

frmAbout::frmAbout(platform::Dialogs& dialogs, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      dialogs_(dialogs) {
    setObjectName("frmAbout");
    setFixedSize(twipsSize(5835, 3705));
    setFont(designFont(8));

    picIcon = new QLabel(this);
    picIcon->setObjectName("picIcon");
    picIcon->setGeometry(twipsRect(240, 120, 510, 510));
    picIcon->setPixmap(programIcon().pixmap(picIcon->size()));

    lblTitle = boldLabel(this, "lblTitle", twipsRect(1050, 240, 3885, 480), 14);
    lblVersion = boldLabel(this, "lblVersion", twipsRect(1050, 780, 4725, 225), 8);
    lblVersion->setText(QStringLiteral("Versione %1 del %2").arg(programVersion(), releaseDate()));
    lblDescription = boldLabel(this, "lblDescription", twipsRect(1050, 1125, 3885, 1170), 10);
    lblDescription->setText("ATTENZIONE DISABILITARE SCREEN SAVER, E RISPARMIO ENERGETICO.");
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    const int lineTop = twipsToPixels(2450);
    separatorLine(this, lineTop, QColor(128, 128, 128));
    separatorLine(this, lineTop + 1, Qt::white);

    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setGeometry(twipsRect(4245, 2625, 1260, 345));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });

    cmdSysInfo = new QPushButton("&System Info...", this);
    cmdSysInfo->setObjectName("cmdSysInfo");
    cmdSysInfo->setGeometry(twipsRect(4260, 3075, 1245, 345));
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { StartSysInfo(); });

    // Load
    setWindowTitle("Informazioni su " + programTitle());
    lblTitle->setText(programTitle());
    setWindowIcon(programIcon());
}

void frmAbout::reject() {
    cmdOK->click();
}

void frmAbout::cmdOKClick() {
    if (unloading_) {
        return;
    }
    unloading_ = true;
    hide();
    deleteLater();
    emit okPressed();
}

const QStringList& frmAbout::systemInfoPrograms() {
    static const QStringList programs = {"hardinfo", "kinfocenter", "gnome-system-monitor",
                                         "xfce4-taskmanager"};
    return programs;
}

void frmAbout::StartSysInfo() {
    const std::optional<QString> path = findSysInfo();
    if (path && dialogs_.startProgram(*path, {}).ok()) {
        return;
    }
    dialogs_.openMessageBox(this, "Le informazioni sul sistema non sono attualmente disponibili.",
                            programTitle(), platform::MessageButtons::Ok,
                            platform::MessageIcon::None);
}

std::optional<QString> frmAbout::findSysInfo() {
    QString value;
    if (GetKeyValue("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", value)) {
        return value;
    }
    if (GetKeyValue("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", value)) {
        const QString tool = QDir(value).filePath("MSINFO32.EXE");
        if (QFileInfo::exists(tool)) {
            return tool;
        }
    }
    for (const QString& program : systemInfoPrograms()) {
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty()) {
            return path;
        }
    }
    return std::nullopt;
}

bool frmAbout::GetKeyValue(const QString& KeyName, const QString& SubKeyRef, QString& KeyVal) {
    std::optional<QString> value = dialogs_.readConfigValue(KeyName, SubKeyRef);
    if (!value) {
        KeyVal.clear();
        return false;
    }
    // A text stored with its terminating zero reads back without it.
    if (value->endsWith(QChar(u'\0'))) {
        value->chop(1);
    }
    KeyVal = *value;
    return true;
}

}  // namespace veltaro
