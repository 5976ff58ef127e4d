/*
 * Lets a time of today be typed as the moment the day starts, and shows the moment that is set.
 * Enter and the two buttons all end in apply, which reads the field, asks the Set callback and
 * writes the answer line; showSet brings in the value from outside. The two meet in shown_, the
 * last moment given to showSet, which keeps repeated calls from touching the field.
 */
#include "veltaro/console/SetStartLine.h"

#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/time/Runtime.h"
#include "veltaro/console/ElidedLabel.h"
#include "veltaro/day/DaySchedule.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro::console {

SetStartLine::SetStartLine(platform::Runtime& runtime, Set set, QWidget* parent)
    : QWidget(parent),
      runtime_(runtime),
      set_(std::move(set)),
      caption_(new QLabel(this)),
      field_(new QLineEdit(this)),
      setButton_(new QPushButton(this)),
      cancelButton_(new QPushButton(this)),
      answer_(new ElidedLabel(this)) {
    setObjectName(QStringLiteral("setStart"));
    field_->setObjectName(QStringLiteral("setStartTime"));
    answer_->setObjectName(QStringLiteral("setStartAnswer"));
    // Only by a click or its key: the console opens with its keys the day's.
    field_->setFocusPolicy(Qt::ClickFocus);
    // Room for exactly "HH:mm:ss", the form showSet writes.
    field_->setMaxLength(8);
    field_->setPlaceholderText(QStringLiteral("09:00"));
    // As wide as a time with its seconds, whatever the console's width.
    field_->setMinimumWidth(field_->fontMetrics().horizontalAdvance(QStringLiteral("00:00:000")));
    // One line, always there, so that an answer never moves the console's other parts; a
    // reason too long for it ends with an ellipsis, whole in its tooltip.
    answer_->setTextFormat(Qt::PlainText);
    // Without focus of their own, the buttons leave it in the field when clicked; apply gives it
    // up once the change is accepted.
    for (QPushButton* button : {setButton_, cancelButton_}) {
        button->setFocusPolicy(Qt::NoFocus);
    }
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(caption_, 0, 0);
    grid->addWidget(field_, 0, 1);
    grid->addWidget(setButton_, 0, 2);
    grid->addWidget(cancelButton_, 0, 3);
    grid->addWidget(answer_, 1, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    // Only Enter takes an empty field as a cancellation. The set button always passes false, so
    // there an empty field goes to day::setStartOf like any other text.
    connect(field_, &QLineEdit::returnPressed, this, [this] { apply(field_->text().trimmed().isEmpty()); });
    connect(setButton_, &QPushButton::clicked, this, [this] { apply(false); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { apply(true); });
    retranslate();
}

// An unchanged moment returns at once, so this can be called again and again without rewriting the
// field. While the field has focus its text is left to the typist, but the moment is still
// remembered and the cancel button still follows it.
void SetStartLine::showSet(std::optional<qint64> atMs) {
    if (atMs == shown_) {
        return;
    }
    shown_ = atMs;
    if (!field_->hasFocus()) {
        field_->setText(atMs ? QDateTime::fromMSecsSinceEpoch(*atMs).time().toString(QStringLiteral("HH:mm:ss"))
                             : QString());
    }
    cancelButton_->setEnabled(atMs.has_value());
}

QString SetStartLine::answer() const {
    return answer_->fullText();
}

void SetStartLine::apply(bool cancel) {
    QString refused;
    std::optional<qint64> atMs;
    if (!cancel) {
        const platform::Result<qint64> at = day::setStartOf(field_->text(), runtime_.localNow());
        if (at) {
            atMs = *at;
        } else {
            refused = at.reason();
        }
    }
    // The refusal text doubles as the error flag: the callback is asked only when the time could
    // be read, and its own reason, if not empty, takes the same way to the answer line.
    if (refused.isEmpty() && set_) {
        refused = set_(atMs);
    }
    if (!refused.isEmpty()) {
        answer_->setFullText(texts::changeRefused(refused));
    } else {
        answer_->setFullText(atMs ? texts::daySetToStart(QDateTime::fromMSecsSinceEpoch(*atMs).time())
                                  : texts::translated(texts::kSetStartCancelled));
        // Done: the console's keys are the day's again.
        field_->clearFocus();
        // After a start is set, forgetting the old moment gets showSet past its equality check:
        // "09:00" typed over a shown "09:00:00" is the same moment, yet the field is still
        // rewritten in full. The focus must be gone by then, or showSet would leave the text
        // alone.
        shown_.reset();
        showSet(atMs);
    }
}

void SetStartLine::retranslate() {
    caption_->setText(QStringLiteral("%1 [%2]").arg(texts::translated(texts::kSetStartCaption),
                                                     QKeySequence(kFocusKey).toString()));
    setButton_->setText(texts::translated(texts::kSetStartSet));
    cancelButton_->setText(texts::translated(texts::kSetStartCancel));
}

void SetStartLine::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The caption and buttons take the new language at once; an answer already shown keeps its
    // words.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

}  // namespace veltaro::console
