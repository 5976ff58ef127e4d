#pragma once

#include <QList>
#include <QString>
#include <QTime>
#include <QStringList>
#include <vector>

// Every text the program says to the operator in Italian: status-line texts and notices,
// message boxes and their titles, prompts, and the reasons of every refusal (a table
// edit, a CSV file, a contest store, a cue profile), so that the program speaks one
// language in one voice and a reader finds and checks every text in one place.
//
// The texts of the classic round are kept exactly as the operators have always read them,
// trailing spaces and spelling included ("READY ", "Vuoi uscire da programma?").
//
// Not here: the captions of the controls, which stay with the widgets that lay them out;
// the task catalogue's and the phase kinds' texts, which carry both round languages with
// the rule data they describe (fai/TaskCatalogue, fai/PhaseKind).
//
// Each text has one home here, in Italian; its English is in translations/veltaro_en.ts,
// which `cmake --build build --target veltaro_texts_lupdate` brings up to date.
//
// To add a text: put it in the section of the part that shows it, a fixed text as a
// `k...` constant and a text with values as a function that takes them (so a caller
// cannot leave a %1 unfilled), and call it from there. Reasons are lower case with no
// full stop: they follow "<what was refused>: " in a box or the status line.
namespace veltaro::texts {

// A text of the catalogue in the language the program speaks (ProgramLanguage.h): the
// texts below are its Italian sources, marked for the translation files; the functions
// give theirs translated already.
QString translated(const char* text);

// --- The classic round and its window ----------------------------------------------------

// The status line when a round ends or is reset, and (with its trailing space) when a
// round option is chosen, as at start-up.
inline constexpr char kReady[] = QT_TRANSLATE_NOOP("veltaro::texts", "READY");
inline constexpr char kReadyAfterOption[] = QT_TRANSLATE_NOOP("veltaro::texts", "READY ");
inline constexpr char kPreparation[] = QT_TRANSLATE_NOOP("veltaro::texts", "PREPARAZIONE");
inline constexpr char kWorkingTime[] = QT_TRANSLATE_NOOP("veltaro::texts", "TEMPO OPERATIVO");
inline constexpr char kLandingWindow[] = QT_TRANSLATE_NOOP("veltaro::texts", "ATTERRAGGIO IN 30 SECONDI");
// START with a zero preparation or working time.
inline constexpr char kZeroTimeRefused[] = QT_TRANSLATE_NOOP("veltaro::texts", "Il valore non puo essere 00.00.00");
inline constexpr char kInfoMessageTitle[] = QT_TRANSLATE_NOOP("veltaro::texts", "InfoMessage");
// The serial port boxes.
inline constexpr char kPortTitle[] = QT_TRANSLATE_NOOP("veltaro::texts", "InfoPort");
inline constexpr char kPortNotAvailable[] = QT_TRANSLATE_NOOP("veltaro::texts", "La porta non è disponibile");
QString portChosen(const QString& number);
// The close prompt and its title.
inline constexpr char kClosePrompt[] = QT_TRANSLATE_NOOP("veltaro::texts", "Vuoi uscire da programma?");
inline constexpr char kClosePromptTitle[] = QT_TRANSLATE_NOOP("veltaro::texts", "Veltaro ");
// The about box.
inline constexpr char kAboutWarning[] = QT_TRANSLATE_NOOP("veltaro::texts", "ATTENZIONE DISABILITARE SCREEN SAVER, E RISPARMIO ENERGETICO.");
inline constexpr char kSystemInfoUnavailable[] = QT_TRANSLATE_NOOP("veltaro::texts", "Le informazioni sul sistema non sono attualmente disponibili.");
QString aboutTitle(const QString& program);
QString aboutVersion(const QString& version, const QString& date);

// --- The F3K panel ------------------------------------------------------------------------

// After the name of a fly-off task in the task choice.
inline constexpr char kFlyOffMark[] = QT_TRANSLATE_NOOP("veltaro::texts", " (fly-off)");

// --- Notices of the program (start-up and during a round), in the notice line ----------

// At start-up when port 1 cannot be opened.
inline constexpr char kStartupPortMissing[] = QT_TRANSLATE_NOOP("veltaro::texts", "COM1 NON DISPONIBILE");
// Once, when the desktop cannot keep the computer awake.
inline constexpr char kCannotKeepAwake[] = QT_TRANSLATE_NOOP("veltaro::texts", "IMPOSSIBILE BLOCCARE LA SOSPENSIONE");
inline constexpr char kClockNotRegistered[] = QT_TRANSLATE_NOOP("veltaro::texts", "Registrazione del controllo non riuscita");
QString cueProfileRefused(const QString& reason);

// --- The contest panel, the table and the day --------------------------------------------

inline constexpr char kContestTitle[] = QT_TRANSLATE_NOOP("veltaro::texts", "Gara");
// The file choosers and the table's window.
inline constexpr char kNewContestTitle[] = QT_TRANSLATE_NOOP("veltaro::texts", "Nuova gara");
inline constexpr char kOpenContestTitle[] = QT_TRANSLATE_NOOP("veltaro::texts", "Apri gara");
inline constexpr char kImportCsvTitle[] = QT_TRANSLATE_NOOP("veltaro::texts", "Importa CSV");
inline constexpr char kExportCsvTitle[] = QT_TRANSLATE_NOOP("veltaro::texts", "Esporta CSV");
inline constexpr char kStoreFilter[] = QT_TRANSLATE_NOOP("veltaro::texts", "Gare (*.veltaro)");
inline constexpr char kCsvFilter[] = QT_TRANSLATE_NOOP("veltaro::texts", "CSV (*.csv);;Tutti i file (*)");
inline constexpr char kContestTableTitle[] = QT_TRANSLATE_NOOP("veltaro::texts", "Gara: piloti e sorteggio");
inline constexpr char kContestNotOpened[] = QT_TRANSLATE_NOOP("veltaro::texts", "Gara non aperta");
// A store that does not open at start-up: a few words in the notice line, the reason in
// a box, and the backup beside it offered.
QString contestNotOpenedShort(bool heldElsewhere, const QString& file);
QString contestNotOpened(const QString& reason);
QString offerBackup(const QString& reason, const QString& backupTime);
// An import over a contest that has flown.
inline constexpr char kCsvNoPilots[] = QT_TRANSLATE_NOOP("veltaro::texts", "il file non ha piloti");
inline constexpr char kCsvNoRounds[] = QT_TRANSLATE_NOOP("veltaro::texts", "il file non ha round");
inline constexpr char kReplaceFlownDraw[] = QT_TRANSLATE_NOOP("veltaro::texts", "La gara aperta ha già dei voli registrati.\n"
    "Sostituirne piloti e sorteggio con quelli del file?\n"
    "Gli attuali restano recuperabili (SORTEGGIO PREC.).");
// SORTEGGIO PREC.: the draw an import replaced, back in its place.
inline constexpr char kNoEarlierDraw[] = QT_TRANSLATE_NOOP("veltaro::texts", "Nessun sorteggio precedente");
inline constexpr char kNoDrawReplaced[] = QT_TRANSLATE_NOOP("veltaro::texts", "nessuna importazione ha sostituito questa gara");
inline constexpr char kDrawNotTakenBack[] = QT_TRANSLATE_NOOP("veltaro::texts", "Sorteggio non ripristinato");
// While the store cannot write: after the status line's text, and in its tooltip.
inline constexpr char kNotSaved[] = QT_TRANSLATE_NOOP("veltaro::texts", "  NON SALVATO");
QString notSaved(const QString& problem);
QString resumePrompt(const QString& contest);
inline constexpr char kContestNotCreated[] = QT_TRANSLATE_NOOP("veltaro::texts", "Gara non creata");
inline constexpr char kCsvRefused[] = QT_TRANSLATE_NOOP("veltaro::texts", "CSV rifiutato, nulla importato");
inline constexpr char kCsvNotImported[] = QT_TRANSLATE_NOOP("veltaro::texts", "CSV non importato");
inline constexpr char kCsvNotExported[] = QT_TRANSLATE_NOOP("veltaro::texts", "CSV non esportato");
inline constexpr char kNothingToExport[] = QT_TRANSLATE_NOOP("veltaro::texts", "Nulla da esportare");
inline constexpr char kNoContest[] = QT_TRANSLATE_NOOP("veltaro::texts", "Nessuna gara");
inline constexpr char kNoContestOpen[] = QT_TRANSLATE_NOOP("veltaro::texts", "Nessuna gara aperta");
inline constexpr char kNoContestOpenReason[] = QT_TRANSLATE_NOOP("veltaro::texts", "nessuna gara aperta");
inline constexpr char kOpenOrCreateFirst[] = QT_TRANSLATE_NOOP("veltaro::texts", "aprire o creare una gara prima");
inline constexpr char kEditRefused[] = QT_TRANSLATE_NOOP("veltaro::texts", "Modifica rifiutata");
inline constexpr char kDayRunning[] = QT_TRANSLATE_NOOP("veltaro::texts", "la giornata è in corso");
// INIZIA while a round of the window runs or stands stopped.
inline constexpr char kRoundRunning[] = QT_TRANSLATE_NOOP("veltaro::texts", "Un round è in corso: fermarlo prima.");
// The day's store could not record its progress.
QString storeFailedDuringDay(const QString& reason);
QString contestSummary(const QString& name, qsizetype pilots, qsizetype rounds, const QString& file);
QString voicesRendering(qsizetype texts);
QString voicesFailed(int failures, const QString& last);
inline constexpr char kContestOver[] = QT_TRANSLATE_NOOP("veltaro::texts", "GARA FINITA");
// The day's notices, on the status line's second line: a call-up (or its warning) that
// did not fit whole, shortened to the pilots' numbers or its heading, or left out; the
// day's clock taken again from the wall clock after a jump ("+60 s").
QString callUpShortened(bool warning, const QString& group, bool toNumbers);
QString callUpLeftOut(bool warning, const QString& group);
QString dayRealigned(const QString& jump);
inline constexpr char kDayPaused[] = QT_TRANSLATE_NOOP("veltaro::texts", "IN PAUSA  ");
inline constexpr char kDayNext[] = QT_TRANSLATE_NOOP("veltaro::texts", "PROSSIMO  ");
inline constexpr char kDayResume[] = QT_TRANSLATE_NOOP("veltaro::texts", "RIPRENDI");
inline constexpr char kDayPause[] = QT_TRANSLATE_NOOP("veltaro::texts", "PAUSA");
inline constexpr char kDayOver[] = QT_TRANSLATE_NOOP("veltaro::texts", "Giornata finita");
inline constexpr char kDayNotStarted[] = QT_TRANSLATE_NOOP("veltaro::texts", "Giornata non iniziata");
inline constexpr char kWaitingForFirstGroup[] = QT_TRANSLATE_NOOP("veltaro::texts", "In attesa del primo gruppo");
QString dayWhere(int round, const QString& task, const QString& group, qsizetype groups);
// What the day is doing, in the order of day::DayStatus.
inline constexpr const char* kDayStatuses[] = {
    QT_TRANSLATE_NOOP("veltaro::texts", "pronta"), QT_TRANSLATE_NOOP("veltaro::texts", "in volo"),
    QT_TRANSLATE_NOOP("veltaro::texts", "tra due gruppi"), QT_TRANSLATE_NOOP("veltaro::texts", "interrotta"),
    QT_TRANSLATE_NOOP("veltaro::texts", "finita")};
inline constexpr char kDayPausedSuffix[] = QT_TRANSLATE_NOOP("veltaro::texts", ", in pausa");

// --- The live page panel -------------------------------------------------------------------

inline constexpr char kLivePageOff[] = QT_TRANSLATE_NOOP("veltaro::texts", "Pagina live spenta");
QString livePageUnavailable(const QString& reason);
// With no network but loopback: the page opens only on this computer, at its address.
QString livePageNoNetwork(const QString& address);

// --- The console's score sheet, a pilot's scores and the results ---------------------------

inline constexpr char kNoSheets[] = QT_TRANSLATE_NOOP("veltaro::texts", "NESSUN SORTEGGIO: NESSUN FOGLIO PUNTEGGI");
// The sheet's heading: its round, task and group, and its place among the sheets.
QString sheetTitle(int round, const QString& task, const QString& group, int sheet, int sheets);
// A re-flight's sheet: whose re-flight it is (their numbers) and whose result counts.
QString reflightSheet(const QString& reflyers);
// What the task's fields take and what counts, in the order of scoring::Counting.
QString taskFields(int boxes, int counting, int counted, const QString& mostSeconds, int minutes);
// A pilot's entry: being typed, refused by the rules, waiting for its commit, committed,
// or not written.
inline constexpr char kScoreTyping[] = QT_TRANSLATE_NOOP("veltaro::texts", "DA SALVARE");
inline constexpr char kScoreRefused[] = QT_TRANSLATE_NOOP("veltaro::texts", "RIFIUTATO");
inline constexpr char kScoreSaving[] = QT_TRANSLATE_NOOP("veltaro::texts", "SALVATAGGIO…");
inline constexpr char kScoreSaved[] = QT_TRANSLATE_NOOP("veltaro::texts", "SALVATO");
inline constexpr char kScoreNotSaved[] = QT_TRANSLATE_NOOP("veltaro::texts", "NON SALVATO");
QString pilotRefused(int pilot, const QString& reason);
QString scoreNotSaved(int round, const QString& group, int pilot, const QString& reason);
inline constexpr char kUndoing[] = QT_TRANSLATE_NOOP("veltaro::texts", "ANNULLAMENTO…");
QString scoreUndone(int round, const QString& group, const QString& pilot);
// The flown groups with pilots still missing a score.
QString missingScores(int round, const QString& group, const QString& pilots);
inline constexpr char kNoScoreMissing[] = QT_TRANSLATE_NOOP("veltaro::texts", "nessuno");
QString nothingToJumpTo(const QString& typed);
// Why a field of the sheet is refused.
inline constexpr char kPokerBoxForm[] = QT_TRANSLATE_NOOP("veltaro::texts", "task E: l'obiettivo, una barra, poi il tempo (60/61.4)");
QString boxAfterEmptyBox(int box);
QString inBox(int box, const QString& reason);
QString notACardMark(const QString& mark);
// A penalty in words: its points, its kind (scoring::PenaltyKind), its flight (0: none).
QString penaltyWords(int points, int kind, int flight);
inline constexpr char kCardNotSigned[] = QT_TRANSLATE_NOOP("veltaro::texts", "cartellino non firmato: round a 0");
inline constexpr char kRoundDisqualified[] = QT_TRANSLATE_NOOP("veltaro::texts", "squalifica nel round: 0");
// A pilot's scores: the heading, a change of the audit trail and what an entry was.
QString pilotScoresTitle(const QString& pilot, const QString& pilotClass, const QString& team);
inline constexpr char kAskPilot[] = QT_TRANSLATE_NOOP("veltaro::texts", "Scrivere il numero di un pilota nel campo VAI A del foglio punteggi");
inline constexpr char kNoEntry[] = QT_TRANSLATE_NOOP("veltaro::texts", "nessuno");
QString scoreChangeLine(const QString& at, int round, const QString& group, const QString& by,
                        const QString& before, const QString& after, qint64 id, qint64 undoes);
// The ranking in the console: whether the contest is valid yet, an export written or not.
inline constexpr char kContestValid[] = QT_TRANSLATE_NOOP("veltaro::texts", "GARA VALIDA");
QString contestNotValidYet(int rounds, int tasks, int least);
inline constexpr char kNothingScoredYet[] = QT_TRANSLATE_NOOP("veltaro::texts", "NESSUN ROUND COMPLETO");
// The fly-off's ranking apart, above the preliminary one: whether it decides yet, and so
// what the preliminary ranking below it is.
QString flyOffDecides(int rounds, int finalists);
QString flyOffDoesNotDecide(int rounds, int least);
inline constexpr char kPreliminaryAfterFinalists[] =
    QT_TRANSLATE_NOOP("veltaro::texts", "CLASSIFICA PRELIMINARE: DOPO I FINALISTI VALE IL SUO ORDINE");
inline constexpr char kPreliminaryStands[] =
    QT_TRANSLATE_NOOP("veltaro::texts", "CLASSIFICA PRELIMINARE: VALE COME CLASSIFICA DELLA GARA");
QString exportWritten(const QString& path);
QString exportNotWritten(const QString& reason);

// --- Reasons a contest or a change to it is refused ---------------------------------------

QString blankText(const QString& what);
QString textTooLong(const QString& what, int most);
QString pilotName(int pilot);
QString groupNameOfRound(int round);
QString tooManyPilots(int most);
QString pilotNumberOutOfRange(int pilot, int most);
QString pilotNumberTwice(int pilot);
QString pronunciationTooLong(int pilot, int most);
QString tooManyRounds(int most);
QString noSuchTask(const QString& task);
QString flyOffOnlyTask(const QString& task);
QString noSuchRound(int round);
QString tooManyGroups(int round, int most);
QString groupWithoutPilots(const QString& group, int round);
QString twoGroupsNamed(int round, const QString& group);
QString notAPilotOfTheContest(int pilot, const QString& group);
QString pilotFliesTwice(int pilot, int round);
QString reflyerNotFlown(int pilot, int round, const QString& group);
QString drawRecordTooLong(int most);
QString noPilotAtPlace(qsizetype place);
QString noSuchPilot(int pilot);
QString pilotFlies(int pilot, qsizetype round, const QString& group);
QString noGroupAtPlace(int round, qsizetype place);
QString notAPilotNumber(const QString& field);
QString directionControl(const QString& what);
QString pilotFieldTooLong(int pilot, int most);
QString notANation(int pilot, const QString& nation);
QString bibOutOfRange(int pilot, int most);
QString notABibNumber(const QString& field);

// --- Reasons a score entry is refused (the scoring rules and the store) ------------------

inline constexpr char kNoFlightTime[] = QT_TRANSLATE_NOOP("veltaro::texts", "nessun tempo di volo scritto");
QString flightTimeNegative(const QString& typed);
QString flightSecondsOver59(const QString& typed);
QString notAFlightTime(const QString& typed);
QString flightLongerThanAnyTask(const QString& typed, const QString& mostSeconds);
QString flightWithoutTarget(int flight);
QString targetTooLong(int flight, const QString& target, const QString& most);
QString allTargetsReached(int flight, int targets);
QString targetChangedUnreached(int flight, const QString& target);
QString tooManyAttempts(const QString& task, int most, qsizetype typed);
QString tooManyLaunches(const QString& task, int most, qsizetype typed);
QString attemptTooLong(qsizetype attempt, const QString& time, const QString& window);
QString flightsOverWorkingTime(int flights, const QString& sum, int minutes, const QString& bound);
QString safetyPenaltyPoints(const QString& penalty);
QString penaltyNamesItsFlight(const QString& penalty);
inline constexpr char kPenaltyAboveZero[] = QT_TRANSLATE_NOOP("veltaro::texts", "una penalità vale più di 0 punti");
QString penaltyForTaskCOnly(const QString& penalty);
QString penaltyOfHundred(const QString& penalty);
// A penalty by its kind, in the order of scoring::PenaltyKind.
inline constexpr const char* kPenaltyKinds[] = {
    QT_TRANSLATE_NOOP("veltaro::texts", "fuori dai tempi del gruppo"),
    QT_TRANSLATE_NOOP("veltaro::texts", "atterraggio dopo l'ultima prova"),
    QT_TRANSLATE_NOOP("veltaro::texts", "area di sicurezza"),
    QT_TRANSLATE_NOOP("veltaro::texts", "lancio fuori dal campo"), QT_TRANSLATE_NOOP("veltaro::texts", "penalità")};
QString noRoundToScore(int round);
QString noGroupInRound(int round, const QString& group);
QString pilotNotInGroup(int pilot, const QString& group, int round);
QString roundTaskUnknown(int round, const QString& task);
inline constexpr char kNoScoreChangeToUndo[] = QT_TRANSLATE_NOOP("veltaro::texts", "nessuna modifica dei punteggi da annullare");
inline constexpr char kNoEntryToRemove[] = QT_TRANSLATE_NOOP("veltaro::texts", "nessun punteggio da togliere");
QString storedScoreNotAnEntry(const QString& path, const QString& stored);
QString storedScoreEmpty(const QString& path);

// --- Reasons a contest store is refused or cannot be written ------------------------------

// A store's reason, after the store's file.
QString inStore(const QString& path, const QString& reason);
QString storeCannot(const QString& doing, const QString& error);
QString storeNoAnswer(const QString& statement);
QString storeInvalidContest(const QString& reason);
QString storeVersion(int version, int read);
QString storeProgressWithoutPhase(const QString& what);
QString storeSignalWithoutKind(const QString& what);
inline constexpr char kStoreNoWriteAheadLog[] = QT_TRANSLATE_NOOP("veltaro::texts", "impossibile tenere il registro delle scritture (WAL)");
inline constexpr char kStoreExists[] = QT_TRANSLATE_NOOP("veltaro::texts", "il file esiste già");
inline constexpr char kStoreNoSuchFile[] = QT_TRANSLATE_NOOP("veltaro::texts", "il file non esiste");
inline constexpr char kStoreNotReadWrite[] = QT_TRANSLATE_NOOP("veltaro::texts", "il file non si può leggere e scrivere");
inline constexpr char kStoreNotAStore[] = QT_TRANSLATE_NOOP("veltaro::texts", "non è un archivio di gara");
// What the store could not do (after "impossibile").
inline constexpr char kStoreReadSettings[] = QT_TRANSLATE_NOOP("veltaro::texts", "leggerne le impostazioni");
inline constexpr char kStoreOpen[] = QT_TRANSLATE_NOOP("veltaro::texts", "aprirlo");
inline constexpr char kStoreSetUp[] = QT_TRANSLATE_NOOP("veltaro::texts", "impostarlo");
inline constexpr char kStoreCreate[] = QT_TRANSLATE_NOOP("veltaro::texts", "crearlo");
inline constexpr char kStoreMarkVersion[] = QT_TRANSLATE_NOOP("veltaro::texts", "segnarne la versione");
inline constexpr char kStoreWriteContest[] = QT_TRANSLATE_NOOP("veltaro::texts", "registrare la gara");
inline constexpr char kStoreReadContest[] = QT_TRANSLATE_NOOP("veltaro::texts", "leggere la gara");
inline constexpr char kStoreReplaceContest[] = QT_TRANSLATE_NOOP("veltaro::texts", "sostituire la gara");
inline constexpr char kStoreRecordProgress[] = QT_TRANSLATE_NOOP("veltaro::texts", "registrare l'avanzamento");
inline constexpr char kStoreReadProgress[] = QT_TRANSLATE_NOOP("veltaro::texts", "leggere l'avanzamento");
inline constexpr char kStoreLogSignals[] = QT_TRANSLATE_NOOP("veltaro::texts", "registrare i segnali");
inline constexpr char kStoreReadLog[] = QT_TRANSLATE_NOOP("veltaro::texts", "leggere il registro dei segnali");
inline constexpr char kStoreKeepReplacedDraw[] = QT_TRANSLATE_NOOP("veltaro::texts", "conservare il sorteggio sostituito");
inline constexpr char kStoreReadReplacedDraws[] = QT_TRANSLATE_NOOP("veltaro::texts", "leggere i sorteggi sostituiti");
inline constexpr char kStoreTakeDrawBack[] = QT_TRANSLATE_NOOP("veltaro::texts", "riprendere il sorteggio");
inline constexpr char kStoreRecordDrawEdit[] = QT_TRANSLATE_NOOP("veltaro::texts", "registrare la modifica del sorteggio");
inline constexpr char kStoreReadDrawEdits[] = QT_TRANSLATE_NOOP("veltaro::texts", "leggere le modifiche del sorteggio");
inline constexpr char kStoreWriteDayStart[] = QT_TRANSLATE_NOOP("veltaro::texts", "salvare l'ora di inizio della giornata");
inline constexpr char kStoreReadDayStart[] = QT_TRANSLATE_NOOP("veltaro::texts", "leggere l'ora di inizio della giornata");
inline constexpr char kStoreWriteDay[] = QT_TRANSLATE_NOOP("veltaro::texts", "scrivere la giornata");
inline constexpr char kStoreReadScore[] = QT_TRANSLATE_NOOP("veltaro::texts", "leggere un punteggio");
inline constexpr char kStoreSaveScore[] = QT_TRANSLATE_NOOP("veltaro::texts", "salvare un punteggio");
inline constexpr char kStoreReadScores[] = QT_TRANSLATE_NOOP("veltaro::texts", "leggere i punteggi");
inline constexpr char kStoreReadScoreChanges[] = QT_TRANSLATE_NOOP("veltaro::texts", "leggere le modifiche dei punteggi");
QString storeBringToVersion(int version);
// Why a store is not opened, not written durably, or not backed up.
inline constexpr char kStoreNotDurable[] = QT_TRANSLATE_NOOP("veltaro::texts", "impossibile scrivere in modo durevole");
inline constexpr char kStoreHeldElsewhere[] = QT_TRANSLATE_NOOP("veltaro::texts", "aperto in un altro programma");
QString storeHeldBy(const QString& program, qint64 pid, const QString& host);
QString storeCannotLock(const QString& lockFile);
QString storeNoBackup(const QString& reason);
QString storeCannotRename(const QString& file);
inline constexpr char kStoreCannotMoveAside[] = QT_TRANSLATE_NOOP("veltaro::texts", "impossibile spostarlo da parte");
QString storeCannotCopyBackup(const QString& backup);
QString storeKeptDrawInvalid(const QString& reason);
QString storeNoKeptDraw(qint64 id);
QString storeOlderVersion(int version);

// --- Reasons a contest CSV file is refused -------------------------------------------------

// A refusal at a line of a file (a CSV file, a cue profile).
QString atLine(int line, const QString& reason);
inline constexpr char kCsvQuoteNotClosed[] = QT_TRANSLATE_NOOP("veltaro::texts", "un campo tra virgolette non è chiuso");
inline constexpr char kCsvTextAfterQuote[] = QT_TRANSLATE_NOOP("veltaro::texts", "c'è del testo dopo un campo tra virgolette");
inline constexpr char kCsvQuoteInside[] = QT_TRANSLATE_NOOP("veltaro::texts", "una virgoletta dentro un campo senza virgolette");
QString csvFieldTooLong(int most);
inline constexpr char kCsvControlCharacter[] = QT_TRANSLATE_NOOP("veltaro::texts", "un campo contiene un carattere di controllo");
QString csvTooManyFields(int most);
QString csvNoSuchRowKind(const QString& kind);
QString csvFieldCount(const QString& kind, qsizetype count);
QString csvFieldCountRange(const QString& kind, qsizetype least, qsizetype most);
inline constexpr char kCsvNamedTwice[] = QT_TRANSLATE_NOOP("veltaro::texts", "la gara ha due nomi");
QString csvContestNameTooLong(int most);
inline constexpr char kCsvNameAfterRows[] = QT_TRANSLATE_NOOP("veltaro::texts", "la riga contest va prima dei piloti e dei round");
QString csvRoundOutOfOrder(const QString& field, int next);
QString csvNotAFlyOffMark(const QString& field);
QString csvNotARoundNumber(const QString& field);
QString csvNotAContestFile(const QString& firstRow);
QString csvTooLarge(qsizetype most);
inline constexpr char kCsvNotUtf8[] = QT_TRANSLATE_NOOP("veltaro::texts", "la riga non è in UTF-8");
inline constexpr char kCsvNotUtf16[] = QT_TRANSLATE_NOOP("veltaro::texts", "il file non è in UTF-16");
QString csvWrongVersion(const QString& version);
QString csvCannotRead(const QString& path, const QString& why);

// --- Reasons a list of pilots is refused (the draw's and the imports' pilots) -------------

inline constexpr char kPilotListNotUtf8[] = QT_TRANSLATE_NOOP("veltaro::texts", "il file non è in UTF-8");
QString pilotListNoSuchColumn(const QString& column);
QString pilotListColumnTwice(const QString& column);
inline constexpr char kPilotListNoNameColumn[] = QT_TRANSLATE_NOOP("veltaro::texts", "l'intestazione non ha la colonna \"name\"");
inline constexpr char kPilotListRowTooLong[] = QT_TRANSLATE_NOOP("veltaro::texts", "la riga ha più campi delle colonne dell'intestazione");
inline constexpr char kPilotListNoName[] = QT_TRANSLATE_NOOP("veltaro::texts", "il pilota non ha nome");
QString pilotListBadBib(const QString& bib, int most);
inline constexpr char kPilotListNoHeader[] = QT_TRANSLATE_NOOP("veltaro::texts", "il file non ha la riga d'intestazione");

// --- Reasons no draw can be made, and the rules a draw bends or breaks ---------------------

// A round's groups by their sizes, the larger first ("3 gruppi (2 da 6, 1 da 5)").
QString drawGroupSizes(const std::vector<int>& sizes);
QString drawRoundsOutOfRange(int most, int rounds);
QString drawTooManyPilots(int most, int pilots);
QString drawTooFewPilots(int pilots, int missing);
QString drawLargestGroupTooSmall(int largest);
// Pilots on one frequency than there are groups: what would make the draw possible.
QString drawSharedFrequency(qsizetype count, const QString& frequency, const QString& names,
                            int pilots, const std::vector<int>& sizes, int largest,
                            const std::vector<int>& largestSizes, qsizetype others);
QString drawNoRoundLeft(int rounds, qsizetype kept);
QString drawKeptRoundsBreak(const QString& rule);
QString drawNotFound(const QString& rule);
QString drawGroupsUnderFive(int pilots, int largest, const std::vector<int>& sizes, int keeping);
// twoGroups: the largest group that makes two, or 0 when the pilots are too few for two.
QString drawOneGroup(int pilots, int largest, int twoGroups);
QString drawRoundsDrawn(qsizetype drawn, int asked);
QString drawPilotNotEntered(qsizetype round);
QString drawTwoOnFrequency(qsizetype round, qsizetype group, const QString& frequency);
QString drawGroupFlownBefore(qsizetype round, qsizetype group);
QString drawSizesNotDrawn(qsizetype round, const std::vector<int>& sizes);
QString drawPilotNotOnce(qsizetype round);

// --- Reasons a cue profile is refused -------------------------------------------------------

QString profileNoSuchPhaseKind(const QString& kind);
QString profileTwice(const QString& section);
inline constexpr char kProfileExpectedLine[] = QT_TRANSLATE_NOOP("veltaro::texts", "attesi [tipo] oppure chiave = valore");
QString profileNotACueName(const QString& value);
inline constexpr char kProfileMinutesLeftYesOrNo[] = QT_TRANSLATE_NOOP("veltaro::texts", "minutes_left vale yes o no");
inline constexpr char kProfileCallsForm[] = QT_TRANSLATE_NOOP("veltaro::texts", "le chiamate sono \"SECONDI_MANCANTI SEGNALE\", separate da virgole");
QString profileNoSuchKey(const QString& key);
inline constexpr char kProfileTooLarge[] = QT_TRANSLATE_NOOP("veltaro::texts", "più grande di quanto un profilo possa essere");

// --- Changes of the draw while the day runs (each refusal and warning names its rule) -----

QString changeTouchesFlown(int round, const QString& group);
QString changeSizesApart(int round);
QString changeTwoOnFrequency(int round, const QString& group, const QString& frequency);
QString changeGroupRepeats(int round, const QString& group, int earlierRound);
QString changeGroupUnderFive(int round, const QString& group, qsizetype pilots);
// A late pilot taken into a full group of a round partly flown, where no group can be added.
QString changeOverLargestGroup(int round, const QString& group, qsizetype pilots, int largest);
QString changeTeamMatesTogether(int round, const QString& group, const QString& team);
QString changeSizesApartFromFlown(int round);
QString changeNoGroupFor(int pilot, int round);
QString changeNoOpenGroup(int round);
QString changeNotFlown(int round, const QString& group);
QString changeNotOfGroup(int pilot, int round, const QString& group);
QString changeNoSuchGroup(int round, const QString& group);
inline constexpr char kChangeNoReflyers[] = QT_TRANSLATE_NOOP("veltaro::texts", "nessun pilota per cui ripetere il volo");
QString changeRoundNotOpen(int round);
QString changeLateEntry(int pilot, const QString& name, const QStringList& places);
QString changeWithdrawal(int pilot, const QString& name, int fromRound);
QString changeReflight(const QList<int>& pilots, int round, const QString& group, const QString& placed);
QString changeRedraw(int fromRound, const QString& seed);
QString reflightInFollowingGroup(const QString& groups);
QString reflightInNewGroup(const QString& group, const QList<int>& drawn, const QString& seed);
QString changeNotDrawnToTopUp(int pilot, int round, const QString& group);
// The pilot who declined, and the one drawn in their place (0: nobody left to draw).
QString changeTopUpDeclined(int pilot, int round, const QString& group, int drawn, const QString& seed);
QString reflightWithOriginalGroup(const QString& group);
QString changePronunciation(int pilot, const QString& name, const QString& pronunciation);
inline constexpr char kFlyOffThereAlready[] = QT_TRANSLATE_NOOP("veltaro::texts", "la gara ha già i round del fly-off");
QString flyOffNotAllScored(int scored, int rounds);
QString flyOffContestNotValid(int least);
QString flyOffRoundCount(int given, int least, int most);
QString flyOffFinalistCount(int given, int pilots);
QString changeFlyOff(int fromRound, const QStringList& tasks, const QList<int>& pilots);
QString flyOffTieAtCut(int place, int flying);
QString changeDone(const QString& what);
QString changeRefused(const QString& reason);
inline constexpr char kChangeNoContest[] = QT_TRANSLATE_NOOP("veltaro::texts", "nessuna gara aperta");
inline constexpr char kChangePanelTitle[] = QT_TRANSLATE_NOOP("veltaro::texts", "Modifiche del sorteggio durante la giornata");
// The kinds of change, in the panel's order.
inline constexpr char kChangeKindLateEntry[] = QT_TRANSLATE_NOOP("veltaro::texts", "Iscrizione tardiva");
inline constexpr char kChangeKindWithdrawal[] = QT_TRANSLATE_NOOP("veltaro::texts", "Ritiro");
inline constexpr char kChangeKindReflight[] = QT_TRANSLATE_NOOP("veltaro::texts", "Volo ripetuto");
inline constexpr char kChangeKindRedraw[] = QT_TRANSLATE_NOOP("veltaro::texts", "Nuovo sorteggio dei round da volare");
inline constexpr char kChangeKindPronunciation[] = QT_TRANSLATE_NOOP("veltaro::texts", "Pronuncia");
inline constexpr char kChangeKindImport[] = QT_TRANSLATE_NOOP("veltaro::texts", "Importa piloti o gara");
inline constexpr char kChangeKindDeclined[] = QT_TRANSLATE_NOOP("veltaro::texts", "Rinuncia di un sorteggiato al volo ripetuto");
inline constexpr char kChangeKindFlyOff[] = QT_TRANSLATE_NOOP("veltaro::texts", "Fly-off dei primi della classifica");
inline constexpr char kDrawTrailTitle[] = QT_TRANSLATE_NOOP("veltaro::texts", "Registro del sorteggio");
// "Sorteggio: seme 42, veltaro-draw 1 ..." ("fatto altrove" without a seed).
QString drawRecordLine(const QString& seed, const QString& method);
inline constexpr char kImportAfterStart[] = QT_TRANSLATE_NOOP(
    "veltaro::texts", "la gara e il sorteggio si sostituiscono solo prima che voli o sia chiamato il primo gruppo");
QString importWholeContest(const QString& name, qsizetype pilots, qsizetype rounds, int groups);
QString importPilotLine(int pilot, const QString& name, const QString& team, const QString& frequency);
QString importAlreadyEntered(int pilot, const QString& name);
QString importPilotRefused(const QString& name, const QString& reason);
QString importedContest(const QString& name);
QString importedPilots(const QStringList& names);

// --- The day set to start by itself at a time of day ---------------------------------------

inline constexpr char kSetStartCaption[] = QT_TRANSLATE_NOOP("veltaro::texts", "INIZIO ALLE");
inline constexpr char kSetStartSet[] = QT_TRANSLATE_NOOP("veltaro::texts", "FISSA");
inline constexpr char kSetStartCancel[] = QT_TRANSLATE_NOOP("veltaro::texts", "ANNULLA");
inline constexpr char kSetStartDayBegun[] = QT_TRANSLATE_NOOP("veltaro::texts", "la giornata è già iniziata");
inline constexpr char kSetStartCancelled[] = QT_TRANSLATE_NOOP("veltaro::texts", "Inizio fissato annullato");
QString setStartNotATime(const QString& typed);
QString setStartPassed(QTime time, QTime now);
// "INIZIO ALLE 09:00": the moment the day waits for, on the console and the contest panel.
QString daySetToStart(QTime time);

}  // namespace veltaro::texts
