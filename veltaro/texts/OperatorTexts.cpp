/*
 * Turns values from the contest program into Italian messages for the operator: short notices,
 * refusals, prompts and titles. The functions are free and keep nothing between calls; most of
 * them look a sentence up in one translation catalogue and then fill its numbered markers. Chained
 * arg calls fill the lowest-numbered marker still left, so their order follows the numbers in the
 * sentence and not the parameters, while one arg call with several strings fills them together in
 * a single pass. Some functions return lower-case fragments that fit inside another function's
 * sentence. Limits, counts and rule decisions arrive as arguments; little is computed here beyond
 * group sizes, joined lists and the choice between wordings.
 */
#include "veltaro/texts/OperatorTexts.h"

#include <QCoreApplication>
#include <algorithm>
#include <iterator>

namespace veltaro::texts {
namespace {

// The catalogue's translation context, "veltaro::texts", as its constants are marked.
struct Catalogue {
    // Gives the struct a static tr() bound to this context instead of to the struct's own name.
    // The context must stay equal to the literal in translated(); if one changes alone, half of
    // the lookups miss their entries and fall back to the source text.
    Q_DECLARE_TR_FUNCTIONS(veltaro::texts)
};

}  // namespace

// Looks up a text that is known at run time, such as a constant from the header, where tr() is
// used here with literals. The lookup happens at each call, so the result follows the translator
// installed at that moment; without a matching entry Qt returns the given text itself.
QString translated(const char* text) {
    return QCoreApplication::translate("veltaro::texts", text);
}

// The classic round and its window.

QString portChosen(const QString& number) {
    // There is no space after COM, so the number joins it: "3" gives "COM3". A translation has to
    // end the same way, because the number is appended and not placed by a marker.
    return Catalogue::tr("La porta selezionata è la COM") + number;
}

QString aboutTitle(const QString& program) {
    return Catalogue::tr("Informazioni su ") + program;
}

QString aboutVersion(const QString& version, const QString& date) {
    // Both strings go in together, so a percent sign with a digit inside the version text is not
    // taken for the marker of the date.
    return Catalogue::tr("Versione %1 del %2").arg(version, date);
}

// Notices.

QString cueProfileRefused(const QString& reason) {
    // The trailing space belongs to the translated text; a translation that drops it runs the
    // reason into the colon.
    return Catalogue::tr("Profilo dei segnali rifiutato: ") + reason;
}

// The contest panel, the table and the day.

QString resumePrompt(const QString& contest) {
    // The line break is part of the catalogue entry and puts the contest on a line of its own
    // under the question.
    return Catalogue::tr("Riprendere la gara?\n") + contest;
}

// Says the same as notSaved, but breaks the line before the reason, where notSaved stays on one
// line. They are separate catalogue entries, so a change of wording has to be made in both.
QString storeFailedDuringDay(const QString& reason) {
    return Catalogue::tr("La gara non viene salvata:\n") + reason;
}

QString contestSummary(const QString& name, qsizetype pilots, qsizetype rounds, const QString& file) {
    return Catalogue::tr("%1  (%2 piloti, %3 round)  %4").arg(name).arg(pilots).arg(rounds).arg(file);
}

QString voicesRendering(qsizetype texts) {
    return Catalogue::tr("VOCI: %1 testi, preparati in sottofondo").arg(texts);
}

// The count covers the failures, while the text in brackets is a single one, the latest, so the
// notice stays short however many there are.
QString voicesFailed(int failures, const QString& last) {
    return Catalogue::tr("VOCI NON RIUSCITE: %1 (ultima: %2)").arg(failures).arg(last);
}

// The group is named by its text, while the last value is how many groups there are: round 2, task
// "A", group "B" of 3 reads "Round 2 (A), gruppo B di 3".
QString dayWhere(int round, const QString& task, const QString& group, qsizetype groups) {
    return Catalogue::tr("Round %1 (%2), gruppo %3 di %4").arg(round).arg(task).arg(group).arg(groups);
}

// The live page panel.

QString livePageUnavailable(const QString& reason) {
    return Catalogue::tr("Pagina live non disponibile, ") + reason;
}

// A contest or a change to it.

QString blankText(const QString& what) {
    return Catalogue::tr("%1 è vuoto").arg(what);
}

// Agrees with a masculine phrase, as blankText does. The limit is the longest length still
// accepted, since the sentence says "longer than".
QString textTooLong(const QString& what, int most) {
    return Catalogue::tr("%1 è più lungo di %2 caratteri").arg(what).arg(most);
}

// A noun phrase and not a sentence: lower case, with its article and without a full stop, so it
// can stand as the subject in blankText, textTooLong or directionControl.
QString pilotName(int pilot) {
    return Catalogue::tr("il nome del pilota %1").arg(pilot);
}

// Has the indefinite article because it names the round but not which of its groups is meant; like
// pilotName it is a masculine subject for a longer sentence.
QString groupNameOfRound(int round) {
    return Catalogue::tr("un nome di gruppo del round %1").arg(round);
}

QString tooManyPilots(int most) {
    return Catalogue::tr("più di %1 piloti").arg(most);
}

// The range in the sentence starts at 1, which leaves 0 free to mean "no pilot", as
// changeTopUpDeclined uses it.
QString pilotNumberOutOfRange(int pilot, int most) {
    return Catalogue::tr("il numero di pilota %1 non è tra 1 e %2").arg(pilot).arg(most);
}

QString pilotNumberTwice(int pilot) {
    return Catalogue::tr("il numero di pilota %1 è dato due volte").arg(pilot);
}

// A sentence of its own, because "pronuncia" is feminine and textTooLong's "lungo" would not agree
// with it.
QString pronunciationTooLong(int pilot, int most) {
    return Catalogue::tr("la pronuncia del pilota %1 è più lunga di %2 caratteri").arg(pilot).arg(most);
}

QString tooManyRounds(int most) {
    return Catalogue::tr("più di %1 round").arg(most);
}

// The name is quoted as it was given, so that an empty or misspelt one can still be seen in the
// message.
QString noSuchTask(const QString& task) {
    return Catalogue::tr("\"%1\" non è una prova del catalogo").arg(task);
}

QString flyOffOnlyTask(const QString& task) {
    return Catalogue::tr("la prova %1 si vola solo nel fly-off").arg(task);
}

QString noSuchRound(int round) {
    return Catalogue::tr("non c'è il round %1").arg(round);
}

QString tooManyGroups(int round, int most) {
    return Catalogue::tr("il round %1 ha più di %2 gruppi").arg(round).arg(most);
}

QString groupWithoutPilots(const QString& group, int round) {
    return Catalogue::tr("il gruppo %1 del round %2 non ha piloti").arg(group).arg(round);
}

// The group's name comes last in the sentence although the round is named first in both the call
// and the text; two groups "B" in round 4 give "il round 4 ha due gruppi B".
QString twoGroupsNamed(int round, const QString& group) {
    return Catalogue::tr("il round %1 ha due gruppi %2").arg(round).arg(group);
}

QString notAPilotOfTheContest(int pilot, const QString& group) {
    return Catalogue::tr("il pilota %1 del gruppo %2 non è un pilota della gara").arg(pilot).arg(group);
}

QString pilotFliesTwice(int pilot, int round) {
    return Catalogue::tr("il pilota %1 vola due volte nel round %2").arg(pilot).arg(round);
}

// States the order a reflight must keep: the pilot has to have flown the round in an earlier
// group. Being listed in a later group, or in none, is refused with this same text.
QString reflyerNotFlown(int pilot, int round, const QString& group) {
    return Catalogue::tr("il pilota %1 ripete il volo nel gruppo %2 del round %3 senza averlo volato in un gruppo "
                          "precedente")
        .arg(pilot)
        .arg(group)
        .arg(round);
}

QString drawRecordTooLong(int most) {
    return Catalogue::tr("il seme, il metodo e la qualità del sorteggio hanno al massimo %1 caratteri").arg(most);
}

// Speaks of a position in a list, where noSuchPilot speaks of a pilot's number. The place is
// printed as passed, with nothing added, so a caller counting from 0 has to add the one itself.
QString noPilotAtPlace(qsizetype place) {
    return Catalogue::tr("non c'è un pilota al posto %1").arg(place);
}

QString noSuchPilot(int pilot) {
    return Catalogue::tr("non c'è il pilota %1").arg(pilot);
}

QString pilotFlies(int pilot, qsizetype round, const QString& group) {
    return Catalogue::tr("il pilota %1 vola nel round %2, gruppo %3").arg(pilot).arg(round).arg(group);
}

QString noGroupAtPlace(int round, qsizetype place) {
    return Catalogue::tr("il round %1 non ha un gruppo al posto %2").arg(round).arg(place);
}

// Takes the field as text, because what is reported here could not be read as a pilot number.
QString notAPilotNumber(const QString& field) {
    return Catalogue::tr("\"%1\" non è un numero di pilota").arg(field);
}

// A contest store.

QString inStore(const QString& path, const QString& reason) {
    return Catalogue::tr("archivio di gara %1: %2").arg(path, reason);
}

// The first argument must be an infinitive phrase. With storeBringToVersion(5) the message begins
// "impossibile portarlo alla versione 5:" and the error follows.
QString storeCannot(const QString& doing, const QString& error) {
    return Catalogue::tr("impossibile %1: %2").arg(doing, error);
}

QString storeNoAnswer(const QString& statement) {
    return Catalogue::tr("nessuna risposta a %1").arg(statement);
}

QString storeInvalidContest(const QString& reason) {
    return Catalogue::tr("gara non valida: %1").arg(reason);
}

// The first number is the version found in the store, the second the one this program reads.
// Swapping them still gives a plausible sentence, so the order needs care at the call.
QString storeVersion(int version, int read) {
    return Catalogue::tr("versione %1, dove questo programma legge la %2").arg(version).arg(read);
}

QString storeProgressWithoutPhase(const QString& what) {
    return Catalogue::tr("una riga di avanzamento non nomina una fase (%1)").arg(what);
}

// An infinitive phrase without a subject, made to follow "impossibile" in storeCannot.
QString storeBringToVersion(int version) {
    return Catalogue::tr("portarlo alla versione %1").arg(version);
}

QString storeHeldBy(const QString& program, qint64 pid, const QString& host) {
    // The opening words are a header constant and not a literal here, so they go through
    // translated(). The first arg call fills %1 and %2 together; the process number and the host
    // then take the two markers left.
    return Catalogue::tr("%1 (%2, pid %3 su %4)").arg(translated(kStoreHeldElsewhere), program).arg(pid).arg(host);
}

QString storeCannotLock(const QString& lockFile) {
    return Catalogue::tr("impossibile tenere il file di blocco %1").arg(lockFile);
}

QString storeNoBackup(const QString& reason) {
    return Catalogue::tr("nessuna copia di riserva: %1").arg(reason);
}

QString storeCannotRename(const QString& file) {
    return Catalogue::tr("impossibile rinominare %1").arg(file);
}

QString storeCannotCopyBackup(const QString& backup) {
    return Catalogue::tr("impossibile copiare la copia di riserva %1").arg(backup);
}

QString storeKeptDrawInvalid(const QString& reason) {
    return Catalogue::tr("un sorteggio conservato non è una gara: %1").arg(reason);
}

// Differs from storeVersion in giving the way out: an older contest has to be opened in the
// program first.
QString storeOlderVersion(int version) {
    return Catalogue::tr("versione %1, più vecchia: la gara va aperta prima nel programma").arg(version);
}

QString storeNoKeptDraw(qint64 id) {
    return Catalogue::tr("nessun sorteggio conservato con il numero %1").arg(id);
}

QString storeSignalWithoutKind(const QString& what) {
    return Catalogue::tr("un segnale registrato senza tipo (%1)").arg(what);
}

// A contest CSV file.

QString atLine(int line, const QString& reason) {
    return Catalogue::tr("riga %1: %2").arg(line).arg(reason);
}

QString csvFieldTooLong(int most) {
    return Catalogue::tr("un campo è più lungo di %1 caratteri").arg(most);
}

QString csvTooManyFields(int most) {
    return Catalogue::tr("più di %1 campi").arg(most);
}

QString csvNoSuchRowKind(const QString& kind) {
    // The row kinds in brackets are keywords of the file and have to stay as they are in a
    // translation. They are written out by hand, so a new kind of row needs its word added here.
    return Catalogue::tr("\"%1\" non è un tipo di riga (contest, draw, pilot, round, group, reflight)").arg(kind);
}

QString csvFieldCount(const QString& kind, qsizetype count) {
    return Catalogue::tr("una riga %1 ha %2 campi").arg(kind).arg(count);
}

// Used where a row may have a varying number of fields; both bounds belong to the allowed range.
// "pilot", 3 and 5 give "una riga pilot ha da 3 a 5 campi".
QString csvFieldCountRange(const QString& kind, qsizetype least, qsizetype most) {
    return Catalogue::tr("una riga %1 ha da %2 a %3 campi").arg(kind).arg(least).arg(most);
}

QString csvContestNameTooLong(int most) {
    return Catalogue::tr("il nome della gara è più lungo di %1 caratteri").arg(most);
}

// The first value is text, quoted as found in the file, since it need not be a number at all; the
// second is the round expected at that point. "4" where 3 is due reads: round "4" dove viene il
// round 3.
QString csvRoundOutOfOrder(const QString& field, int next) {
    return Catalogue::tr("round \"%1\" dove viene il round %2").arg(field).arg(next);
}

// The place after the round's task accepts the mark or nothing, and the message tells the operator
// both choices.
QString csvNotAFlyOffMark(const QString& field) {
    return Catalogue::tr("\"%1\" dopo la prova del round, dove va \"fly-off\" o nulla").arg(field);
}

QString csvNotARoundNumber(const QString& field) {
    return Catalogue::tr("\"%1\" non è un numero di round").arg(field);
}

// The argument is the first row the file ought to have, not the one that was found.
QString csvNotAContestFile(const QString& firstRow) {
    return Catalogue::tr("non è un file di gara: la prima riga non è %1").arg(firstRow);
}

// The marker has no L in it, so the number is printed without thousands separators: 1048576 and
// not 1.048.576.
QString csvTooLarge(qsizetype most) {
    return Catalogue::tr("il file è più grande di %1 byte").arg(most);
}

// The version passed is the one expected, as the sentence says that the file is not that version.
QString csvWrongVersion(const QString& version) {
    return Catalogue::tr("non è la versione %1 del file di gara").arg(version);
}

QString csvCannotRead(const QString& path, const QString& why) {
    return Catalogue::tr("impossibile leggere %1: %2").arg(path, why);
}

// A list of pilots.

QString pilotListNoSuchColumn(const QString& column) {
    // The column names are what a list's header row may contain, so they stay untranslated. Like
    // the row kinds in csvNoSuchRowKind, they are plain text here and have to be kept in step by
    // hand.
    return Catalogue::tr("\"%1\" non è una colonna (name, FAI ID, nation, class, team, frequency, bib)")
        .arg(column);
}

QString pilotListColumnTwice(const QString& column) {
    return Catalogue::tr("la colonna \"%1\" è data due volte").arg(column);
}

// The bib is passed as text because it may not be a number. The range named here starts at 1,
// whereas bibOutOfRange names one that starts at 0.
QString pilotListBadBib(const QString& bib, int most) {
    return Catalogue::tr("il pettorale \"%1\" non è un numero da 1 a %2").arg(bib).arg(most);
}

// The draw.

QString drawGroupSizes(const std::vector<int>& sizes) {
    // Has to come first, since front() and back() may not be called on an empty vector.
    if (sizes.empty()) {
        return Catalogue::tr("nessun gruppo");
    }
    const auto groups = qsizetype(sizes.size());
    // Equal ends mean that all groups have one size, given the order the list must have. A single
    // group lands here too and gets its own singular wording: {8} gives "un gruppo da 8", {6, 6}
    // gives "2 gruppi da 6".
    if (sizes.front() == sizes.back()) {
        return groups == 1 ? Catalogue::tr("un gruppo da %1").arg(sizes.front())
                           : Catalogue::tr("%1 gruppi da %2").arg(groups).arg(sizes.front());
    }
    // Counts the groups of the first size; the rest are taken to have the last size. {6, 6, 5}
    // gives groups 3 and larger 2, so the text is "3 gruppi (2 da 6, 1 da 5)".
    const auto larger = qsizetype(std::count(sizes.begin(), sizes.end(), sizes.front()));
    return Catalogue::tr("%1 gruppi (%2 da %3, %4 da %5)")
        .arg(groups)
        .arg(larger)
        .arg(sizes.front())
        .arg(groups - larger)
        .arg(sizes.back());
}

// The limit comes before the refused value in the parameters, as it does in the sentence; both are
// ints, so the compiler would not notice a swap.
QString drawRoundsOutOfRange(int most, int rounds) {
    return Catalogue::tr("una gara vola da 1 a %1 round, non %2").arg(most).arg(rounds);
}

QString drawTooManyPilots(int most, int pilots) {
    return Catalogue::tr("un sorteggio prende al massimo %1 piloti, non %2").arg(most).arg(pilots);
}

// Both numbers come from the caller: 3 entered pilots need a missing of 2 to reach the 5 in the
// text. The 5 is written into the sentence, so a changed minimum means editing this text and the
// other F3K.9.1 ones that name it.
QString drawTooFewPilots(int pilots, int missing) {
    return Catalogue::tr("F3K.9.1: un gruppo vola con almeno 5 piloti; iscritti: %1, per un gruppo ne "
                         "mancano %2")
        .arg(pilots)
        .arg(missing);
}

QString drawLargestGroupTooSmall(int largest) {
    return Catalogue::tr("il gruppo più grande deve avere almeno un pilota, non %1").arg(largest);
}

// Explains why a draw cannot exist: more pilots share a frequency than there are groups to spread
// them over. It then offers two ways out, a smaller largest group with the split that would
// follow, or another frequency for some of the pilots.
QString drawSharedFrequency(qsizetype count, const QString& frequency, const QString& names,
                            int pilots, const std::vector<int>& sizes, int largest,
                            const std::vector<int>& largestSizes, qsizetype others) {
    // One group is said without its size, because the sentence has just given the number of pilots
    // that form it.
    const QString made = sizes.size() == 1 ? Catalogue::tr("un solo gruppo") : drawGroupSizes(sizes);
    // Eight markers are filled in one pass, so pilots' names and frequencies are never searched
    // for markers themselves. That overload takes strings, which is why the counts go through
    // QString::number first.
    return Catalogue::tr("F3K.2.5: mai due piloti su una frequenza in un gruppo, ma %1 piloti volano su %2 "
                         "(%3) e %4 piloti fanno %5; il gruppo più grande al massimo da %6 (%7), o un'altra "
                         "frequenza per %8 di loro, renderebbe possibile il sorteggio")
        .arg(QString::number(count), frequency, names, QString::number(pilots), made,
             QString::number(largest), drawGroupSizes(largestSizes), QString::number(others));
}

// The kept rounds are those a new draw must leave alone. The message is meant for the case where
// they account for all rounds, as it goes on to say that none is left to draw.
QString drawNoRoundLeft(int rounds, qsizetype kept) {
    return Catalogue::tr("dei %1 round ne restano fermi %2: nessuno da sorteggiare").arg(rounds).arg(kept);
}

QString drawKeptRoundsBreak(const QString& rule) {
    return Catalogue::tr("i round fermi violano una regola: %1").arg(rule);
}

// The rule opens the sentence, before the colon. The text claims that no draw was found, not that
// none exists, and therefore suggests fewer rounds or smaller groups to give the search more room.
QString drawNotFound(const QString& rule) {
    return Catalogue::tr("%1: nessun sorteggio trovato rispetta le regole; meno round o gruppi più piccoli "
                         "gli lascerebbero più spazio")
        .arg(rule);
}

// Names the largest group size that would satisfy the minimum. With 9 pilots, a largest of 5,
// sizes {5, 4} and keeping 9 it says that they make "2 gruppi (1 da 5, 1 da 4)" and that a largest
// group of 9 would keep the rule.
QString drawGroupsUnderFive(int pilots, int largest, const std::vector<int>& sizes, int keeping) {
    return Catalogue::tr("F3K.9.1: gruppi di almeno 5 piloti, ma %1 piloti in gruppi di al massimo %2 fanno "
                         "%3; il gruppo più grande da %4 rispetterebbe la regola")
        .arg(QString::number(pilots), QString::number(largest), drawGroupSizes(sizes),
             QString::number(keeping));
}

// A single group has the same pilots in each round, so the rule of differing groups cannot be met.
// A twoGroups above 0 is the largest size that would split the pilots in two, say 6 for 12 pilots;
// 0 or less says that no such size exists, and the text then names the 10 pilots needed.
QString drawOneGroup(int pilots, int largest, int twoGroups) {
    return twoGroups > 0
               ? Catalogue::tr("F3K.9.1: una composizione diversa a ogni round, ma %1 piloti in gruppi di al "
                               "massimo %2 volano come un solo gruppo a ogni round; il gruppo più grande da %3 "
                               "farebbe due gruppi")
                     .arg(pilots)
                     .arg(largest)
                     .arg(twoGroups)
               : Catalogue::tr("F3K.9.1: una composizione diversa a ogni round, ma %1 piloti in gruppi di al "
                               "massimo %2 volano come un solo gruppo a ogni round; due gruppi da 5 vogliono 10 "
                               "piloti")
                     .arg(pilots)
                     .arg(largest);
}

QString drawRoundsDrawn(qsizetype drawn, int asked) {
    return Catalogue::tr("%1 round sorteggiati su %2").arg(drawn).arg(asked);
}

QString drawPilotNotEntered(qsizetype round) {
    return Catalogue::tr("il round %1 nomina un pilota non iscritto").arg(round);
}

// The group is a number here, its position in a draw, whereas changeTwoOnFrequency reports the
// same rule with the group's name.
QString drawTwoOnFrequency(qsizetype round, qsizetype group, const QString& frequency) {
    return Catalogue::tr("F3K.2.5: round %1, il gruppo %2 ha due piloti su %3")
        .arg(round)
        .arg(group)
        .arg(frequency);
}

QString drawGroupFlownBefore(qsizetype round, qsizetype group) {
    return Catalogue::tr("F3K.9.1: round %1, il gruppo %2 vola come un gruppo di un round precedente")
        .arg(round)
        .arg(group);
}

QString drawSizesNotDrawn(qsizetype round, const std::vector<int>& sizes) {
    // The split is already a finished text when it goes in. For {6, 5} in round 2 the message ends
    // "non è sorteggiato in 2 gruppi (1 da 6, 1 da 5)".
    return Catalogue::tr("F3K.9.1: il round %1 non è sorteggiato in %2").arg(round).arg(drawGroupSizes(sizes));
}

QString drawPilotNotOnce(qsizetype round) {
    return Catalogue::tr("il round %1 non fa volare ogni pilota una volta").arg(round);
}

// A cue profile.

QString profileNoSuchPhaseKind(const QString& kind) {
    return Catalogue::tr("nessun tipo di fase si chiama %1").arg(kind);
}

// The section's name is the subject of the sentence, so it stands first and is shown without
// quotes.
QString profileTwice(const QString& section) {
    return Catalogue::tr("%1 c'è due volte").arg(section);
}

QString profileNotACueName(const QString& value) {
    return Catalogue::tr("non è il nome di un segnale: %1").arg(value);
}

QString profileNoSuchKey(const QString& key) {
    return Catalogue::tr("nessuna chiave si chiama %1").arg(key);
}

// --- Reasons a contest or a change to it is refused, for the pilots' result fields --------

QString directionControl(const QString& what) {
    return Catalogue::tr("%1 contiene un carattere di controllo della direzione").arg(what);
}

QString pilotFieldTooLong(int pilot, int most) {
    return Catalogue::tr("un campo del pilota %1 è più lungo di %2 caratteri").arg(pilot).arg(most);
}

// The value is quoted as entered, so that a code of the wrong length or with digits in it can be
// recognised.
QString notANation(int pilot, const QString& nation) {
    return Catalogue::tr("la nazione del pilota %1 è \"%2\", non tre lettere").arg(pilot).arg(nation);
}

QString notABibNumber(const QString& field) {
    return Catalogue::tr("\"%1\" non è un numero di pettorale").arg(field);
}

// Here 0 lies inside the allowed range, unlike in pilotListBadBib, so the two texts cannot stand
// in for each other.
QString bibOutOfRange(int pilot, int most) {
    return Catalogue::tr("il pettorale del pilota %1 non è da 0 a %2").arg(pilot).arg(most);
}

// --- A contest that does not open, or is not saved --------------------------------------

QString contestNotOpenedShort(bool heldElsewhere, const QString& file) {
    // Two full headings instead of a shared one with a word put in, so each can be translated
    // freely. The capitals are part of the catalogue entries; the file's name keeps its own case.
    return (heldElsewhere ? Catalogue::tr("GARA GIÀ APERTA: ") : Catalogue::tr("GARA NON APERTA: ")) + file;
}

QString contestNotOpened(const QString& reason) {
    return Catalogue::tr("Gara non aperta:\n") + reason;
}

// Asks a question after giving the reason. The time follows "delle", so it has to be a clock time
// such as 14:30 and not a date.
QString offerBackup(const QString& reason, const QString& backupTime) {
    return Catalogue::tr("La gara non si apre:\n%1\nRipristinare la copia di sicurezza delle %2?")
        .arg(reason, backupTime);
}

QString notSaved(const QString& problem) {
    return Catalogue::tr("La gara non viene salvata: ") + problem;
}

// --- The day's notices and the live page's panel ------------------------------------------

QString callUpShortened(bool warning, const QString& group, bool toNumbers) {
    return (warning ? Catalogue::tr("AVVISO ") : Catalogue::tr("CHIAMATA ")) + group +
           (toNumbers ? Catalogue::tr(": SOLO NUMERI") : Catalogue::tr(": SOLO INTESTAZIONE"));
}

// Uses two whole sentences, since the participle and adjective follow the noun's gender: "AVVISO"
// takes "OMESSO" and "LUNGO", "CHIAMATA" takes "OMESSA" and "LUNGA".
QString callUpLeftOut(bool warning, const QString& group) {
    return warning ? Catalogue::tr("AVVISO %1 OMESSO: TROPPO LUNGO").arg(group)
                   : Catalogue::tr("CHIAMATA %1 OMESSA: TROPPO LUNGA").arg(group);
}

// The jump is inserted as ready-made text, so its sign and unit are the caller's to supply.
QString dayRealigned(const QString& jump) {
    return Catalogue::tr("OROLOGIO %1: GARA RIALLINEATA").arg(jump);
}

QString livePageNoNetwork(const QString& address) {
    return Catalogue::tr("Nessuna rete: la pagina si apre solo su questo computer, ") + address;
}

// The sentence names the group before the round, the reverse of the parameters, so the arg calls
// are in the reverse order too. The same holds for several of the change messages that follow.
QString changeTouchesFlown(int round, const QString& group) {
    return Catalogue::tr("il gruppo %1 del round %2 è in volo, chiamato o ha volato: non cambia").arg(group).arg(round);
}

// Groups of one round may differ by one pilot at most: 7 and 6 are fine, 7 and 5 are refused.
// changeSizesApartFromFlown is the variant that compares groups still to fly with those already
// flown.
QString changeSizesApart(int round) {
    return Catalogue::tr("F3K.9.1: i gruppi del round %1 differirebbero di più di un pilota").arg(round);
}

QString changeTwoOnFrequency(int round, const QString& group, const QString& frequency) {
    return Catalogue::tr("F3K.2.5: il gruppo %1 del round %2 avrebbe due piloti su %3").arg(group).arg(round).arg(frequency);
}

QString changeGroupRepeats(int round, const QString& group, int earlierRound) {
    return Catalogue::tr("F3K.9.1: il gruppo %1 del round %2 volerebbe come un gruppo del round %3")
        .arg(group)
        .arg(round)
        .arg(earlierRound);
}

QString changeGroupUnderFive(int round, const QString& group, qsizetype pilots) {
    return Catalogue::tr("F3K.9.1: almeno 5 piloti per gruppo, ma il gruppo %1 del round %2 ne ha %3")
        .arg(group)
        .arg(round)
        .arg(pilots);
}

// Explains an exception to the largest size that was set: part of the round has been flown, so its
// remaining pilots can no longer be spread over all of its groups.
QString changeOverLargestGroup(int round, const QString& group, qsizetype pilots, int largest) {
    return Catalogue::tr("F3K.9.1: il gruppo %1 del round %2 ha %3 piloti, più del gruppo più grande fissato "
                          "(%4), perché il round è già in parte volato")
        .arg(group)
        .arg(round)
        .arg(pilots)
        .arg(largest);
}

QString changeTeamMatesTogether(int round, const QString& group, const QString& team) {
    // Team and group are filled together, then the round takes the marker left. The team stands
    // first because the sentence mentions it first, although it is the last parameter.
    return Catalogue::tr("CIAM C.16.2.6: compagni di squadra (%1) insieme nel gruppo %2 del round %3")
        .arg(team, group)
        .arg(round);
}

QString changeSizesApartFromFlown(int round) {
    return Catalogue::tr("F3K.9.1: nel round %1 i gruppi da volare differiscono di più di un pilota da quelli "
                          "volati")
        .arg(round);
}

// Tells why a pilot cannot be placed: in each group still to fly, the pilot's frequency is already
// in use. The round fills %1 and the pilot %2, the reverse of the parameters.
QString changeNoGroupFor(int pilot, int round) {
    return Catalogue::tr("F3K.2.5: nel round %1 nessun gruppo da volare prende il pilota %2 senza due piloti "
                          "sulla stessa frequenza")
        .arg(round)
        .arg(pilot);
}

QString changeNoOpenGroup(int round) {
    return Catalogue::tr("il round %1 non ha più gruppi da volare").arg(round);
}

QString changeNotFlown(int round, const QString& group) {
    return Catalogue::tr("F3K.9.6: il gruppo %1 del round %2 non ha ancora volato").arg(group).arg(round);
}

QString changeNotOfGroup(int pilot, int round, const QString& group) {
    return Catalogue::tr("il pilota %1 non vola nel gruppo %2 del round %3").arg(pilot).arg(group).arg(round);
}

QString changeNoSuchGroup(int round, const QString& group) {
    return Catalogue::tr("il round %1 non ha un gruppo %2").arg(round).arg(group);
}

// A new draw is limited to rounds where no group has been called, is flying or has flown; a single
// such group closes the round.
QString changeRoundNotOpen(int round) {
    return Catalogue::tr("il round %1 ha gruppi in volo, chiamati o volati: si sorteggiano solo i round da volare")
        .arg(round);
}

QString changeLateEntry(int pilot, const QString& name, const QStringList& places) {
    // The number fills %1, then the name and the joined places go in together, so the places are
    // not put into a marker that a name might contain. An empty list leaves nothing after the
    // colon.
    return Catalogue::tr("iscritto in ritardo il pilota %1 (%2): %3").arg(pilot).arg(name, places.join(QStringLiteral(", ")));
}

QString changeWithdrawal(int pilot, const QString& name, int fromRound) {
    return Catalogue::tr("ritirato il pilota %1 (%2) dal round %3").arg(pilot).arg(name).arg(fromRound);
}

// Describes a granted reflight. The last part tells where it is flown and fits the fragments from
// reflightInFollowingGroup, reflightInNewGroup and reflightWithOriginalGroup, which are in lower
// case for that purpose.
QString changeReflight(const QList<int>& pilots, int round, const QString& group, const QString& placed) {
    // QStringList has join() and a list of ints has not, so the numbers are turned into text
    // first: 4 and 9 become "4, 9".
    QStringList numbers;
    for (int pilot : pilots) {
        numbers.append(QString::number(pilot));
    }
    return Catalogue::tr("volo ripetuto per %1 del gruppo %2 del round %3: %4")
        .arg(numbers.join(QStringLiteral(", ")), group)
        .arg(round)
        .arg(placed);
}

QString flyOffNotAllScored(int scored, int rounds) {
    return Catalogue::tr("F3K.10.3: il fly-off viene dopo i round preliminari, e solo %1 dei %2 hanno tutti i punteggi")
        .arg(scored)
        .arg(rounds);
}

QString flyOffContestNotValid(int least) {
    return Catalogue::tr("F3K.10: la gara non è ancora valida, servono almeno %1 round di prove diverse prima del fly-off")
        .arg(least);
}

// The given count is the first parameter but the last in the sentence, after both bounds. Given 2,
// least 3 and most 6 read "da 3 a 6 round, qui le prove sono 2".
QString flyOffRoundCount(int given, int least, int most) {
    return Catalogue::tr("F3K.10.3: il fly-off ha da %1 a %2 round, qui le prove sono %3").arg(least).arg(most).arg(given);
}

// The upper bound is the number of ranked pilots, as more finalists than that cannot be picked.
// The lower bound of 2 is fixed in the text.
QString flyOffFinalistCount(int given, int pilots) {
    return Catalogue::tr("i finalisti vanno da 2 a %1, i piloti in classifica, non %2").arg(pilots).arg(given);
}

QString changeFlyOff(int fromRound, const QStringList& tasks, const QList<int>& pilots) {
    QStringList numbers;
    for (int pilot : pilots) {
        numbers.append(QString::number(pilot));
    }
    // The first round goes in alone, then the tasks and pilots together. Both lists keep the order
    // they were passed in.
    return Catalogue::tr("fly-off dal round %1 (%2), un gruppo dei primi della classifica: %3")
        .arg(fromRound)
        .arg(tasks.join(QStringLiteral(", ")), numbers.join(QStringLiteral(", ")));
}

// Begins with a semicolon because it continues another sentence, such as changeFlyOff's. The
// second number counts the finalists after the tie, so it can exceed the place of the cut: a tie
// at place 6 between two pilots gives 7.
QString flyOffTieAtCut(int place, int flying) {
    return Catalogue::tr("; a pari merito al %1° posto, volano tutti: %2 finalisti").arg(place).arg(flying);
}

QString changeRedraw(int fromRound, const QString& seed) {
    return Catalogue::tr("sorteggiati di nuovo i round dal %1, con i round volati fermi (seme %2)").arg(fromRound).arg(seed);
}

QString reflightInFollowingGroup(const QString& groups) {
    return Catalogue::tr("in un gruppo seguente (%1)").arg(groups);
}

QString reflightInNewGroup(const QString& group, const QList<int>& drawn, const QString& seed) {
    QStringList numbers;
    for (int pilot : drawn) {
        numbers.append(QString::number(pilot));
    }
    // With nobody drawn a dash fills the gap, as the sentence would otherwise break off after
    // "con". The seed is shown even then.
    return Catalogue::tr("in un nuovo gruppo %1 completato per sorteggio con %2 (seme %3)")
        .arg(group, numbers.isEmpty() ? QStringLiteral("-") : numbers.join(QStringLiteral(", ")), seed);
}

QString changeNotDrawnToTopUp(int pilot, int round, const QString& group) {
    return Catalogue::tr("F3K.9.6: il pilota %1 non è tra i sorteggiati per completare il volo ripetuto %2 del round %3")
        .arg(pilot)
        .arg(group)
        .arg(round);
}

// Reports that a pilot drawn to complete a reflight group declined, and who takes the place. A
// drawn of 0 means that nobody was left to draw, so the group flies one short; pilot numbers start
// at 1, which keeps 0 free for this.
QString changeTopUpDeclined(int pilot, int round, const QString& group, int drawn, const QString& seed) {
    if (drawn == 0) {
        return Catalogue::tr("il pilota %1 rinuncia al volo ripetuto %2 del round %3: nessun altro da sorteggiare, "
                             "il gruppo vola con un pilota in meno (seme %4)")
            .arg(pilot)
            .arg(group)
            .arg(round)
            .arg(seed);
    }
    return Catalogue::tr("il pilota %1 rinuncia al volo ripetuto %2 del round %3: sorteggiato al suo posto il pilota %4 "
                         "(seme %5)")
        .arg(pilot)
        .arg(group)
        .arg(round)
        .arg(drawn)
        .arg(seed);
}

QString reflightWithOriginalGroup(const QString& group) {
    return Catalogue::tr("con il proprio gruppo alla fine del round (%1)").arg(group);
}

QString changePronunciation(int pilot, const QString& name, const QString& pronunciation) {
    return Catalogue::tr("pronuncia del pilota %1 (%2): \"%3\"").arg(pilot).arg(name, pronunciation);
}

QString setStartNotATime(const QString& typed) {
    return Catalogue::tr("\"%1\" non è un'ora: si scrive 09:00").arg(typed);
}

// The present time is shown next to the refused one, so a wrong clock can be noticed. Both are cut
// to minutes, so a start passed by seconds may show the same time twice.
QString setStartPassed(QTime time, QTime now) {
    return Catalogue::tr("le %1 sono passate (ora %2)")
        .arg(time.toString(QStringLiteral("HH:mm")), now.toString(QStringLiteral("HH:mm")));
}

// Shows seconds when there are some, so that a start is not rounded in the notice: 09:00:00 gives
// "09:00" and 09:00:30 gives "09:00:30".
QString daySetToStart(QTime time) {
    return Catalogue::tr("INIZIO ALLE %1").arg(time.toString(time.second() == 0 ? QStringLiteral("HH:mm")
                                                                                 : QStringLiteral("HH:mm:ss")));
}

QString drawRecordLine(const QString& seed, const QString& method) {
    // Takes the draw as made elsewhere when both parts are missing. If one is present the usual
    // line is used, with the other part left blank.
    if (seed.isEmpty() && method.isEmpty()) {
        return Catalogue::tr("Sorteggio fatto altrove: senza seme né metodo");
    }
    return Catalogue::tr("Sorteggio: seme %1, %2").arg(seed, method);
}

QString changeDone(const QString& what) {
    return Catalogue::tr("Fatto: ") + what;
}

QString changeRefused(const QString& reason) {
    return Catalogue::tr("Rifiutato: ") + reason;
}

// The groups are counted over the whole contest and not per round. The end of the sentence warns
// that the import replaces the contest that is open.
QString importWholeContest(const QString& name, qsizetype pilots, qsizetype rounds, int groups) {
    return Catalogue::tr("gara \"%1\": %2 piloti, %3 round, %4 gruppi in tutto, al posto della gara aperta")
        .arg(name)
        .arg(pilots)
        .arg(rounds)
        .arg(groups);
}

QString importPilotLine(int pilot, const QString& name, const QString& team, const QString& frequency) {
    // A plain literal outside the catalogue, as it has no words to translate.
    QString line = QStringLiteral("%1 %2").arg(pilot).arg(name);
    for (const QString& field : {team, frequency}) {
        // An empty field is skipped with its separator, so no stray dot remains. Pilot 7 "Ada"
        // with team "Nord" and no frequency gives "7 Ada · Nord".
        if (!field.isEmpty()) {
            line += QStringLiteral(" · ") + field;
        }
    }
    return line;
}

QString importAlreadyEntered(int pilot, const QString& name) {
    return Catalogue::tr("già iscritto: %1 %2").arg(pilot).arg(name);
}

QString importPilotRefused(const QString& name, const QString& reason) {
    return Catalogue::tr("%1: %2").arg(name, reason);
}

QString importedContest(const QString& name) {
    return Catalogue::tr("importata la gara \"%1\"").arg(name);
}

QString importedPilots(const QStringList& names) {
    // The count is taken from the list itself, so the number and the names cannot disagree.
    return Catalogue::tr("importati %1 piloti: %2").arg(names.size()).arg(names.join(QStringLiteral(", ")));
}

// --- A score entry refused ----------------------------------------------------------------

QString flightTimeNegative(const QString& typed) {
    return Catalogue::tr("\"%1\" è negativo").arg(typed);
}

// Once minutes are given the seconds must stay below 60, so 1:75 is refused here and has to be
// typed as 2:15.
QString flightSecondsOver59(const QString& typed) {
    return Catalogue::tr("\"%1\": i secondi dopo i minuti sono 60 o più").arg(typed);
}

// The three examples are one and the same time in each accepted form: 1 minute and 23.4 seconds
// are 60 + 23.4 = 83.4 seconds.
QString notAFlightTime(const QString& typed) {
    return Catalogue::tr("\"%1\" non è un tempo di volo (83.4, 1:23.4 o 1.23.4)").arg(typed);
}

// The longest time arrives as text, so its decimals are formatted by the caller and are shown
// unchanged.
QString flightLongerThanAnyTask(const QString& typed, const QString& mostSeconds) {
    return Catalogue::tr("\"%1\" è più lungo di ogni tempo operativo (%2 s)").arg(typed, mostSeconds);
}

QString flightWithoutTarget(int flight) {
    return Catalogue::tr("il volo %1 non ha un obiettivo").arg(flight);
}

QString targetTooLong(int flight, const QString& target, const QString& most) {
    return Catalogue::tr("volo %1: un obiettivo di %2 s è più lungo di %3 s").arg(QString::number(flight), target, most);
}

QString allTargetsReached(int flight, int targets) {
    return Catalogue::tr("volo %1: tutti i %2 obiettivi sono raggiunti").arg(flight).arg(targets);
}

// A target may be changed once it has been reached; this is the refusal for one that was still
// open.
QString targetChangedUnreached(int flight, const QString& target) {
    return Catalogue::tr("il volo %1 cambia l'obiettivo di %2 s, che non è stato raggiunto")
        .arg(QString::number(flight), target);
}

QString tooManyAttempts(const QString& task, int most, qsizetype typed) {
    return Catalogue::tr("il task %1 ha %2 prove, non %3").arg(task).arg(most).arg(typed);
}

QString tooManyLaunches(const QString& task, int most, qsizetype typed) {
    return Catalogue::tr("il task %1 ammette %2 lanci, non %3").arg(task).arg(most).arg(typed);
}

// The time is compared with the attempt plus its landing window, and the last value is that sum,
// not the window alone.
QString attemptTooLong(qsizetype attempt, const QString& time, const QString& window) {
    return Catalogue::tr("prova %1: %2 s è più lungo della prova con la sua finestra di atterraggio (%3 s)")
        .arg(QString::number(attempt), time, window);
}

// Refuses flights that are each possible but do not fit together. The bound in seconds is passed
// in and not worked out from the minutes, because it need not be exactly 60 times their number.
QString flightsOverWorkingTime(int flights, const QString& sum, int minutes, const QString& bound) {
    return Catalogue::tr("%1 voli per %2 s in tutto non stanno in %3 minuti di tempo operativo (al più %4 s)")
        .arg(QString::number(flights), sum, QString::number(minutes), bound);
}

// Two values are possible for this kind of penalty, where penaltyOfHundred is for kinds that have
// just one.
QString safetyPenaltyPoints(const QString& penalty) {
    return Catalogue::tr("una penalità per %1 vale 100 o 300 punti").arg(penalty);
}

QString penaltyNamesItsFlight(const QString& penalty) {
    return Catalogue::tr("una penalità per %1 dice il suo volo").arg(penalty);
}

QString penaltyForTaskCOnly(const QString& penalty) {
    return Catalogue::tr("una penalità per %1 è solo del task C").arg(penalty);
}

QString penaltyOfHundred(const QString& penalty) {
    return Catalogue::tr("una penalità per %1 vale 100 punti").arg(penalty);
}

QString noRoundToScore(int round) {
    // The source text is the same as in noSuchRound, so both share one catalogue entry and one
    // translation.
    return Catalogue::tr("non c'è il round %1").arg(round);
}

QString noGroupInRound(int round, const QString& group) {
    return Catalogue::tr("il round %1 non ha il gruppo %2").arg(QString::number(round), group);
}

QString pilotNotInGroup(int pilot, const QString& group, int round) {
    // Has the source text of changeNotOfGroup and therefore the same catalogue entry, though the
    // parameters here come in another order.
    return Catalogue::tr("il pilota %1 non vola nel gruppo %2 del round %3")
        .arg(QString::number(pilot), group, QString::number(round));
}

QString roundTaskUnknown(int round, const QString& task) {
    return Catalogue::tr("round %1: \"%2\" non è un task").arg(QString::number(round), task);
}

QString storedScoreNotAnEntry(const QString& path, const QString& stored) {
    // The reason is completed first and then passed to inStore, which adds the path: "archivio di
    // gara", the path, a colon and the unreadable score in brackets.
    return inStore(path, Catalogue::tr("un punteggio non è leggibile (%1)").arg(stored));
}

QString storedScoreEmpty(const QString& path) {
    return inStore(path, Catalogue::tr("un punteggio è vuoto"));
}

// --- The console's score sheet, a pilot's scores and the results --------------------------

QString sheetTitle(int round, const QString& task, const QString& group, int sheet, int sheets) {
    return Catalogue::tr("ROUND %1 · TASK %2 · GRUPPO %3   (foglio %4 di %5, PagSu/PagGiù)")
        .arg(QString::number(round), task, group, QString::number(sheet), QString::number(sheets));
}

// Tells the scorer how a repeated flight counts: for the pilots named the new result stands even
// if it is worse, while the others in the group keep the better of their two.
QString reflightSheet(const QString& reflyers) {
    return Catalogue::tr("VOLO RIPETUTO per %1: per loro conta questo risultato, anche se peggiore; "
                         "gli altri piloti del gruppo tengono il migliore dei due")
        .arg(reflyers);
}

// Explains a task's boxes on the score sheet: how many there are, how the flights count, and the
// keys and marks for typing them.
QString taskFields(int boxes, int counting, int counted, const QString& mostSeconds, int minutes) {
    // The position in this array is the meaning of counting, so the entries must stay in the order
    // of the caller's numbering and new ones belong at the end. Entries 3 and 4 have no markers
    // and ignore counted and mostSeconds; entry 5 uses counted alone.
    const QString counts[] = {
        Catalogue::tr("contano gli ultimi %1 voli, ciascuno fino a %2 s").arg(QString::number(counted), mostSeconds),
        Catalogue::tr("contano i %1 voli migliori, ciascuno fino a %2 s").arg(QString::number(counted), mostSeconds),
        Catalogue::tr("%1 prove, ciascuna fino a %2 s").arg(QString::number(counted), mostSeconds),
        Catalogue::tr("i lanci in ordine, ciascuno fino al suo obiettivo"),
        Catalogue::tr("i 4 voli più lunghi su 240, 180, 120 e 60 s"),
        Catalogue::tr("obiettivo/tempo (60/61.4), fino a %1 obiettivi").arg(counted),
    };
    // A value outside the array gives an empty text instead of reading past its end; the sheet
    // then shows nothing between the colon and the semicolon. The cast keeps the comparison
    // between signed values.
    const QString count = counting >= 0 && counting < int(std::size(counts)) ? counts[counting] : QString();
    // The counting text has its own markers filled before it goes in here. With 5 boxes, counting
    // 1, counted 3, "200" and 10 minutes it begins "5 caselle: contano i 3 voli migliori, ciascuno
    // fino a 200 s; tempo operativo 10 min".
    return Catalogue::tr("%1 caselle: %2; tempo operativo %3 min. Invio: campo seguente, sui SEGNI salva. "
                          "SEGNI: G A S2 300S2 C 150P NF SQ. Ctrl+Z annulla, Esc esce dai campi")
        .arg(QString::number(boxes), count, QString::number(minutes));
}

QString pilotRefused(int pilot, const QString& reason) {
    return Catalogue::tr("Pilota %1: %2").arg(QString::number(pilot), reason);
}

QString scoreNotSaved(int round, const QString& group, int pilot, const QString& reason) {
    return Catalogue::tr("NON SALVATO round %1 gruppo %2 pilota %3: %4")
        .arg(QString::number(round), group, QString::number(pilot), reason);
}

QString scoreUndone(int round, const QString& group, const QString& pilot) {
    return Catalogue::tr("ANNULLATO: round %1 gruppo %2, %3").arg(QString::number(round), group, pilot);
}

QString missingScores(int round, const QString& group, const QString& pilots) {
    return Catalogue::tr("R%1 %2: %3").arg(QString::number(round), group, pilots);
}

QString nothingToJumpTo(const QString& typed) {
    return Catalogue::tr("\"%1\" non è un cartellino, un gruppo o un pilota della gara").arg(typed);
}

// Boxes must be filled without gaps, and the number given is that of the filled box after the gap,
// not of the empty one.
QString boxAfterEmptyBox(int box) {
    return Catalogue::tr("casella %1 dopo una casella vuota").arg(box);
}

// Places a reason at its box. Complete sentences such as notAFlightTime's can follow the colon,
// since they begin with the quoted input or in lower case.
QString inBox(int box, const QString& reason) {
    return Catalogue::tr("casella %1: %2").arg(QString::number(box), reason);
}

QString notACardMark(const QString& mark) {
    return Catalogue::tr("\"%1\" non è un segno del cartellino (G, A, S2, 300S2, C, 150P, NF, SQ)").arg(mark);
}

QString penaltyWords(int points, int kind, int flight) {
    // The kind is an index into a header array of source texts, which are translated at the moment
    // of use. An index outside it gives no name, so the points are still shown.
    const QString name = kind >= 0 && kind < int(std::size(kPenaltyKinds)) ? translated(kPenaltyKinds[kind])
                                                                          : QString();
    const QString words = QStringLiteral("%1 %2").arg(QString::number(points), name);
    // A flight of 0 or less means that the penalty belongs to no particular flight, and the ending
    // is left out. With flight 2 the text ends ", volo 2".
    return flight > 0 ? words + Catalogue::tr(", volo %1").arg(flight) : words;
}

QString pilotScoresTitle(const QString& pilot, const QString& pilotClass, const QString& team) {
    QString title = pilot + Catalogue::tr(" · ") + pilotClass;
    // The team is optional and takes its separator with it; the class is added on the line above
    // in any case.
    return team.isEmpty() ? title : title + Catalogue::tr(" · ") + team;
}

// Writes one line of the score history: the entry's number, when, where, who, and the value before
// and after. The id stands first in the line although it comes near the end of the parameters.
QString scoreChangeLine(const QString& at, int round, const QString& group, const QString& by,
                        const QString& before, const QString& after, qint64 id, qint64 undoes) {
    const QString line = Catalogue::tr("#%1 %2 R%3 %4 %5: %6 → %7")
                             .arg(QString::number(id), at, QString::number(round), group, by, before, after);
    // An undoes of 0 marks an ordinary change. Otherwise the line points back to the entry it
    // reverses: entry 12 with undoes 9 starts with "#12" and ends with "(annulla #9)".
    return undoes != 0 ? line + Catalogue::tr(" (annulla #%1)").arg(undoes) : line;
}

// Two counts are given because rounds alone are not enough: 6 rounds of 4 different tasks with a
// least of 5 are still short by one task.
QString contestNotValidYet(int rounds, int tasks, int least) {
    return Catalogue::tr("GARA NON ANCORA VALIDA: %1 round di %2 task diversi, ne servono %3")
        .arg(rounds)
        .arg(tasks)
        .arg(least);
}

// The fly-off settles the places from 1 to the number of finalists; the places below are not part
// of its claim.
QString flyOffDecides(int rounds, int finalists) {
    return Catalogue::tr("FLY-OFF: %1 ROUND COMPLETI, DECIDE I POSTI DA 1 A %2").arg(rounds).arg(finalists);
}

// The counterpart of flyOffDecides for too few complete rounds. The second number is the minimum
// needed in total, not how many are still missing.
QString flyOffDoesNotDecide(int rounds, int least) {
    return Catalogue::tr("FLY-OFF: %1 ROUND COMPLETI, NE SERVONO %2: NON DECIDE ANCORA").arg(rounds).arg(least);
}

QString exportWritten(const QString& path) {
    return Catalogue::tr("SCRITTO: ") + path;
}

QString exportNotWritten(const QString& reason) {
    return Catalogue::tr("NON SCRITTO: ") + reason;
}

}  // namespace veltaro::texts
