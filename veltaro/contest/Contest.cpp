#include "veltaro/contest/Contest.h"

#include <QSet>
#include <algorithm>
#include <utility>

#include "veltaro/fai/TaskCatalogue.h"

namespace veltaro::contest {
namespace {

using platform::Status;

Status checkText(const QString& text, const QString& what) {
    if (text.trimmed().isEmpty()) {
        return Status::failure(QStringLiteral("%1 is blank").arg(what));
    }
    if (text.size() > Contest::kMostTextLength) {
        return Status::failure(QStringLiteral("%1 is longer than %2 characters")
                                   .arg(what)
                                   .arg(Contest::kMostTextLength));
    }
    return Status::success();
}

}  // namespace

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

Contest::Contest(const QString& name) : name_(name.left(kMostTextLength)) {}

const Pilot* Contest::pilot(int number) const {
    const auto found = std::find_if(pilots_.cbegin(), pilots_.cend(),
                                    [number](const Pilot& p) { return p.number == number; });
    return found == pilots_.cend() ? nullptr : &*found;
}

Status Contest::addPilot(Pilot pilot) {
    if (pilots_.size() >= kMostPilots) {
        return Status::failure(QStringLiteral("more than %1 pilots").arg(kMostPilots));
    }
    if (pilot.number < 1 || pilot.number > kMostPilotNumber) {
        return Status::failure(QStringLiteral("pilot number %1 is not from 1 to %2")
                                   .arg(pilot.number)
                                   .arg(kMostPilotNumber));
    }
    if (this->pilot(pilot.number)) {
        return Status::failure(QStringLiteral("pilot number %1 is given twice").arg(pilot.number));
    }
    if (Status name = checkText(pilot.name, QStringLiteral("the name of pilot %1").arg(pilot.number));
        !name) {
        return name;
    }
    if (pilot.pronunciation.size() > kMostTextLength) {
        return Status::failure(QStringLiteral("the pronunciation of pilot %1 is longer than %2 characters")
                                   .arg(pilot.number)
                                   .arg(kMostTextLength));
    }
    pilots_.append(std::move(pilot));
    return Status::success();
}

Status Contest::addRound(const QString& taskId) {
    if (rounds_.size() >= kMostRounds) {
        return Status::failure(QStringLiteral("more than %1 rounds").arg(kMostRounds));
    }
    const fai::Task* task = fai::TaskCatalogue::find(taskId);
    if (!task) {
        return Status::failure(QStringLiteral("\"%1\" is no task of the catalogue").arg(taskId));
    }
    rounds_.append(Round{task->id, {}});
    return Status::success();
}

Status Contest::addGroup(int round, Group group) {
    if (round < 1 || round > rounds_.size()) {
        return Status::failure(QStringLiteral("there is no round %1").arg(round));
    }
    Round& into = rounds_[round - 1];
    if (into.groups.size() >= kMostGroups) {
        return Status::failure(
            QStringLiteral("round %1 has more than %2 groups").arg(round).arg(kMostGroups));
    }
    if (Status name = checkText(group.name, QStringLiteral("a group name of round %1").arg(round));
        !name) {
        return name;
    }
    if (group.pilots.isEmpty()) {
        return Status::failure(
            QStringLiteral("group %1 of round %2 has no pilots").arg(group.name).arg(round));
    }
    QSet<int> flying;
    for (const Group& other : into.groups) {
        if (other.name == group.name) {
            return Status::failure(
                QStringLiteral("round %1 has two groups %2").arg(round).arg(group.name));
        }
        flying.unite(QSet<int>(other.pilots.cbegin(), other.pilots.cend()));
    }
    for (int number : group.pilots) {
        if (!pilot(number)) {
            return Status::failure(QStringLiteral("pilot %1 of group %2 is not a pilot of the contest")
                                       .arg(number)
                                       .arg(group.name));
        }
        if (flying.contains(number)) {
            return Status::failure(
                QStringLiteral("pilot %1 flies twice in round %2").arg(number).arg(round));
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
        return Status::failure(QStringLiteral("there is no pilot at place %1").arg(index + 1));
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
        return Status::failure(QStringLiteral("there is no pilot %1").arg(number));
    }
    for (qsizetype r = 0; r < rounds_.size(); ++r) {
        for (const Group& group : rounds_[r].groups) {
            if (group.pilots.contains(number)) {
                return Status::failure(QStringLiteral("pilot %1 flies in round %2, group %3")
                                           .arg(number)
                                           .arg(r + 1)
                                           .arg(group.name));
            }
        }
    }
    pilots_.removeAt(found - pilots_.constData());
    return Status::success();
}

Status Contest::setRoundTask(int round, const QString& taskId) {
    if (round < 1 || round > rounds_.size()) {
        return Status::failure(QStringLiteral("there is no round %1").arg(round));
    }
    QList<Round> rounds = rounds_;
    rounds[round - 1].taskId = taskId;
    return rebuildFrom(pilots_, rounds);
}

Status Contest::setGroupPilots(int round, qsizetype group, QList<int> pilots) {
    if (round < 1 || round > rounds_.size()) {
        return Status::failure(QStringLiteral("there is no round %1").arg(round));
    }
    if (group < 0 || group >= rounds_[round - 1].groups.size()) {
        return Status::failure(
            QStringLiteral("round %1 has no group at place %2").arg(round).arg(group + 1));
    }
    QList<Round> rounds = rounds_;
    rounds[round - 1].groups[group].pilots = std::move(pilots);
    return rebuildFrom(pilots_, rounds);
}

}  // namespace veltaro::contest
