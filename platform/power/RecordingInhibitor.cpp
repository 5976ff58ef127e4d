#include "platform/power/RecordingInhibitor.h"

namespace platform {

void RecordingInhibitor::inhibit(const QString& reason) {
    if (!inhibited_) {
        inhibited_ = true;
        calls_.append(QStringLiteral("inhibit: ") + reason);
    }
}

void RecordingInhibitor::release() {
    if (inhibited_) {
        inhibited_ = false;
        calls_.append(QStringLiteral("release"));
    }
}

void RecordingInhibitor::setOnUnavailable(Unavailable onUnavailable) {
    onUnavailable_ = std::move(onUnavailable);
}

void RecordingInhibitor::reportUnavailable(const QString& why) {
    if (onUnavailable_) {
        onUnavailable_(Status::failure(why));
    }
}

}  // namespace platform
