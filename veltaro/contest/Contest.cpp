#include "veltaro/contest/Contest.h"

#include <QSet>
#include <algorithm>
#include <utility>

#include "veltaro/fai/TaskCatalogue.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro::contest {
namespace {

using platform::Status;

Status checkText(const QString& text, const QString& what) {
    if (text.trimmed().isEmpty()) {
        return Status::failure(texts::blankText(what));
    }
    if (text.size() > Contest::kMostTextLength) {
        return Status::failure(texts::textTooLong(what, Contest::kMostTextLength));
    }
    return Status::success();
}

}  // namespace

Contest::Contest(const QString& name) : name_(name.left(kMostTextLength)) {}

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
    pilots_.append(std::move(pilot));
    return Status::success();
}

Status Contest::addRound(const QString& taskId) {
    if (rounds_.size() >= kMostRounds) {
        return Status::failure(texts::tooManyRounds(kMostRounds));
    }
    const fai::Task* task = fai::TaskCatalogue::find(taskId);
    if (!task) {
        return Status::failure(texts::noSuchTask(taskId));
    }
    rounds_.append(Round{task->id, {}});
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
    QSet<int> flying;
    for (const Group& other : into.groups) {
        if (other.name == group.name) {
            return Status::failure(texts::twoGroupsNamed(round, group.name));
        }
        flying.unite(QSet<int>(other.pilots.cbegin(), other.pilots.cend()));
    }
    for (int number : group.pilots) {
        if (!pilot(number)) {
            return Status::failure(texts::notAPilotOfTheContest(number, group.name));
        }
        if (flying.contains(number)) {
            return Status::failure(texts::pilotFliesTwice(number, round));
        }
        flying.insert(number);
    }
    into.groups.append(std::move(group));
    return Status::success();
}

Status Contest::rebuildFrom(const QList<Pilot>& pilots, const QList<Round>& rounds) {
    Contest rebuilt(name_);
    for (const Pilot& pilot : pilots) {
        if (Status added = rebuilt.addPilot(pilot); !added) {
            return added;
        }
    }
    for (qsizetype r = 0; r < rounds.size(); ++r) {
        if (Status added = rebuilt.addRound(rounds[r].taskId); !added) {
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
    for (qsizetype r = 0; r < rounds_.size(); ++r) {
        for (const Group& group : rounds_[r].groups) {
            if (group.pilots.contains(number)) {
                return Status::failure(texts::pilotFlies(number, r + 1, group.name));
            }
        }
    }
    pilots_.removeAt(found - pilots_.constData());
    return Status::success();
}

Status Contest::setRoundTask(int round, const QString& taskId) {
    if (round < 1 || round > rounds_.size()) {
        return Status::failure(texts::noSuchRound(round));
    }
    QList<Round> rounds = rounds_;
    rounds[round - 1].taskId = taskId;
    return rebuildFrom(pilots_, rounds);
}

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

}  // namespace veltaro::contest
