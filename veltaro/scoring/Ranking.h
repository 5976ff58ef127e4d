#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/Status.h"
#include "veltaro/scoring/TaskScore.h"

namespace veltaro::scoring {

// The penalties of the F3K rules, each with its points (F3K.4.3, F3K.9.5, F3K.11.3).
enum class PenaltyKind {
    OutsideGroupTime,    // flying outside one's own group's times: test, no-fly (100)
    LateLandingTaskC,    // task C: landing after the last attempt's landing window (100)
    SafetyArea,          // a contact in the safety area (100 or 300), one an attempt
    LaunchOutsideField,  // launching outside the field while retrieving (100)
    Other,               // known by its points only, as another program's file gives it
};

struct Penalty {
    PenaltyKind kind = PenaltyKind::OutsideGroupTime;
    int points = 100;
    // The flight or attempt it happened in (from 1); a safety penalty needs it.
    int attempt = 0;
    QString note;
    friend bool operator==(const Penalty&, const Penalty&) = default;
};

// What the round's card says beside the flights.
enum class Verdict {
    Scored,
    NotSigned,     // the pilot did not sign the card: the round scores 0
    Disqualified,  // a round disqualification (a team-mate retrieved the model): 0
};

struct PilotEntry {
    int pilot = 0;
    TaskEntry entry;
    QList<Penalty> penalties;
    Verdict verdict = Verdict::Scored;
    friend bool operator==(const PilotEntry&, const PilotEntry&) = default;
};

struct GroupScores {
    QString name;
    // The draw: every pilot of the group, in order.
    QList<int> pilots;
    // The entries typed so far, one a pilot at most.
    QList<PilotEntry> entries;
    // A re-flight group of its round (F3K.9.6), with the pilots granted the re-flight;
    // its other pilots fly to fill it.
    bool reflight = false;
    QList<int> reflyers;
    friend bool operator==(const GroupScores&, const GroupScores&) = default;
};

struct RoundScores {
    QString taskId;
    bool flyOff = false;
    QList<GroupScores> groups;
    friend bool operator==(const RoundScores&, const RoundScores&) = default;
};

struct Competitor {
    int pilot = 0;
    // "Senior", "Junior", ...; ranked apart when the contest has more than one.
    QString pilotClass;
    QString team;
};

struct ContestScores {
    QList<Competitor> pilots;
    QList<RoundScores> rounds;
};

// The points of an entry's penalties: all but the safety penalties, and of those the
// highest of each attempt (F3K.4.3); each counted one's reason appended to reasons.
int penaltyPoints(const QList<Penalty>& penalties, QStringList* reasons = nullptr);

// An entry checked before it is kept: the round and group exist, the pilot flies in
// the group, the flights pass the task's checks, the penalties are the rules' own.
platform::Status checkPilotEntry(const ContestScores& contest, int roundIndex, const QString& group,
                                 const PilotEntry& entry);

// The task score of a checked entry as its group is normalised with: 0 for a card not
// signed, a disqualification or a round of no task.
Tenths entryTaskScore(const TaskRules* task, const PilotEntry& entry);

// F3K.9.1: each score over the best of the group × 1000, in tenths of a point rounded
// half up (the rule's 812.50 stays 812.5); a group whose best is 0 scores 0 for all.
QList<Tenths> normalise(const QList<Tenths>& taskScores);

struct RoundResult {
    // The pilot's group of this round has every score; only then does it count.
    bool scored = false;
    QString group;
    Tenths taskScore = 0;
    Tenths points = 0;
    // Whole points, come off the total even when the round is dropped.
    int penalty = 0;
    QStringList penaltyReasons;
    bool dropped = false;
    // The points come from a re-flight group.
    bool reflown = false;
};

struct Standing {
    int pilot = 0;
    // One a round of the ranking, in the contest's order.
    QList<RoundResult> rounds;
    int penalties = 0;
    Tenths dropped = 0;
    bool hasDrop = false;
    // The rounds' points less the drop and the penalties, in tenths of a point.
    Tenths total = 0;
    int place = 0;
    // Equal in total and dropped score with another: a fly-off decides (F3K.10.2).
    bool tieForFlyOff = false;
};

struct Ranking {
    // Indices into the contest's rounds of the rounds this ranking adds up.
    QList<int> rounds;
    QList<Standing> standings;
};

struct ClassRanking {
    QString pilotClass;
    QList<Standing> standings;  // places within the class
};

struct TeamStanding {
    QString team;
    QList<int> members;  // the members counted, best first
    Tenths total = 0;
    int place = 0;
};

// F3K.10: a contest is valid with this many rounds of different tasks.
inline constexpr int kLeastRounds = 5;

// F3K.10.3: a fly-off decides once this many of its rounds are complete, and has at most
// kMostFlyOffRounds.
inline constexpr int kLeastFlyOffRounds = 3;
inline constexpr int kMostFlyOffRounds = 6;

struct Results {
    Ranking preliminary;
    // The fly-off's own ranking whenever the contest has fly-off rounds: the pilots drawn
    // in them on those rounds alone, with no drop (F3K.10.3). It decides the finalists'
    // places only once kLeastFlyOffRounds of its rounds are complete; until then the
    // preliminary ranking stands.
    std::optional<Ranking> flyOff;
    bool flyOffDecides = false;
    // Every pilot: the fly-off's finalists first when it decides, then the rest.
    QList<Standing> final;
    int roundsFlown = 0;
    int flyOffRoundsFlown = 0;
    bool valid = false;
    // Why not, or what is still open ("4 rounds flown: ...").
    QStringList notes;
    QList<ClassRanking> classes;
    QList<TeamStanding> teams;
};

Results rankContest(const ContestScores& contest);

// The pilot's standing in the ranking, or null when it has none of theirs.
const Standing* standingOf(const Ranking& ranking, int pilot);

// "Senior" when a pilot has no class.
QString classOf(const Competitor& pilot);

}  // namespace veltaro::scoring
