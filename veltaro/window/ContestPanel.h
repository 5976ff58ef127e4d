#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "platform/Status.h"
#include "platform/time/Runtime.h"
#include "veltaro/window/ContestFiles.h"
#include "veltaro/window/ContestTable.h"
#include "veltaro/widgets/InLanguage.h"
#include "veltaro/day/DayCommands.h"
#include "veltaro/day/DaySchedule.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;

namespace platform {
class Dialogs;
}

namespace veltaro {

namespace callup {
class NameVoices;
}
namespace contest {
class Contest;
class ContestStore;
}  // namespace contest

class PanelPlace;

// The contest panel, opened and closed by GARA in the set-up panel's place: the contest
// store the day runs on (a new one, one opened, or one made from a CSV file), its CSV
// export, the table of its pilots and draw in a window of its own, and the settings the
// day starts with. A contest loaded has its call-ups rendered at once, in the background.
// The day's own buttons are in the panel too; ContestRun runs them.
class ContestPanel {
    Q_DECLARE_TR_FUNCTIONS(veltaro::ContestPanel)

public:
    // The day's buttons and line, which the day shows itself on (ContestRun).
    struct DayControls {
        QLabel& dayLine;
        QPushButton& startButton;
        QPushButton& pauseButton;
        QPushButton& interruptButton;
        QPushButton& reflyButton;
        QPushButton& skipButton;
        QPushButton& backButton;
    };
    // Called after each store the panel loads.
    using Loaded = std::function<void()>;

    // The button and the panel in `window`; the answers to the operator go to boxes over it.
    ContestPanel(QWidget& window, PanelPlace& place, platform::Dialogs& dialogs,
                 callup::NameVoices& voices, ContestFiles files, platform::Runtime& runtime);
    ~ContestPanel();

    // What the day's buttons do, and CONSOLE.
    void setDayCommands(day::DayCommands commands, std::function<void()> openConsole);
    // Called, once set, whenever a setting of the next day changes; the gap, in seconds,
    // has its own. Each is set once.
    void setOnDaySettingsChanged(std::function<void()> onChanged);
    void setOnGapChanged(std::function<void(int gapSeconds)> onChanged);
    const DayControls& dayControls() const { return c_.day; }

    void setOnLoaded(Loaded onLoaded);

    // Opens the store at path as the contest of the day and remembers it.
    platform::Status load(const QString& path);
    // The store loaded, or null.
    const std::shared_ptr<contest::ContestStore>& store() const { return store_; }

    // The store's draw was changed during the day: shown again, its new call-ups rendered.
    void drawChanged();

    // While a day runs its contest stays as it is: new, open and import are disabled and
    // edits refused.
    void lockContest(bool locked);

    // The settings of the panel with the preparation and audio lead of the F3K panel.
    day::DaySettings daySettings(int preparationSeconds, int audioLeadMs) const;
    // Sets the panel's choices to a day's settings (a resumed day's).
    void showDaySettings(const day::DaySettings& settings);
    const ContestFiles& files() const { return files_; }

private:
    struct Controls {
        QPushButton& button;
        QWidget& frame;
        QLabel& contestLine;  // the contest's name and file, or that none is open
        QPushButton& newButton;
        QPushButton& openButton;
        QPushButton& importButton;
        QPushButton& exportButton;
        QPushButton& tableButton;
        QPushButton& takeBackButton;  // the draw an import replaced, back in its place
        QLabel& voicesLine;
        QSpinBox& gapChoice;  // minutes
        QCheckBox& overlapBox;
        QComboBox& languageChoice;    // in the order of fai::Language
        QComboBox& shorteningChoice;  // in the order of day::CallUpShortening
        QPushButton& consoleButton;
        DayControls day;
    };
    static Controls createControls(QWidget& window);

    void newContest();
    void openContest();
    void importCsv();
    void exportCsv();
    void showTable();
    // The draw the last import replaced, back in place of the one it brought (kept in turn).
    void takeBackDraw();

    void adopt(std::shared_ptr<contest::ContestStore> store, const QString& path);
    // The imported contest in place of the open one's, which is kept to be taken back.
    void replaceDraw(const contest::Contest& imported);
    void applyEdit(const ContestTable::Edit& edit);
    // Refuses in a box, with the reason; nothing changes.
    void refuse(const QString& what, const QString& reason);
    void showContest();
    void renderVoices();

    Controls c_;
    day::DayCommands commands_;
    std::function<void()> openConsole_;
    platform::Dialogs& dialogs_;
    QWidget& window_;
    callup::NameVoices& voices_;
    ContestFiles files_;
    platform::Runtime& runtime_;
    Loaded onLoaded_;
    std::shared_ptr<contest::ContestStore> store_;
    QString storePath_;
    bool locked_ = false;
    int renderFailures_ = 0;
    QPointer<ContestTable> table_;
    LanguageFollowing contestLineInLanguage_;  // the contest line shown again
};

}  // namespace veltaro
