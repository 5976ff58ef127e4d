/*
 * Gives each kind of phase its display colour and its Italian and English names. Both functions
 * are plain lookups without state, and they switch over the enumerators with no default, so a
 * compiler that warns about unhandled enumerators can point out a kind added later.
 */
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
    // Task C's launch signal and attempt window share the working time's colour, so the display
    // does not change colour when the launch signal ends.
    case PhaseKind::WorkingTime:
    case PhaseKind::Launch:
    case PhaseKind::AttemptWindow:
        return QStringLiteral("green");
    case PhaseKind::LandingWindow:
        return QStringLiteral("orange");
    }
    // Reached just for a value outside the enumerators; the colour is then an empty string.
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

}  // namespace veltaro::fai
