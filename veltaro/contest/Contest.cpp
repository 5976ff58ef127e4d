/*
 * Keeps a contest's pilots, rounds and groups consistent by passing them through addPilot,
 * addRound and addGroup, which refuse a bad value with its reason before storing anything. Edits
 * that could break a rule elsewhere are made on copies and replayed through those same three
 * methods by rebuildFrom, so a refused edit leaves the contest as it was. Pilots must be added
 * before the groups that name them, and groups in flying order, as a re-flight is checked against
 * the groups before it. Rounds are numbered from 1 in calls and messages, from 0 in the list.
 */
#include "veltaro/contest/Contest.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <utility>

#include "veltaro/fai/TaskCatalogue.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro::contest {
namespace {

using platform::Status;

// Direction overrides, embeddings and isolates: they turn a name round on the screen,
// and no name needs them.
bool isDirectionControl(char32_t c) {
    // The plain marks U+200E and U+200F lie outside both ranges: a name may contain them, though
    // isVisible does not count them as something to read.
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// A character a reader sees: not a space, a control, a format character (U+200B, the
// byte-order mark, the direction marks) nor a mark with nothing to sit on.
bool isVisible(char32_t c) {
    switch (QChar::category(c)) {
        case QChar::Separator_Space:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_NotAssigned:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            return false;
        default:
            return true;
    }
}

// Works on whole code points, so a character stored as a surrogate pair is judged once and not as
// two halves. An empty text has no visible character and is refused as blank. The length, however,
// is counted in UTF-16 units, where such a pair takes two.
Status checkText(const QString& text, const QString& what) {
    const QList<uint> characters = text.toUcs4();
    if (std::none_of(characters.cbegin(), characters.cend(), [](uint c) { return isVisible(c); })) {
        return Status::failure(texts::blankText(what));
    }
    if (std::any_of(characters.cbegin(), characters.cend(), [](uint c) { return isDirectionControl(c); })) {
        return Status::failure(texts::directionControl(what));
    }
    if (text.size() > Contest::kMostTextLength) {
        return Status::failure(texts::textTooLong(what, Contest::kMostTextLength));
    }
    return Status::success();
}

}  // namespace

// "12" gives 12, "b" gives 2 and "Z" gives 26. Names such as "AA", or digits too large for an int,
// fall back to the place handed in. A number is returned as written, with no check of its range.
int groupNumber(const QString& name, int place) {
    bool isNumber = false;
    const int number = name.toInt(&isNumber);
    if (isNumber) {
        return number;
    }
    if (name.size() == 1) {
        const QChar letter = name.at(0).toUpper();
        if (letter >= QLatin1Char('A') && letter <= QLatin1Char('Z')) {
            return letter.unicode() - 'A' + 1;
        }
    }
    return place;
}

// A name that is too long is cut here without a word, as a constructor has no Status to return;
// the texts of pilots and groups are refused instead.
Contest::Contest(const QString& name) : name_(name.left(kMostTextLength)) {}

// The pointer leads into pilots_ itself, so it holds only until that list is next changed; null
// means no pilot has the number.
const Pilot* Contest::pilot(int number) const {
    const auto found = std::find_if(pilots_.cbegin(), pilots_.cend(),
                                    [number](const Pilot& p) { return p.number == number; });
    return found == pilots_.cend() ? nullptr : &*found;
}

Status Contest::addPilot(Pilot pilot) {
    if (pilots_.size() >= kMostPilots) {
        return Status::failure(texts::tooManyPilots(kMostPilots));
    }
    if (pilot.number < 1 || pilot.number > kMostPilotNumber) {
        return Status::failure(texts::pilotNumberOutOfRange(pilot.number, kMostPilotNumber));
    }
    // The parameter hides the method of the same name, hence the explicit this.
    if (this->pilot(pilot.number)) {
        return Status::failure(texts::pilotNumberTwice(pilot.number));
    }
    if (Status name = checkText(pilot.name, texts::pilotName(pilot.number));
        !name) {
        return name;
    }
    if (pilot.pronunciation.size() > kMostTextLength) {
        return Status::failure(texts::pronunciationTooLong(pilot.number, kMostTextLength));
    }
    // These fields may be empty, so only their length is checked and not what checkText asks of a
    // name.
    for (const QString* text : {&pilot.faiId, &pilot.pilotClass, &pilot.team, &pilot.frequency}) {
        if (text->size() > kMostTextLength) {
            return Status::failure(texts::pilotFieldTooLong(pilot.number, kMostTextLength));
        }
    }
    // Upper-cased before the check, so "ita" is accepted and stored as "ITA"; an empty nation
    // passes.
    pilot.nation = pilot.nation.toUpper();
    static const QRegularExpression threeLetters(QStringLiteral("^[A-Z]{3}$"));
    if (!pilot.nation.isEmpty() && !threeLetters.match(pilot.nation).hasMatch()) {
        return Status::failure(texts::notANation(pilot.number, pilot.nation));
    }
    // Unlike the pilot's number, which starts at 1, a bib of 0 is accepted.
    if (pilot.bib < 0 || pilot.bib > kMostPilotNumber) {
        return Status::failure(texts::bibOutOfRange(pilot.number, kMostPilotNumber));
    }
    pilots_.append(std::move(pilot));
    return Status::success();
}

Status Contest::addRound(const QString& taskId, bool flyOff) {
    if (rounds_.size() >= kMostRounds) {
        return Status::failure(texts::tooManyRounds(kMostRounds));
    }
    const fai::Task* task = fai::TaskCatalogue::find(taskId);
    if (!task) {
        return Status::failure(texts::noSuchTask(taskId));
    }
    // The catalogue's own id is stored rather than the text handed in. A task that is for fly-offs
    // makes the round one whatever the caller asked.
    rounds_.append(Round{task->id, {}, flyOff || task->flyOff});
    return Status::success();
}

Status Contest::addGroup(int round, Group group) {
    if (round < 1 || round > rounds_.size()) {
        return Status::failure(texts::noSuchRound(round));
    }
    Round& into = rounds_[round - 1];
    if (into.groups.size() >= kMostGroups) {
        return Status::failure(texts::tooManyGroups(round, kMostGroups));
    }
    if (Status name = checkText(group.name, texts::groupNameOfRound(round));
        !name) {
        return name;
    }
    if (group.pilots.isEmpty()) {
        return Status::failure(texts::groupWithoutPilots(group.name, round));
    }
    // Gathers the pilots of the groups already in this round. The group being added is not among
    // them yet, so its own pilots are told apart from those who flew earlier.
    QSet<int> flying;
    for (const Group& other : into.groups) {
        if (other.name == group.name) {
            return Status::failure(texts::twoGroupsNamed(round, group.name));
        }
        flying.unite(QSet<int>(other.pilots.cbegin(), other.pilots.cend()));
    }
    QSet<int> flownBefore = flying;
    // A re-flyer must be in this group and also in an earlier one of the same round, so a
    // re-flight can only be added after the group it repeats.
    for (int number : group.reflyers) {
        if (!group.pilots.contains(number) || !flownBefore.contains(number)) {
            return Status::failure(texts::reflyerNotFlown(number, round, group.name));
        }
    }
    // Say groups {1,2,3} and {4,5} are in, and {2,4,6} comes with re-flyer 2. Pilots 2 and 4 flew
    // before and are let through, 6 is new. In {2,2,6} the second 2 has already left flownBefore
    // but is still in flying, so it is refused. Without re-flyers, 4 would be refused at once.
    for (int number : group.pilots) {
        if (!pilot(number)) {
            return Status::failure(texts::notAPilotOfTheContest(number, group.name));
        }
        // A re-flight's other pilots may have flown in the round too: they fill it.
        const bool reflown = !group.reflyers.isEmpty() && flownBefore.contains(number);
        if (flying.contains(number) && !reflown) {
            return Status::failure(texts::pilotFliesTwice(number, round));
        }
        flying.insert(number);
        if (reflown) {
            flownBefore.remove(number);  // not twice in the re-flight itself
        }
    }
    into.groups.append(std::move(group));
    return Status::success();
}

Status Contest::setDrawRecord(DrawRecord record) {
    // All three texts are checked before the record is replaced, so a refusal keeps the old one
    // whole.
    for (const QString* text : {&record.seed, &record.method, &record.quality}) {
        if (text->size() > DrawRecord::kMostRecordLength) {
            return Status::failure(texts::drawRecordTooLong(DrawRecord::kMostRecordLength));
        }
    }
    drawRecord_ = std::move(record);
    return Status::success();
}

// Replays everything into a fresh Contest and takes it over only when each step has succeeded.
// Callers may pass this contest's own pilots_, because the lists are read to the end before the
// move. Only the name and the draw record are carried over by hand: a new member of Contest needs
// the same here, or each edit would reset it.
Status Contest::rebuildFrom(const QList<Pilot>& pilots, const QList<Round>& rounds) {
    Contest rebuilt(name_);
    rebuilt.drawRecord_ = drawRecord_;
    for (const Pilot& pilot : pilots) {
        if (Status added = rebuilt.addPilot(pilot); !added) {
            return added;
        }
    }
    // Each round is added before its groups, so that the number r + 1 exists when addGroup looks
    // for it.
    for (qsizetype r = 0; r < rounds.size(); ++r) {
        if (Status added = rebuilt.addRound(rounds[r].taskId, rounds[r].flyOff); !added) {
            return added;
        }
        for (const Group& group : rounds[r].groups) {
            if (Status added = rebuilt.addGroup(int(r + 1), group); !added) {
                return added;
            }
        }
    }
    *this = std::move(rebuilt);
    return Status::success();
}

// The index counts from 0, while the refusal names the place from 1. A new number that another
// pilot already has is refused by addPilot during the rebuild, and the contest stays unchanged.
Status Contest::replacePilot(qsizetype index, Pilot pilot) {
    if (index < 0 || index >= pilots_.size()) {
        return Status::failure(texts::noPilotAtPlace(index + 1));
    }
    const int oldNumber = pilots_[index].number;
    QList<Pilot> pilots = pilots_;
    QList<Round> rounds = rounds_;
    if (pilot.number != oldNumber) {
        for (Round& round : rounds) {
            for (Group& group : round.groups) {
                std::replace(group.pilots.begin(), group.pilots.end(), oldNumber, pilot.number);
            }
        }
    }
    pilots[index] = std::move(pilot);
    return rebuildFrom(pilots, rounds);
}

Status Contest::removePilot(int number) {
    const Pilot* found = pilot(number);
    if (!found) {
        return Status::failure(texts::noSuchPilot(number));
    }
    // A pilot named in any group cannot be removed. That is why the list can then be changed in
    // place: no group is left pointing to a missing number.
    for (qsizetype r = 0; r < rounds_.size(); ++r) {
        for (const Group& group : rounds_[r].groups) {
            if (group.pilots.contains(number)) {
                return Status::failure(texts::pilotFlies(number, r + 1, group.name));
            }
        }
    }
    // The pointer's distance from the start of the list is the index: 2 for the third pilot.
    // constData() never detaches, so both pointers belong to the same buffer.
    pilots_.removeAt(found - pilots_.constData());
    return Status::success();
}

// An unknown task is refused by addRound in the rebuild. A round already marked as a fly-off stays
// one under its new task.
Status Contest::setRoundTask(int round, const QString& taskId) {
    if (round < 1 || round > rounds_.size()) {
        return Status::failure(texts::noSuchRound(round));
    }
    QList<Round> rounds = rounds_;
    rounds[round - 1].taskId = taskId;
    return rebuildFrom(pilots_, rounds);
}

// The whole round is checked again, later groups included. With {1,2} and {3,4}, giving the first
// group {3,2} is refused because 3 still flies in the second; an exchange between groups goes
// through setRoundGroups in one step.
Status Contest::setGroupPilots(int round, qsizetype group, QList<int> pilots) {
    if (round < 1 || round > rounds_.size()) {
        return Status::failure(texts::noSuchRound(round));
    }
    if (group < 0 || group >= rounds_[round - 1].groups.size()) {
        return Status::failure(texts::noGroupAtPlace(round, group + 1));
    }
    QList<Round> rounds = rounds_;
    rounds[round - 1].groups[group].pilots = std::move(pilots);
    return rebuildFrom(pilots_, rounds);
}

// The new groups are checked in the order given, so a re-flight must come after the group it
// repeats. An empty list is accepted and leaves the round without groups.
Status Contest::setRoundGroups(int round, QList<Group> groups) {
    if (round < 1 || round > rounds_.size()) {
        return Status::failure(texts::noSuchRound(round));
    }
    QList<Round> rounds = rounds_;
    rounds[round - 1].groups = std::move(groups);
    return rebuildFrom(pilots_, rounds);
}

Status Contest::setRoundFlyOff(int round, bool flyOff) {
    if (round < 1 || round > rounds_.size()) {
        return Status::failure(texts::noSuchRound(round));
    }
    const fai::Task* task = fai::TaskCatalogue::find(rounds_[round - 1].taskId);
    // A round whose task is only for fly-offs cannot lose the mark, the same rule addRound
    // applies. No check of pilots or groups depends on the mark, so it is set in place without a
    // rebuild.
    if (!flyOff && task != nullptr && task->flyOff) {
        return Status::failure(texts::flyOffOnlyTask(rounds_[round - 1].taskId));
    }
    rounds_[round - 1].flyOff = flyOff;
    return Status::success();
}

}  // namespace veltaro::contest
