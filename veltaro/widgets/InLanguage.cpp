/*
 * Calls a function again at each language change by hanging a small QObject on the owner, which
 * deletes it when it dies. followLanguage() leaves that object to the owner; LanguageFollowing can
 * also end it sooner.
 */
#include "veltaro/widgets/InLanguage.h"

#include <QEvent>
#include <QObject>

namespace veltaro {
namespace {

// A child of its owner, which passes it the owner's language changes.
class LanguageFollower : public QObject {
public:
    LanguageFollower(QObject& owner, std::function<void()> show, bool showNow)
        : QObject(&owner), show_(std::move(show)) {
        if (showNow) {
            show_();
        }
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::LanguageChange) {
            show_();
        }
        return QObject::event(event);
    }

private:
    std::function<void()> show_;
};

}  // namespace

void followLanguage(QObject& owner, std::function<void()> show) {
    new LanguageFollower(owner, std::move(show), /*showNow=*/true);
}

LanguageFollowing::LanguageFollowing(QObject& owner, std::function<void()> show)
    : follower_(new LanguageFollower(owner, std::move(show), /*showNow=*/false)) {}

LanguageFollowing::~LanguageFollowing() {
    // The QPointer is null if the owner went first, so nothing is deleted twice.
    delete follower_.data();
}

}  // namespace veltaro
