/*
 * Shows the program's title, version and warning, and starts a system information tool on request.
 * The constructor lays everything out in twips and leaves the translated texts to a language
 * follower, which fills them at once and again at each change. Closing by OK, Escape or the title
 * bar goes through onOkClicked(), which hides the box, schedules its deletion and emits okPressed.
 * The box deletes itself, so it must be created with new and not used once control is back in the
 * event loop.
 */
#include "veltaro/window/AboutBox.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>

#include "platform/ui/Dialogs.h"
#include "veltaro/widgets/DesignUnits.h"
#include "veltaro/window/ProgramInfo.h"
#include "veltaro/texts/OperatorTexts.h"
#include "veltaro/widgets/InLanguage.h"

namespace veltaro {

namespace {

// The label starts empty; the constructor fills in the text later.
QLabel* boldLabel(QWidget* parent, const char* name, QRect geometry, double points) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(designFont(points, /*bold=*/true));
    return label;
}

// Here top is in pixels, unlike the twips used elsewhere, so that two lines can be set exactly one
// pixel apart. The line leaves 105 twips, 7 pixels, free on each side.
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

AboutBox::AboutBox(platform::Dialogs& dialogs, QWidget* mainWindow, const QString& details)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      dialogs_(dialogs) {
    setObjectName("aboutBox");
    setFixedSize(twipsSize(5835, 3705));
    setFont(designFont(8));

    auto* icon = new QLabel(this);
    icon->setObjectName("iconLabel");
    icon->setGeometry(twipsRect(240, 120, 510, 510));
    icon->setPixmap(programIcon().pixmap(icon->size()));

    QLabel* title = boldLabel(this, "titleLabel", twipsRect(1050, 240, 3885, 480), 14);
    QLabel* version = boldLabel(this, "versionLabel", twipsRect(1050, 780, 4725, 225), 8);
    QLabel* description =
        boldLabel(this, "descriptionLabel", twipsRect(1050, 1125, 3885, 1170), 10);
    // The labels are captured as plain pointers; they are children of the box, as the follower is,
    // and nothing here deletes them earlier.
    followLanguage(*this, [this, version, description] {
        setWindowTitle(texts::aboutTitle(programTitle()));
        version->setText(texts::aboutVersion(programVersion(), releaseDate()));
        description->setText(texts::translated(texts::kAboutWarning));
    });
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Row 163 is grey and row 164 white, which together look like an engraved groove.
    const int lineTop = twipsToPixels(2450);
    separatorLine(this, lineTop, QColor(128, 128, 128));
    separatorLine(this, lineTop + 1, Qt::white);

    auto* detailsLabel = new QLabel(details, this);
    detailsLabel->setObjectName("detailsLabel");
    detailsLabel->setGeometry(twipsRect(240, 2625, 3885, 795));
    detailsLabel->setFont(designFont(7));
    detailsLabel->setWordWrap(true);
    detailsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    okButton_ = new QPushButton("OK", this);
    okButton_->setObjectName("okButton");
    okButton_->setGeometry(twipsRect(4245, 2625, 1260, 345));
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, [this] { onOkClicked(); });

    auto* systemInfo = new QPushButton("&System Info...", this);
    systemInfo->setObjectName("systemInfoButton");
    systemInfo->setGeometry(twipsRect(4260, 3075, 1245, 345));
    connect(systemInfo, &QPushButton::clicked, this, [this] { onSystemInfoClicked(); });

    title->setText(programTitle());
    setWindowIcon(programIcon());
}

// QDialog calls this for Escape and when a visible box is closed from its title bar; clicking OK
// in code gives them all one way out.
void AboutBox::reject() {
    okButton_->click();
}

void AboutBox::onOkClicked() {
    // The box lives on until the event loop deletes it, so a further click or close could arrive;
    // okPressed must be emitted once.
    if (unloading_) {
        return;
    }
    unloading_ = true;
    hide();
    // Deleting at once would destroy the OK button while its clicked signal is still being
    // delivered.
    deleteLater();
    emit okPressed();
}

// The order is the order of preference: findSystemInfoTool() takes the first one installed.
const QStringList& AboutBox::systemInfoPrograms() {
    static const QStringList programs = {"hardinfo", "kinfocenter", "gnome-system-monitor",
                                         "xfce4-taskmanager"};
    return programs;
}

void AboutBox::onSystemInfoClicked() {
    const std::optional<QString> path = findSystemInfoTool();
    // A tool that is found but does not start ends in the same message as none found.
    if (path && dialogs_.startProgram(*path, {}).ok()) {
        return;
    }
    dialogs_.openMessageBox(this, texts::translated(texts::kSystemInfoUnavailable), programTitle(), platform::MessageButtons::Ok,
                            platform::MessageIcon::None);
}

// Tries three sources in turn: a configured full path, a configured folder joined with the tool's
// file name, then the known programs on the executable search path. The first is returned as
// configured, while the second counts if the file exists; otherwise the search goes on.
std::optional<QString> AboutBox::findSystemInfoTool() {
    if (std::optional<QString> path =
            readConfigValue("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH")) {
        return path;
    }
    if (const std::optional<QString> location =
            readConfigValue("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO")) {
        const QString tool = QDir(*location).filePath("MSINFO32.EXE");
        if (QFileInfo::exists(tool)) {
            return tool;
        }
    }
    for (const QString& program : systemInfoPrograms()) {
        const QString path = QStandardPaths::findExecutable(program);
        // findExecutable() returns an empty string for a program that is not installed.
        if (!path.isEmpty()) {
            return path;
        }
    }
    return std::nullopt;
}

std::optional<QString> AboutBox::readConfigValue(const QString& key, const QString& valueName) {
    std::optional<QString> value = dialogs_.readConfigValue(key, valueName);
    // A text stored with its terminating zero reads back without it.
    if (value && value->endsWith(QChar(u'\0'))) {
        // Takes off a single terminator: three letters and a zero, length 4, become length 3. A
        // missing value stays nullopt, distinct from an empty text.
        value->chop(1);
    }
    return value;
}

}  // namespace veltaro
