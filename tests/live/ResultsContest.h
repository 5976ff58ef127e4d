#pragma once

// A small contest for the live page's results: four pilots in two classes and two teams,
// in groups A and B of each of six A10 rounds, the names holding markup that must stay
// text.
#include <QString>

#include "veltaro/contest/Contest.h"
#include "veltaro/scoring/Ranking.h"

namespace veltaro::live::testing {

inline contest::Contest resultsContest(int rounds = 6) {
    contest::Contest contest(QStringLiteral("Coppa <i>Prealpi</i>"));
    const struct {
        int number;
        const char* name;
        const char* pilotClass;
        const char* team;
    } pilots[] = {{1, "Anna <b>Rossi</b>", "Senior", "Squadra <u>Nord</u>"},
                  {2, "<script>document.title='x'</script>", "Junior", "Sud"},
                  {3, "Carla Neri", "Senior", "Squadra <u>Nord</u>"},
                  {4, "Dario Bianchi", "Junior", "Sud"}};
    for (const auto& p : pilots) {
        contest::Pilot pilot(p.number, QString::fromUtf8(p.name));
        pilot.pilotClass = QString::fromLatin1(p.pilotClass);
        pilot.team = QString::fromUtf8(p.team);
        pilot.nation = QStringLiteral("ITA");
        (void)contest.addPilot(pilot);
    }
    for (int round = 1; round <= rounds; ++round) {
        (void)contest.addRound(QStringLiteral("A10"));
        (void)contest.addGroup(round, {QStringLiteral("A"), {1, 2}});
        (void)contest.addGroup(round, {QStringLiteral("B"), {3, 4}});
    }
    return contest;
}

// One flight of `seconds`, with a 100-point penalty when asked.
inline scoring::PilotEntry flightOf(int pilot, int seconds, bool penalised = false) {
    scoring::PilotEntry entry;
    entry.pilot = pilot;
    entry.entry.flights = {scoring::Flight{seconds * 10}};
    if (penalised) {
        entry.penalties = {scoring::Penalty{scoring::PenaltyKind::OutsideGroupTime, 100, 0, {}}};
    }
    return entry;
}

}  // namespace veltaro::live::testing
