#pragma once

#include <QStringList>

#include "platform/power/Inhibitor.h"

namespace platform {

// Logs what the program asked for, for tests: "inhibit: <reason>" and "release", only
// the calls that change something. Keeps nothing awake.
class RecordingInhibitor : public Inhibitor {
public:
    void inhibit(const QString& reason) override;
    void release() override;
    bool isInhibited() const override { return inhibited_; }
    void setOnUnavailable(Unavailable onUnavailable) override;

    // Reports, as the real one would when the desktop's services are missing.
    void reportUnavailable(const QString& why);

    const QStringList& calls() const { return calls_; }

private:
    bool inhibited_ = false;
    QStringList calls_;
    Unavailable onUnavailable_;
};

}  // namespace platform
