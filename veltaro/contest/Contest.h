#pragma once

#include <QList>
#include <QString>
#include <utility>

#include "platform/Status.h"

namespace veltaro::contest {

struct Pilot {
    Pilot() = default;
    Pilot(int number, QString name, QString pronunciation = {})
        : number(number), name(std::move(name)), pronunciation(std::move(pronunciation)) {}

    int number = 0;
    QString name;
    // How the call-up speaks the name, when the written name would be misread; empty
    // when the name reads as written.
    QString pronunciation;
    // What results are exchanged with, each optional: the FAI ID, the nation as three
    // letters ("ITA"), the class ("Senior", "Junior"), the team, the radio frequency
    // and the bib number (0 for none).
    QString faiId;
    QString nation;
    QString pilotClass;
    QString team;
    QString frequency;
    int bib = 0;
    friend bool operator==(const Pilot&, const Pilot&) = default;
};

// The pilots who fly one round together, by number, in the order of the draw.
struct Group {
    QString name;
    QList<int> pilots;
    // A re-flight (F3K.9.6): those of its pilots granted one, who flew in an earlier
    // group of the round; its other pilots fly in it for the first time, or to fill it.
    QList<int> reflyers = {};
    friend bool operator==(const Group&, const Group&) = default;
};

// How the draw was made, kept with it so that it can be shown fair: the generator's
// seed, its method and the draw's quality against the bound, each at most
// kMostRecordLength characters; all empty for a draw made elsewhere.
struct DrawRecord {
    static constexpr int kMostRecordLength = 200;
    QString seed;
    QString method;
    QString quality;
    friend bool operator==(const DrawRecord&, const DrawRecord&) = default;
};

// A group's number, its one identity wherever a number stands for it (the call-up's
// "gruppo 2", the boards' G02), read from its name, as the window, the page and the store
// name it: a name that is a number is that number, a single letter A to Z its place in
// the alphabet (B is 2), any other name the group's place in its round's draw (from 1;
// 0 for none).
int groupNumber(const QString& name, int place);

struct Round {
    // The catalogue's id of the task ("A10", "C3").
    QString taskId;
    QList<Group> groups;
    // One of the fly-off's rounds (F3K.10.3), ranked apart from the preliminary ones: as
    // the director marks it, and always for a task flown only in a fly-off (task M).
    bool flyOff = false;
    friend bool operator==(const Round&, const Round&) = default;
};

// A contest: its pilots, its rounds and the draw of each round into groups. It is
// valid at every moment: each addition is checked against what is there already and
// refused with the reason, so a group can name only pilots added before it.
class Contest {
public:
    static constexpr int kMostPilots = 999;
    static constexpr int kMostPilotNumber = 9999;
    static constexpr int kMostRounds = 99;
    static constexpr int kMostGroups = 26;
    static constexpr int kMostTextLength = 80;

    Contest() = default;
    // A name of at most kMostTextLength characters; longer is cut.
    explicit Contest(const QString& name);

    const QString& name() const { return name_; }
    const QList<Pilot>& pilots() const { return pilots_; }
    const QList<Round>& rounds() const { return rounds_; }
    const DrawRecord& drawRecord() const { return drawRecord_; }
    // The pilot with that number, or null.
    const Pilot* pilot(int number) const;

    // A number from 1 to kMostPilotNumber not given yet, a name that is not blank.
    platform::Status addPilot(Pilot pilot);
    // A task of the catalogue (letter case does not matter; the catalogue's id is kept),
    // in the fly-off or not; a task flown only in a fly-off makes it a fly-off round.
    platform::Status addRound(const QString& taskId, bool flyOff = false);
    // A group of round number `round` (from 1) with a name new in the round, of pilots
    // who exist and fly in no other group of the round; but a re-flight's re-flyers each
    // fly in an earlier group of the round, and its other pilots may have.
    platform::Status addGroup(int round, Group group);
    // Each text at most DrawRecord::kMostRecordLength characters.
    platform::Status setDrawRecord(DrawRecord record);

    // Edits, each checked as the additions are: a refused edit changes nothing.
    // The pilot at index (from 0) becomes pilot; a new number follows into the draw.
    platform::Status replacePilot(qsizetype index, Pilot pilot);
    // The pilot, who must fly in no group.
    platform::Status removePilot(int number);
    // The round stays in the fly-off or out of it, but a task flown only in a fly-off
    // makes it a fly-off round.
    platform::Status setRoundTask(int round, const QString& taskId);
    // Refused out of the fly-off for a task flown only in a fly-off.
    platform::Status setRoundFlyOff(int round, bool flyOff);
    // The pilots of the group at index (from 0) of round number `round`.
    platform::Status setGroupPilots(int round, qsizetype group, QList<int> pilots);
    // The groups of round number `round`, in flying order, in place of its own.
    platform::Status setRoundGroups(int round, QList<Group> groups);

    friend bool operator==(const Contest&, const Contest&) = default;

private:
    // The contest built again through the additions from pilots and rounds as given, so
    // that an edit is checked by the same rules; refused at the first that breaks one.
    platform::Status rebuildFrom(const QList<Pilot>& pilots, const QList<Round>& rounds);

    QString name_;
    QList<Pilot> pilots_;
    QList<Round> rounds_;
    DrawRecord drawRecord_;
};

}  // namespace veltaro::contest
