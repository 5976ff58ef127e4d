#include "veltaro/live/LiveStateJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "veltaro/fai/PhaseKind.h"

namespace veltaro::live {

namespace {

QString statusName(fai::RoundStatus status) {
    switch (status) {
        case fai::RoundStatus::Idle:
            return QStringLiteral("idle");
        case fai::RoundStatus::Running:
            return QStringLiteral("running");
        case fai::RoundStatus::Stopped:
            return QStringLiteral("stopped");
        case fai::RoundStatus::Finished:
            return QStringLiteral("finished");
    }
    return {};
}

QJsonObject clockObject(const display::GroupClock& clock) {
    const fai::RoundState& round = clock.round;
    QJsonValue phase = QJsonValue::Null;
    QJsonValue phaseName = QJsonValue::Null;
    if (round.phase) {
        phase = fai::phaseKindName(*round.phase);
        const fai::LocalText name = fai::phaseName(*round.phase);
        phaseName =
            QJsonObject{{QStringLiteral("it"), name.italian}, {QStringLiteral("en"), name.english}};
    }
    return QJsonObject{
        {QStringLiteral("round"), clock.roundNumber},
        {QStringLiteral("group"), clock.group},
        {QStringLiteral("pilots"), QJsonArray::fromStringList(clock.pilots)},
        {QStringLiteral("task"), round.taskId},
        {QStringLiteral("status"), statusName(round.status)},
        {QStringLiteral("phase"), phase},
        {QStringLiteral("phaseName"), phaseName},
        {QStringLiteral("colour"), round.colour},
        {QStringLiteral("secondsLeft"), round.secondsLeft},
        {QStringLiteral("timeLeft"), round.timeLeft()},
        {QStringLiteral("attempt"), round.attempt},
        {QStringLiteral("attempts"), round.attempts},
    };
}

}  // namespace

QByteArray liveStateJson(const display::DisplayState& state) {
    const QJsonObject object{
        {QStringLiteral("current"), clockObject(state.current)},
        {QStringLiteral("overlapping"),
         state.overlapping ? QJsonValue(clockObject(*state.overlapping)) : QJsonValue::Null},
        {QStringLiteral("next"), clockObject(state.next)},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

}  // namespace veltaro::live
