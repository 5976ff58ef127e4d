#include "veltaro/fai/PhaseKind.h"

namespace veltaro::fai {

QString phaseColourName(PhaseKind kind) {
    switch (kind) {
    case PhaseKind::Preparation:
    case PhaseKind::AttemptPreparation:
        return QStringLiteral("blue");
    case PhaseKind::TestWindow:
        return QStringLiteral("yellow");
    case PhaseKind::NoFly:
        return QStringLiteral("red");
    case PhaseKind::WorkingTime:
    case PhaseKind::Launch:
    case PhaseKind::AttemptWindow:
        return QStringLiteral("green");
    case PhaseKind::LandingWindow:
        return QStringLiteral("orange");
    }
    return {};
}

}  // namespace veltaro::fai
