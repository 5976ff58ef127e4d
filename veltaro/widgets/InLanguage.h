#pragma once

#include <QPointer>
#include <QString>
#include <functional>

class QObject;

namespace veltaro {

// The captions of the windows are written in Italian, the program's own language, and
// shown in the one it speaks (texts/ProgramLanguage.h): each through its class's tr(),
// again whenever the language changes while the window is open.

// A class's tr(), as Q_OBJECT and Q_DECLARE_TR_FUNCTIONS declare it.
using Translate = QString (*)(const char* source, const char* disambiguation, int n);

// Calls show now, and again whenever the program's language changes while owner lives
// (Qt tells every widget, and each widget its children, by a QEvent::LanguageChange).
void followLanguage(QObject& owner, std::function<void()> show);

// Calls show whenever the program's language changes (not now: the texts it shows again
// are shown already), for a part of a window that shows its texts on the window's widgets
// and may end before them: it ends with this, or with owner.
class LanguageFollowing {
public:
    LanguageFollowing(QObject& owner, std::function<void()> show);
    ~LanguageFollowing();
    LanguageFollowing(const LanguageFollowing&) = delete;
    LanguageFollowing& operator=(const LanguageFollowing&) = delete;

private:
    QPointer<QObject> follower_;
};

// Shows italian, a caption marked QT_TR_NOOP in translate's class, on control (a label
// or a button) in the program's language.
template <typename Control>
Control* inLanguage(Control* control, Translate translate, const char* italian) {
    followLanguage(*control, [control, translate, italian] {
        control->setText(translate(italian, nullptr, -1));
    });
    return control;
}

}  // namespace veltaro
