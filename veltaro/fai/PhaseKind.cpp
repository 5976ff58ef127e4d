#include "veltaro/fai/PhaseKind.h"

#include <array>
#include <utility>

namespace veltaro::fai {
namespace {

constexpr std::array<std::pair<const char*, PhaseKind>, 8> kKindNames{{
    {"preparation", PhaseKind::Preparation},
    {"test_window", PhaseKind::TestWindow},
    {"no_fly", PhaseKind::NoFly},
    {"working_time", PhaseKind::WorkingTime},
    {"attempt_preparation", PhaseKind::AttemptPreparation},
    {"launch", PhaseKind::Launch},
    {"attempt_window", PhaseKind::AttemptWindow},
    {"landing_window", PhaseKind::LandingWindow},
}};

}  // namespace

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

LocalText phaseName(PhaseKind kind) {
    switch (kind) {
    case PhaseKind::Preparation:
        return {QStringLiteral("PREPARAZIONE"), QStringLiteral("PREPARATION")};
    case PhaseKind::TestWindow:
        return {QStringLiteral("TEMPO DI PROVA"), QStringLiteral("TEST WINDOW")};
    case PhaseKind::NoFly:
        return {QStringLiteral("DIVIETO DI VOLO"), QStringLiteral("NO FLY")};
    case PhaseKind::WorkingTime:
        return {QStringLiteral("TEMPO OPERATIVO"), QStringLiteral("WORKING TIME")};
    case PhaseKind::AttemptPreparation:
        return {QStringLiteral("PREPARAZIONE PROVA"), QStringLiteral("BEFORE ATTEMPT")};
    case PhaseKind::Launch:
        return {QStringLiteral("LANCIO"), QStringLiteral("LAUNCH")};
    case PhaseKind::AttemptWindow:
        return {QStringLiteral("PROVA"), QStringLiteral("ATTEMPT")};
    case PhaseKind::LandingWindow:
        return {QStringLiteral("ATTERRAGGIO"), QStringLiteral("LANDING")};
    }
    return {};
}

QString phaseKindName(PhaseKind kind) {
    for (const auto& [name, named] : kKindNames) {
        if (named == kind) {
            return QLatin1String(name);
        }
    }
    return {};
}

std::optional<PhaseKind> phaseKindNamed(QStringView name) {
    for (const auto& [kindName, kind] : kKindNames) {
        if (name == QLatin1String(kindName)) {
            return kind;
        }
    }
    return std::nullopt;
}

}  // namespace veltaro::fai
