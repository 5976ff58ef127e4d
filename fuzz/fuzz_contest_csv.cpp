// Arbitrary bytes as a contest file: each either imports a contest that is valid, or is
// refused with a line of the input and a reason; an imported contest exports to a file
// that imports equal, and exports the same again.
//
// Input: the file's bytes.

#include <QByteArrayView>
#include <cstddef>
#include <cstdint>

#include "BrokenRule.h"
#include "veltaro/contest/ContestCsv.h"

namespace {

using fuzzing::fail;
using namespace veltaro::contest;

// The contest built again through its checks: equal only if every part passes them.
bool passesTheChecks(const Contest& contest) {
    Contest again(contest.name());
    for (const Pilot& pilot : contest.pilots()) {
        if (!again.addPilot(pilot)) {
            return false;
        }
    }
    for (qsizetype r = 0; r < contest.rounds().size(); ++r) {
        const Round& round = contest.rounds()[r];
        if (!again.addRound(round.taskId)) {
            return false;
        }
        for (const Group& group : round.groups) {
            if (!again.addGroup(static_cast<int>(r + 1), group)) {
                return false;
            }
        }
    }
    return again == contest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const CsvImport imported = importContestCsv(bytes);
    if (!imported.ok()) {
        const qsizetype lines = bytes.count('\n') + 1;
        if (imported.line < 1 || imported.line > lines || imported.reason.isEmpty()) {
            fail("a refusal names a line of the input and a reason", imported.message());
        }
        return 0;
    }
    const Contest& contest = *imported.contest;
    if (!passesTheChecks(contest)) {
        fail("an imported contest is valid", QString::fromUtf8(bytes.toByteArray()));
    }
    const QByteArray written = exportContestCsv(contest);
    const CsvImport again = importContestCsv(written);
    if (!again.ok()) {
        fail("an export imports", again.message() + u'\n' + QString::fromUtf8(written));
    }
    if (*again.contest != contest) {
        fail("an export imports equal", QString::fromUtf8(written));
    }
    if (exportContestCsv(*again.contest) != written) {
        fail("an export of the re-import is the same", QString::fromUtf8(written));
    }
    return 0;
}
