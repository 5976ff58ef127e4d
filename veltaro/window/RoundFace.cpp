/*
 * Creates the controls of the round on the main window: three clocks, the big display, the status
 * and notice lines, and the round's buttons. The constructor places everything in twips and
 * restores each clock from its saved properties. The window and the round code then work on these
 * controls through references, and showClassicSettings() switches the part that belongs only to
 * the classic round.
 */
#include "veltaro/window/RoundFace.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

#include "veltaro/texts/OperatorTexts.h"
#include "veltaro/widgets/DesignControls.h"
#include "veltaro/widgets/DesignUnits.h"
#include "veltaro/widgets/InLanguage.h"
#include "veltaro/widgets/NotifyingLabel.h"
#include "veltaro/window/ClockClient.h"
#include "veltaro/window/VeltaroServices.h"

namespace veltaro {

namespace {

// The saved property set of a clock, stored as text with the window.
platform::component::PropertyBag savedClockProperties(const QString& clockName) {
    // The leading colon makes this a path in Qt's resources: Clock2 gives
    // :/veltaro/Clock2.properties. If it cannot be opened, the clock gets an empty property set.
    QFile file(QStringLiteral(":/veltaro/%1.properties").arg(clockName));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    return platform::component::PropertyBag::fromText(QString::fromUtf8(file.readAll()));
}

}  // namespace

RoundFace::RoundFace(QWidget& window, const VeltaroServices& services) {
    QWidget* parent = &window;
    // The label is created empty because inLanguage() receives its text separately, marked by
    // QT_TR_NOOP for translation.
    preparationHeading_ = inLanguage(designLabel(parent, "preparationHeading", {},
                                                 twipsRect(2520, 1080, 1695, 255), designFont(10)),
                                     tr, QT_TR_NOOP("PREPARAZIONE"));
    workingTimeHeading_ = inLanguage(designLabel(parent, "workingTimeHeading", {},
                                                 twipsRect(6720, 1080, 1935, 255), designFont(10)),
                                     tr, QT_TR_NOOP("TEMPO OPERATIVO"));

    struct ClockPlace {
        // A reference to the member, so the loop below fills the three clock members directly.
        std::unique_ptr<ClockClient>& clock;
        const char* name;
        const char* savedAs;  // the saved property set
        int left;
        int top;
    };
    for (const ClockPlace& place :
         {ClockPlace{preparationClock_, "preparationClock", "Clock2", 2400, 1440},
          ClockPlace{workingTimeClock_, "workingTimeClock", "Clock3", 6840, 1440},
          ClockPlace{roundClock_, "roundClock", "Clock1", 4440, 240}}) {
        // A missing size falls back to 2963 by 556 hundredths of a millimetre, about 112 by 21
        // pixels at 96 dpi.
        const platform::component::PropertyBag saved = savedClockProperties(place.savedAs);
        place.clock = std::make_unique<ClockClient>(services.componentHost, services.runtime,
                                                    services.dialogs, parent, saved);
        QWidget* widget = place.clock->widget();
        widget->setObjectName(place.name);
        widget->move(twipsToPixels(place.left), twipsToPixels(place.top));
        // The host keeps the size it saved with the window.
        widget->resize(himetricToPixels(saved.read("_ExtentX", 2963).toInt()),
                       himetricToPixels(saved.read("_ExtentY", 556).toInt()));
    }
    // Kept as a working clock only: the operator reads the time on the big display.
    roundClock_->widget()->hide();

    // A label that reports its changes, because the main window listens to its textChanged signal.
    bigDisplay_ = placed(new NotifyingLabel("00.00.00", parent), "bigDisplay",
                         twipsRect(2040, 2280, 6855, 1455));
    bigDisplay_->setFont(designFont(72, /*bold=*/false, /*italic=*/true));
    bigDisplay_->setAlignment(Qt::AlignCenter);
    // Ends at 3720 + 615 = 4335 twips, exactly where the notice line begins.
    statusLine_ = designLabel(parent, "statusLine", texts::translated(texts::kReadyAfterOption),
                              twipsRect(2040, 3720, 6615, 615), designFont(22));
    statusLine_->setAlignment(Qt::AlignCenter);
    // Notices that must be read whole and must not take the round's status from the
    // status line: one a line, each wrapped when it needs it, room for four lines.
    noticeLine_ = designLabel(parent, "noticeLine", QString(), twipsRect(2040, 4335, 6615, 1080),
                              designFont(10, /*bold=*/true));
    noticeLine_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    noticeLine_->setWordWrap(true);

    const QFont roundButtonFont = designFont(24, /*bold=*/true);
    // START, STOP and RESET lie on top of each other in this rectangle, so STOP and RESET begin
    // hidden and leave START in view.
    const QRect roundButtonPlace = twipsRect(3960, 7320, 2895, 615);
    startButton_ = colouredButton(parent, "startButton", "START", roundButtonPlace,
                                  QColor(0, 192, 0), roundButtonFont);
    stopButton_ = colouredButton(parent, "stopButton", "STOP", roundButtonPlace,
                                 QColor(255, 0, 0), roundButtonFont);
    stopButton_->hide();
    resetButton_ = colouredButton(parent, "resetButton", "RESET", roundButtonPlace,
                                  QColor(255, 255, 0), roundButtonFont);
    resetButton_->hide();
    landingButton_ = inLanguage(
        colouredButton(parent, "landingButton", {}, twipsRect(9240, 7320, 1455, 495),
                       QColor(255, 255, 0), designFont(kDefaultPoints, /*bold=*/true)),
        tr, QT_TR_NOOP("ATTERRAGGIO"));
    landingButton_->hide();
}

RoundFace::~RoundFace() = default;

// The round clock is left out, so it stays hidden either way. The big display and the status line
// are left alone too, because the F3K round uses them as well.
void RoundFace::showClassicSettings(bool shown) {
    for (QWidget* part :
         {preparationClock_->widget(), workingTimeClock_->widget(),
          static_cast<QWidget*>(preparationHeading_), static_cast<QWidget*>(workingTimeHeading_)}) {
        part->setVisible(shown);
    }
}

}  // namespace veltaro
