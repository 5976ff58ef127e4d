/*
 * Lets the operator compose one change to the draw and write it to the contest store. The kind
 * chosen decides which fields are enabled and which day function changeOf calls; that yields
 * either a changed contest or a refusal, and nothing is stored until apply hands the result to
 * editDraw. An import can be previewed first through the same importOf that apply ends up using.
 * The store is asked for again through the hooks at each use, so the panel holds no contest of its
 * own, and the trail is read back from the store after a change.
 */
#include "veltaro/console/DrawChangePanel.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <array>
#include <initializer_list>
#include <random>

#include "veltaro/contest/ContestCsv.h"
#include "veltaro/contest/ContestStore.h"
#include "veltaro/console/ResultsPanel.h"
#include "veltaro/day/ContestImport.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro::console {

using Kind = DrawChangePanel::Kind;

namespace {

// The kinds in the order of DrawChangePanel::Kind, which the list keeps.
constexpr std::array<const char*, 8> kKindTexts{
    texts::kChangeKindLateEntry, texts::kChangeKindWithdrawal, texts::kChangeKindReflight,
    texts::kChangeKindRedraw,    texts::kChangeKindPronunciation, texts::kChangeKindImport,
    texts::kChangeKindDeclined,  texts::kChangeKindFlyOff};

// The captions of the form's rows, top to bottom.
constexpr std::array<const char*, 11> kCaptions{
    QT_TRANSLATE_NOOP("veltaro::console::DrawChangePanel", "Modifica"),
    QT_TRANSLATE_NOOP("veltaro::console::DrawChangePanel", "Pilota"),
    QT_TRANSLATE_NOOP("veltaro::console::DrawChangePanel", "Nome o pronuncia"),
    QT_TRANSLATE_NOOP("veltaro::console::DrawChangePanel", "Round"),
    QT_TRANSLATE_NOOP("veltaro::console::DrawChangePanel", "Gruppo"),
    QT_TRANSLATE_NOOP("veltaro::console::DrawChangePanel", "Piloti del volo ripetuto"),
    QT_TRANSLATE_NOOP("veltaro::console::DrawChangePanel", "Gruppo più grande"),
    QT_TRANSLATE_NOOP("veltaro::console::DrawChangePanel", "Motivo"),
    QT_TRANSLATE_NOOP("veltaro::console::DrawChangePanel", "File da importare"),
    QT_TRANSLATE_NOOP("veltaro::console::DrawChangePanel", "Finalisti"),
    QT_TRANSLATE_NOOP("veltaro::console::DrawChangePanel", "Prove del fly-off")};

// What a field lists, as the director types it: "4, 7", "A10 B10".
QStringList typedList(const QLineEdit& field) {
    // Runs of commas, semicolons and blanks count as one separator and empty parts are dropped:
    // "4, 7" gives "4" and "7", and an empty field gives an empty list.
    return field.text().split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts);
}

}  // namespace

// The widgets are made without a parent; adding them to the form layout installed on this panel
// makes them its children, so they are deleted with it.
DrawChangePanel::DrawChangePanel(Hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Tool),
      hooks_(std::move(hooks)),
      kind_(new QComboBox),
      pilot_(new QSpinBox),
      name_(new QLineEdit),
      round_(new QSpinBox),
      group_(new QLineEdit),
      reflyers_(new QLineEdit),
      largest_(new QSpinBox),
      reason_(new QLineEdit),
      file_(new QLineEdit),
      finalists_(new QSpinBox),
      flyOffTasks_(new QLineEdit),
      preview_(new QPlainTextEdit),
      previewButton_(new QPushButton),
      applyButton_(new QPushButton),
      outcome_(new QLabel),
      trail_(new QPlainTextEdit) {
    // The items are added empty, one for each kind, because retranslate only sets the text of
    // items that exist.
    for (std::size_t i = 0; i < kKindTexts.size(); ++i) {
        kind_->addItem(QString());
    }
    pilot_->setRange(1, contest::Contest::kMostPilotNumber);
    name_->setMaxLength(contest::Contest::kMostTextLength);
    round_->setRange(1, contest::Contest::kMostRounds);
    group_->setMaxLength(contest::Contest::kMostTextLength);
    reflyers_->setPlaceholderText(QStringLiteral("4, 7"));
    largest_->setRange(1, 30);
    // A starting value that holds until showFields finds a store and puts the contest's own
    // largest group here.
    largest_->setValue(10);
    finalists_->setRange(2, contest::Contest::kMostPilots);
    finalists_->setValue(10);
    flyOffTasks_->setPlaceholderText(QStringLiteral("M15, A10, B10"));
    reason_->setMaxLength(200);
    preview_->setReadOnly(true);
    outcome_->setWordWrap(true);
    // The outcome can carry text from typed fields or an imported file; left to detect the format
    // itself, the label could take such text for markup.
    outcome_->setTextFormat(Qt::PlainText);
    trail_->setReadOnly(true);
    // Read, never typed in: the keyboard goes round the fields and APPLICA only.
    trail_->setFocusPolicy(Qt::NoFocus);
    trail_->setObjectName(QStringLiteral("drawTrail"));

    auto* form = new QFormLayout(this);
    // Each call adds one label to captions_, so the order of the calls is the order in which
    // retranslate hands out the captions.
    const auto captioned = [this, form](QWidget* field) {
        captions_.append(new QLabel);
        form->addRow(captions_.last(), field);
    };
    // This order must match kCaptions entry by entry: a field added or moved here needs the same
    // change there, or the captions slide onto the wrong rows.
    for (QWidget* field : std::initializer_list<QWidget*>{kind_, pilot_, name_, round_, group_, reflyers_, largest_,
                                                          reason_, file_, finalists_, flyOffTasks_}) {
        captioned(field);
    }
    form->addRow(previewButton_);
    form->addRow(preview_);
    form->addRow(applyButton_);
    form->addRow(outcome_);
    // Captioned after all the others, so that its label is captions_.last(), which retranslate
    // treats apart from kCaptions.
    captioned(trail_);
    // Has to wait until every label is made, since it indexes captions_ up to the size of
    // kCaptions.
    retranslate();

    // Connected after the items were added: the first item put into an empty combo box moves its
    // index from -1 to 0, which would have run showFields on a half-built form. The explicit call
    // below does that first run instead.
    QObject::connect(kind_, &QComboBox::currentIndexChanged, this, [this] { showFields(); });
    QObject::connect(previewButton_, &QPushButton::clicked, this, [this] { preview(); });
    QObject::connect(applyButton_, &QPushButton::clicked, this, [this] { apply(); });
    showFields();
}

// Sets every text that depends on the language, at construction and again on each language change.
// It changes item texts in place, so the chosen kind and what was typed are kept.
void DrawChangePanel::retranslate() {
    setWindowTitle(texts::translated(texts::kChangePanelTitle));
    for (std::size_t i = 0; i < kKindTexts.size(); ++i) {
        kind_->setItemText(int(i), texts::translated(kKindTexts[i]));
    }
    for (std::size_t i = 0; i < kCaptions.size(); ++i) {
        captions_[qsizetype(i)]->setText(tr(kCaptions[i]));
    }
    captions_.last()->setText(texts::translated(texts::kDrawTrailTitle));
    previewButton_->setText(tr("ANTEPRIMA"));
    applyButton_->setText(tr("APPLICA"));
}

// Qt sends LanguageChange to widgets when a translator is installed or removed.
void DrawChangePanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// Relies on the list being in the order of Kind. The fields follow through currentIndexChanged,
// which is emitted only when the index really changes.
void DrawChangePanel::choose(Kind kind) {
    kind_->setCurrentIndex(static_cast<int>(kind));
}

QString DrawChangePanel::outcome() const {
    return outcome_->text();
}

QString DrawChangePanel::previewText() const {
    return preview_->toPlainText();
}

// Enables just what changeOf reads for the chosen kind; the reason stays open for all of them, as
// apply stores it with any change. A disabled field keeps its value, which is there again when its
// kind comes back.
void DrawChangePanel::showFields() {
    const auto kind = Kind(kind_->currentIndex());
    name_->setEnabled(kind == Kind::LateEntry || kind == Kind::Pronunciation);
    // Leaves the pilot open for a late entry, a withdrawal, a pronunciation and a declined top-up.
    pilot_->setEnabled(kind != Kind::Reflight && kind != Kind::Redraw && kind != Kind::Import && kind != Kind::FlyOff);
    round_->setEnabled(kind == Kind::Reflight || kind == Kind::Redraw || kind == Kind::Declined);
    group_->setEnabled(kind == Kind::Reflight || kind == Kind::Declined);
    reflyers_->setEnabled(kind == Kind::Reflight);
    largest_->setEnabled(kind == Kind::LateEntry || kind == Kind::Withdrawal || kind == Kind::Redraw ||
                         kind == Kind::Import);
    file_->setEnabled(kind == Kind::Import);
    finalists_->setEnabled(kind == Kind::FlyOff);
    flyOffTasks_->setEnabled(kind == Kind::FlyOff);
    previewButton_->setEnabled(kind == Kind::Import);
    preview_->setEnabled(kind == Kind::Import);
    // Runs at each change of kind, so a largest group typed by hand is replaced by the contest's
    // own; it has to be set after the kind is chosen.
    if (const auto store = hooks_.store ? hooks_.store() : nullptr) {
        largest_->setValue(day::largestGroupOf(store->contest()));
    }
    showTrail();
}

// The store may have changed while the panel was hidden, so the trail is read again on showing.
void DrawChangePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    showTrail();
}

QString DrawChangePanel::trailText() const {
    return trail_->toPlainText();
}

// Puts the record of the original draw first, then one line for each edit with its local time.
// When the edits can't be read, the reason takes their place under the draw's line; with no store
// the trail is emptied.
void DrawChangePanel::showTrail() {
    const std::shared_ptr<contest::ContestStore> store = hooks_.store ? hooks_.store() : nullptr;
    if (!store) {
        trail_->clear();
        return;
    }
    const contest::DrawRecord& record = store->contest().drawRecord();
    QStringList lines{texts::drawRecordLine(record.seed, record.method)};
    if (const auto edits = store->drawEdits()) {
        for (const contest::ContestStore::DrawEdit& edit : *edits) {
            // Each change that draws says its seed in its words.
            lines.append(QDateTime::fromMSecsSinceEpoch(edit.atMs).toString(QStringLiteral("HH:mm ")) + edit.what);
        }
    } else {
        lines.append(edits.reason());
    }
    trail_->setPlainText(lines.join(u'\n'));
}

// Works out the change without writing it: the contest passed in is const and the result travels
// in the DrawChange. Kinds that draw by chance take a new seed at each call, so calling twice may
// give two different draws. A new Kind needs its case here, its text in kKindTexts and its fields
// in showFields.
day::DrawChange DrawChangePanel::changeOf(const contest::Contest& contest, int firstOpen) const {
    switch (Kind(kind_->currentIndex())) {
        case Kind::LateEntry:
            return day::addLatePilot(contest, {pilot_->value(), name_->text().trimmed()}, firstOpen, largest_->value());
        case Kind::Withdrawal:
            return day::withdrawPilot(contest, pilot_->value(), firstOpen, largest_->value());
        case Kind::Reflight: {
            QList<int> pilots;
            for (const QString& field : typedList(*reflyers_)) {
                // Text that is not a number becomes 0, and is passed on as such.
                pilots.append(field.toInt());
            }
            return day::placeReflight(contest, round_->value(), group_->text().trimmed(), pilots, firstOpen,
                                      std::random_device{}());
        }
        case Kind::Redraw:
            return day::redrawFrom(contest, round_->value(), firstOpen, largest_->value(), std::random_device{}());
        case Kind::Pronunciation:
            return day::fixPronunciation(contest, pilot_->value(), name_->text());
        case Kind::Declined: {
            // Who declined this group's top-up before is never drawn for it again.
            const QString group = group_->text().trimmed();
            QList<int> declined;
            const auto store = hooks_.store ? hooks_.store() : nullptr;
            if (const auto edits = store ? store->drawEdits() : QList<contest::ContestStore::DrawEdit>()) {
                for (const contest::ContestStore::DrawEdit& edit : *edits) {
                    // Matches the group by its exact name, after trimming what was typed. If
                    // pilots 7 and 12 were recorded as declining in two earlier edits of this
                    // round and group, both are gathered here, and the one declining now is passed
                    // separately.
                    if (edit.drawn.round == round_->value() && edit.drawn.group == group) {
                        declined += edit.drawn.declined;
                    }
                }
            }
            return day::declineTopUp(contest, round_->value(), group, pilot_->value(), declined, firstOpen,
                                     std::random_device{}());
        }
        case Kind::FlyOff: {
            const auto store = hooks_.store ? hooks_.store() : nullptr;
            QString problem;
            const std::optional<RankedContest> ranked = store ? rankedOf(*store, &problem) : std::nullopt;
            if (!ranked) {
                day::DrawChange unranked;
                // The reason the ranking could not be made becomes the refusal that apply shows.
                unranked.refused = problem;
                return unranked;
            }
            return day::addFlyOff(contest, ranked->results, finalists_->value(), typedList(*flyOffTasks_), firstOpen);
        }
        case Kind::Import: {
            // Carries the import over into the form shared by all kinds; its lines serve the
            // preview alone and are left behind.
            const day::ImportPreview imported = importOf(contest, firstOpen);
            day::DrawChange change;
            change.contest = imported.contest;
            change.refused = imported.refused;
            change.warnings = imported.warnings;
            change.what = imported.what;
            return change;
        }
    }
    return {};
}

// Opens the file anew at each call, so applying reads it as it is at that moment, including edits
// saved since the preview. A file that can't be opened comes back as a refusal with its name and
// the system's error.
day::ImportPreview DrawChangePanel::importOf(const contest::Contest& contest, int firstOpen) const {
    QFile file(file_->text().trimmed());
    if (!file.open(QIODevice::ReadOnly)) {
        day::ImportPreview unread;
        unread.refused = texts::csvCannotRead(file.fileName(), file.errorString());
        return unread;
    }
    // One byte past the bound, so that a larger file is refused whole rather than cut.
    return day::previewImport(contest, file.read(contest::kMostCsvBytes + 1), firstOpen, largest_->value());
}

void DrawChangePanel::preview() {
    const std::shared_ptr<contest::ContestStore> store = hooks_.store ? hooks_.store() : nullptr;
    if (!store) {
        preview_->setPlainText(texts::changeRefused(texts::translated(texts::kChangeNoContest)));
        return;
    }
    // Without a firstOpenSlot hook, slot 0 is taken as the first open one.
    const day::ImportPreview shown = importOf(store->contest(), hooks_.firstOpenSlot ? hooks_.firstOpenSlot() : 0);
    preview_->setPlainText(shown.ok() ? (shown.lines + shown.warnings).join(u'\n') : texts::changeRefused(shown.refused));
}

// Computes the change, stores it, tells the rest of the program and then reports, in that order. A
// refusal at either of the first two steps ends it there, with its reason in the outcome line and
// drawChanged not called.
void DrawChangePanel::apply() {
    const std::shared_ptr<contest::ContestStore> store = hooks_.store ? hooks_.store() : nullptr;
    if (!store) {
        outcome_->setText(texts::changeRefused(texts::translated(texts::kChangeNoContest)));
        return;
    }
    const day::DrawChange change = changeOf(store->contest(), hooks_.firstOpenSlot ? hooks_.firstOpenSlot() : 0);
    if (!change.ok()) {
        outcome_->setText(texts::changeRefused(change.refused));
        return;
    }
    // change.contest is dereferenced only after ok() has passed. Unlike the other hooks, nowMs is
    // called without a test, so whoever builds the panel must supply it.
    const auto edit = store->editDraw(
        *change.contest, {0, hooks_.nowMs(), QStringLiteral("console"), change.what, reason_->text().trimmed(),
                          change.warnings, 0, change.drawn});
    if (!edit) {
        outcome_->setText(texts::changeRefused(edit.reason()));
        return;
    }
    // Called only once the store has accepted the edit, so a listener that reads the store again
    // finds the new draw.
    if (hooks_.drawChanged) {
        hooks_.drawChanged();
    }
    // The warnings go below the confirmation, one to a line: they accompany a change that has been
    // made and do not stop it.
    outcome_->setText((QStringList{texts::changeDone(change.what)} + change.warnings).join(u'\n'));
    showTrail();
}

}  // namespace veltaro::console
