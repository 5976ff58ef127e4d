/*
 * Holds the fixed list of tasks a round can be flown to and looks them up by id. Small builders
 * fill in what a family of tasks has in common, buildCatalogue strings their results together in
 * letter order, and tasks() keeps the finished list for the rest of the program. find() searches
 * that same list, so the pointers it gives out refer to the entries that tasks() shows. The
 * working seconds and attempts set here decide which phases plan() lays out; the limits on flight
 * times appear in the rule texts alone.
 */
#include "veltaro/fai/TaskCatalogue.h"

#include <vector>

namespace veltaro::fai {

namespace {

// Builds a task with a single working time. The minutes serve twice, in the id and as seconds: 'A'
// with 7 gives "A7" and 420 s. The closing 0 is the number of attempts, which makes plan() lay out
// one working time and one landing window instead of a series of attempts.
Task flownInOneWorkingTime(char letter, int minutes, LocalText name, LocalText rule) {
    return {QStringLiteral("%1%2").arg(QChar(letter)).arg(minutes), QChar(letter),
            std::move(name), std::move(rule), minutes * 60, 0};
}

// Works on its own copy of the task and returns it, so it can wrap any builder's result. In the
// catalogue it marks M15.
Task flyOff(Task task) {
    task.flyOff = true;
    return task;
}

// Builds task C, where the number of attempts, not the minutes, tells the variants apart: 3 gives
// "C3". The 183 s are for one attempt, not the whole task: the 3 s launch signal and the 180 s a
// flight can count for. plan() takes the signal off again, which leaves an attempt window of 180
// s, so a change to the signal's length has to be made here too.
Task allUpLastDown(int attempts) {
    return {QStringLiteral("C%1").arg(attempts),
            QChar('C'),
            {QStringLiteral("Tutti su, ultimo giù"), QStringLiteral("All up, last down")},
            {QStringLiteral("%1 prove: tutti lanciano entro il segnale di 3 s; conta la somma, "
                            "massimo 180 s a prova")
                 .arg(attempts),
             QStringLiteral("%1 attempts: all launch within the 3 s signal; the sum counts, "
                            "at most 180 s an attempt")
                 .arg(attempts)},
            183,
            attempts};
}

// Texts used by more than one entry are named first and copied into each task, so the finished
// entries do not depend on these locals.
std::vector<Task> buildCatalogue() {
    const LocalText lastFlight{QStringLiteral("Ultimo volo"), QStringLiteral("Last flight")};
    const LocalText lastFlightRule{QStringLiteral("Conta solo l'ultimo volo, massimo 300 s"),
                                   QStringLiteral("Only the last flight counts, at most 300 s")};
    // The two lengths of task B share this name but not a rule text, since the limit is 180 s a
    // flight in 7 minutes and 240 s in 10.
    const LocalText lastTwo{QStringLiteral("Penultimo e ultimo volo"),
                            QStringLiteral("Next to last and last flight")};
    const LocalText poker{QStringLiteral("Poker"), QStringLiteral("Poker")};
    const LocalText pokerRule{
        QStringLiteral("Fino a tre tempi dichiarati; conta il volo che raggiunge il suo tempo"),
        QStringLiteral("Up to three announced target times; a flight counts when it reaches "
                       "its target")};
    // Both lengths of task L use this name. Their limits, 419 and 599 s, are each one second short
    // of the working time of 420 or 600 s.
    const LocalText oneFlight{QStringLiteral("Un volo"), QStringLiteral("One flight")};
    // Each id must appear once, because find() stops at the first match. In several tasks the
    // flight limits add up to the whole working time: H has 60 + 120 + 180 + 240 = 600 s, K has 60
    // + 90 + 120 + 150 + 180 = 600 s, and M has 180 + 300 + 420 = 900 s. The rule text and the
    // minutes of such an entry therefore have to be changed together.
    return {
        flownInOneWorkingTime('A', 7, lastFlight, lastFlightRule),
        flownInOneWorkingTime('A', 10, lastFlight, lastFlightRule),
        flownInOneWorkingTime(
            'B', 7, lastTwo,
            {QStringLiteral("Contano gli ultimi due voli, massimo 180 s ciascuno"),
             QStringLiteral("The last two flights count, at most 180 s each")}),
        flownInOneWorkingTime(
            'B', 10, lastTwo,
            {QStringLiteral("Contano gli ultimi due voli, massimo 240 s ciascuno"),
             QStringLiteral("The last two flights count, at most 240 s each")}),
        allUpLastDown(3),
        allUpLastDown(4),
        allUpLastDown(5),
        flownInOneWorkingTime('D', 10, {QStringLiteral("Due voli"), QStringLiteral("Two flights")},
                              {QStringLiteral("Due lanci, massimo 300 s ciascuno"),
                               QStringLiteral("Two launches, at most 300 s each")}),
        flownInOneWorkingTime('E', 10, poker, pokerRule),
        flownInOneWorkingTime('E', 15, poker, pokerRule),
        flownInOneWorkingTime(
            'F', 10, {QStringLiteral("3 su 6"), QStringLiteral("3 out of 6")},
            {QStringLiteral("Al massimo sei lanci; contano i tre migliori, massimo 180 s ciascuno"),
             QStringLiteral("At most six launches; the best three count, at most 180 s each")}),
        flownInOneWorkingTime(
            'G', 10,
            {QStringLiteral("I cinque voli più lunghi"), QStringLiteral("Five longest flights")},
            {QStringLiteral("Contano i cinque voli più lunghi, massimo 120 s ciascuno"),
             QStringLiteral("The five longest flights count, at most 120 s each")}),
        flownInOneWorkingTime(
            'H', 10, {QStringLiteral("1, 2, 3, 4 minuti"), QStringLiteral("1, 2, 3, 4 minutes")},
            {QStringLiteral("Quattro voli di massimo 60, 120, 180 e 240 s, in qualsiasi ordine"),
             QStringLiteral("Four flights of at most 60, 120, 180 and 240 s, in any order")}),
        flownInOneWorkingTime(
            'I', 10,
            {QStringLiteral("I tre voli più lunghi"), QStringLiteral("Three longest flights")},
            {QStringLiteral("Contano i tre voli più lunghi, massimo 200 s ciascuno"),
             QStringLiteral("The three longest flights count, at most 200 s each")}),
        flownInOneWorkingTime(
            'J', 10, {QStringLiteral("Gli ultimi tre voli"), QStringLiteral("Three last flights")},
            {QStringLiteral("Contano gli ultimi tre voli, massimo 180 s ciascuno"),
             QStringLiteral("The last three flights count, at most 180 s each")}),
        flownInOneWorkingTime(
            'K', 10, {QStringLiteral("Grande scala"), QStringLiteral("Big ladder")},
            {QStringLiteral("Cinque lanci di 60, 90, 120, 150 e 180 s, in quest'ordine"),
             QStringLiteral("Five launches of 60, 90, 120, 150 and 180 s, in that order")}),
        flownInOneWorkingTime('L', 7, oneFlight,
                              {QStringLiteral("Un solo lancio, massimo 419 s"),
                               QStringLiteral("One launch only, at most 419 s")}),
        flownInOneWorkingTime('L', 10, oneFlight,
                              {QStringLiteral("Un solo lancio, massimo 599 s"),
                               QStringLiteral("One launch only, at most 599 s")}),
        flyOff(flownInOneWorkingTime(
            'M', 15, {QStringLiteral("Scala enorme"), QStringLiteral("Huge ladder")},
            {QStringLiteral("Solo per il fly-off: tre lanci di 180, 300 e 420 s, in quest'ordine"),
             QStringLiteral("Fly-off only: three launches of 180, 300 and 420 s, in that order")})),
        flownInOneWorkingTime(
            'N', 10, {QStringLiteral("Volo migliore"), QStringLiteral("Best flight")},
            {QStringLiteral("Conta il volo più lungo, massimo 599 s"),
             QStringLiteral("The longest flight counts, at most 599 s")}),
    };
}

}  // namespace

std::span<const Task> TaskCatalogue::tasks() {
    // Built on the first call and kept until the program ends, so the span returned here and
    // pointers to its tasks stay valid between calls. The language makes this first initialisation
    // happen once even when threads arrive together.
    static const std::vector<Task> catalogue = buildCatalogue();
    return catalogue;
}

// Ignores case, so "c3" finds C3, but the id must otherwise match in full: "C" alone finds
// nothing. The result points into the shared catalogue and is not the caller's to delete; an
// unknown or empty id gives nullptr, which callers have to check for.
const Task* TaskCatalogue::find(QStringView id) {
    for (const Task& task : tasks()) {
        if (task.id.compare(id, Qt::CaseInsensitive) == 0) {
            return &task;
        }
    }
    return nullptr;
}

}  // namespace veltaro::fai
