<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="it">
<context>
    <name>veltaro::ContestPanel</name>
    <message>
        <source>GARA</source>
        <translation>EVENT</translation>
    </message>
    <message>
        <source>NUOVA</source>
        <translation>NEW</translation>
    </message>
    <message>
        <source>APRI</source>
        <translation>OPEN</translation>
    </message>
    <message>
        <source>IMPORTA CSV</source>
        <translation>IMPORT CSV</translation>
    </message>
    <message>
        <source>ESPORTA CSV</source>
        <translation>EXPORT CSV</translation>
    </message>
    <message>
        <source>TABELLA</source>
        <translation>TABLE</translation>
    </message>
    <message>
        <source>SORTEGGIO PREC.</source>
        <translation>EARLIER DRAW</translation>
    </message>
    <message>
        <source>PAUSA TRA GRUPPI (min)</source>
        <translation>GROUP GAP (min)</translation>
    </message>
    <message>
        <source>SOVRAPPOSTA</source>
        <translation>OVERLAPPING</translation>
    </message>
    <message>
        <source>INIZIA</source>
        <translation>START</translation>
    </message>
    <message>
        <source>FERMA</source>
        <translation>STOP</translation>
    </message>
    <message>
        <source>RIPETI</source>
        <translation>REFLY</translation>
    </message>
    <message>
        <source>SALTA</source>
        <translation>SKIP</translation>
    </message>
    <message>
        <source>INDIETRO</source>
        <translation>BACK</translation>
    </message>
    <message>
        <source>CHIAMATA LUNGA</source>
        <translation>LONG CALL-UP</translation>
    </message>
    <message>
        <source>Solo numeri</source>
        <translation>Numbers only</translation>
    </message>
    <message>
        <source>Solo intestazione</source>
        <translation>Heading only</translation>
    </message>
    <message>
        <source>CONSOLE</source>
        <translation>CONSOLE</translation>
    </message>
</context>
<context>
    <name>veltaro::ContestTable</name>
    <message>
        <source>NUMERO</source>
        <translation>NUMBER</translation>
    </message>
    <message>
        <source>NOME</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>PRONUNCIA</source>
        <translation>PRONUNCIATION</translation>
    </message>
    <message>
        <source>ROUND</source>
        <translation>ROUND</translation>
    </message>
    <message>
        <source>TASK</source>
        <translation>TASK</translation>
    </message>
    <message>
        <source>GRUPPO</source>
        <translation>GROUP</translation>
    </message>
    <message>
        <source>PILOTI</source>
        <translation>PILOTS</translation>
    </message>
    <message>
        <source>AGGIUNGI PILOTA</source>
        <translation>ADD PILOT</translation>
    </message>
    <message>
        <source>TOGLI PILOTA</source>
        <translation>REMOVE PILOT</translation>
    </message>
    <message>
        <source>AGGIUNGI ROUND</source>
        <translation>ADD ROUND</translation>
    </message>
    <message>
        <source>AGGIUNGI GRUPPO</source>
        <translation>ADD GROUP</translation>
    </message>
    <message>
        <source>SORTEGGIO (numeri dei piloti)</source>
        <translation>DRAW (pilot numbers)</translation>
    </message>
    <message>
        <source>PILOTA %1</source>
        <translation>PILOT %1</translation>
    </message>
</context>
<context>
    <name>veltaro::DisplayPanel</name>
    <message>
        <source>DISPLAY</source>
        <translation>DISPLAY</translation>
    </message>
    <message>
        <source>PORTA 1 (COM DEL SETUP)</source>
        <translation>PORT 1 (COM OF THE SETUP)</translation>
    </message>
    <message>
        <source>PORTA 2</source>
        <translation>PORT 2</translation>
    </message>
    <message>
        <source>GRUPPO IN VOLO</source>
        <translation>GROUP IN THE AIR</translation>
    </message>
    <message>
        <source>PREPARAZIONE SOVRAPPOSTA</source>
        <translation>OVERLAPPING PREPARATION</translation>
    </message>
    <message>
        <source>FORMATO</source>
        <translation>FORMAT</translation>
    </message>
    <message>
        <source>COM</source>
        <translation>COM</translation>
    </message>
    <message>
        <source>OROLOGIO</source>
        <translation>CLOCK</translation>
    </message>
</context>
<context>
    <name>veltaro::FaiPanel</name>
    <message>
        <source>TASK F3K</source>
        <translation>F3K TASK</translation>
    </message>
    <message>
        <source>CLASSICO</source>
        <translation>CLASSIC</translation>
    </message>
    <message>
        <source>PREPARAZIONE (min)</source>
        <translation>PREPARATION (min)</translation>
    </message>
    <message>
        <source>ANTICIPO AUDIO (ms)</source>
        <translation>AUDIO LEAD (ms)</translation>
    </message>
    <message>
        <source>LINGUA</source>
        <translation>LANGUAGE</translation>
    </message>
</context>
<context>
    <name>veltaro::LivePanel</name>
    <message>
        <source>PAGINA LIVE</source>
        <translation>LIVE PAGE</translation>
    </message>
    <message>
        <source>ATTIVA</source>
        <translation>ON</translation>
    </message>
    <message>
        <source>PORTA</source>
        <translation>PORT</translation>
    </message>
    <message>
        <source>INDIRIZZO</source>
        <translation>ADDRESS</translation>
    </message>
</context>
<context>
    <name>veltaro::RoundFace</name>
    <message>
        <source>PREPARAZIONE</source>
        <translation>PREPARATION</translation>
    </message>
    <message>
        <source>TEMPO OPERATIVO</source>
        <translation>WORKING TIME</translation>
    </message>
    <message>
        <source>ATTERRAGGIO</source>
        <translation>LANDING</translation>
    </message>
</context>
<context>
    <name>veltaro::SetupPanel</name>
    <message>
        <source>VOCE</source>
        <translation>VOICE</translation>
    </message>
    <message>
        <source> PREPARAZIONE</source>
        <translation> PREPARATION</translation>
    </message>
    <message>
        <source> ATTERRAGGIO</source>
        <translation> LANDING</translation>
    </message>
    <message>
        <source>TO 9 MINUTI</source>
        <translation>WT 9 MIN</translation>
    </message>
    <message>
        <source>TO 8 MINUTI</source>
        <translation>WT 8 MIN</translation>
    </message>
    <message>
        <source>TO 7 MINUTI</source>
        <translation>WT 7 MIN</translation>
    </message>
    <message>
        <source>TO 6 MINUTI</source>
        <translation>WT 6 MIN</translation>
    </message>
    <message>
        <source>TO 5 MINUTI</source>
        <translation>WT 5 MIN</translation>
    </message>
    <message>
        <source>TO 4 MINUTI</source>
        <translation>WT 4 MIN</translation>
    </message>
    <message>
        <source>TO 3 MINUTI</source>
        <translation>WT 3 MIN</translation>
    </message>
    <message>
        <source>TO 2 MINUTI</source>
        <translation>WT 2 MIN</translation>
    </message>
    <message>
        <source>TO 1 MINUTO</source>
        <translation>WT 1 MIN</translation>
    </message>
    <message>
        <source>TO 30 SECONDI</source>
        <translation>WT 30 SEC</translation>
    </message>
    <message>
        <source>ITALIANO</source>
        <translation>ITALIAN</translation>
    </message>
    <message>
        <source>INGLESE</source>
        <translation>ENGLISH</translation>
    </message>
    <message>
        <source>BEEP</source>
        <translation>BEEP</translation>
    </message>
    <message>
        <source>TASK</source>
        <translation>TASK</translation>
    </message>
    <message>
        <source>TO 10 MINUTI</source>
        <translation>WT 10 MIN</translation>
    </message>
    <message>
        <source>PROVA E</source>
        <translation>TASK E</translation>
    </message>
    <message>
        <source>TO LIBERO</source>
        <translation>FREE WT</translation>
    </message>
    <message>
        <source>ZOK</source>
        <translation>ZOK</translation>
    </message>
    <message>
        <source>Loop</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>TIMER IN PRIMO PIANO</source>
        <translation>TIMER ALWAYS ON TOP</translation>
    </message>
</context>
<context>
    <name>veltaro::console::ConsoleWindow</name>
    <message>
        <source>IN PROGRAMMA</source>
        <translation>SCHEDULED</translation>
    </message>
    <message>
        <source>PROSSIMO</source>
        <translation>NEXT</translation>
    </message>
    <message>
        <source>IN PREPARAZIONE</source>
        <translation>IN PREPARATION</translation>
    </message>
    <message>
        <source>IN VOLO</source>
        <translation>IN THE AIR</translation>
    </message>
    <message>
        <source>VOLATO</source>
        <translation>FLOWN</translation>
    </message>
    <message>
        <source>RIPETUTO</source>
        <translation>REFLOWN</translation>
    </message>
    <message>
        <source>SALTATO</source>
        <translation>SKIPPED</translation>
    </message>
    <message>
        <source>INIZIA</source>
        <translation>START</translation>
    </message>
    <message>
        <source>PAUSA</source>
        <translation>PAUSE</translation>
    </message>
    <message>
        <source>RIPRENDI</source>
        <translation>RESUME</translation>
    </message>
    <message>
        <source>FERMA</source>
        <translation>STOP</translation>
    </message>
    <message>
        <source>RIPETI</source>
        <translation>REFLY</translation>
    </message>
    <message>
        <source>SALTA</source>
        <translation>SKIP</translation>
    </message>
    <message>
        <source>INDIETRO</source>
        <translation>BACK</translation>
    </message>
    <message>
        <source>%1? DI NUOVO [%2]</source>
        <translation>%1? AGAIN [%2]</translation>
    </message>
    <message>
        <source>%1 ×2 [%2]</source>
        <translation>%1 ×2 [%2]</translation>
    </message>
    <message>
        <source>FINE PREVISTA %1</source>
        <translation>PROJECTED END %1</translation>
    </message>
    <message>
        <source>TEMA SCURO</source>
        <translation>DARK THEME</translation>
    </message>
    <message>
        <source>TEMA CHIARO</source>
        <translation>LIGHT THEME</translation>
    </message>
    <message>
        <source>Veltaro - console di gara</source>
        <translation>Veltaro - contest console</translation>
    </message>
    <message>
        <source>GRUPPO</source>
        <translation>GROUP</translation>
    </message>
    <message>
        <source>STATO</source>
        <translation>STATE</translation>
    </message>
    <message>
        <source>INIZIO</source>
        <translation>START</translation>
    </message>
    <message>
        <source>TABELLONE [F12]</source>
        <translation>BOARD [F12]</translation>
    </message>
    <message>
        <source>Premere due volte entro %1 s</source>
        <translation>Press twice within %1 s</translation>
    </message>
    <message>
        <source>La giornata è in corso: chiudere la console? La giornata continua.</source>
        <translation>The day is running: close the console? The day goes on.</translation>
    </message>
    <message>
        <source>CHIUDI</source>
        <translation>CLOSE</translation>
    </message>
    <message>
        <source>RESTA APERTA</source>
        <translation>KEEP OPEN</translation>
    </message>
    <message>
        <source>SORTEGGIO</source>
        <translation>DRAW</translation>
    </message>
</context>
<context>
    <name>veltaro::console::DrawChangePanel</name>
    <message>
        <source>Modifica</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Pilota</source>
        <translation>Pilot</translation>
    </message>
    <message>
        <source>Nome o pronuncia</source>
        <translation>Name or pronunciation</translation>
    </message>
    <message>
        <source>Round</source>
        <translation>Round</translation>
    </message>
    <message>
        <source>Gruppo</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Piloti del volo ripetuto</source>
        <translation>Pilots of the re-flight</translation>
    </message>
    <message>
        <source>Gruppo più grande</source>
        <translation>Largest group</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>File da importare</source>
        <translation>File to import</translation>
    </message>
    <message>
        <source>ANTEPRIMA</source>
        <translation>PREVIEW</translation>
    </message>
    <message>
        <source>APPLICA</source>
        <translation>APPLY</translation>
    </message>
    <message>
        <source>Finalisti</source>
        <translation>Finalists</translation>
    </message>
    <message>
        <source>Prove del fly-off</source>
        <translation>Fly-off tasks</translation>
    </message>
</context>
<context>
    <name>veltaro::console::FieldBoard</name>
    <message>
        <source>Veltaro - tabellone</source>
        <translation>Veltaro - field board</translation>
    </message>
</context>
<context>
    <name>veltaro::console::OutputHealth</name>
    <message>
        <source>APERTA</source>
        <translation>OPEN</translation>
    </message>
    <message>
        <source>CHIUSA</source>
        <translation>CLOSED</translation>
    </message>
    <message>
        <source>PORTA 1</source>
        <translation>PORT 1</translation>
    </message>
    <message>
        <source>PORTA 2</source>
        <translation>PORT 2</translation>
    </message>
    <message>
        <source>PAGINA</source>
        <translation>PAGE</translation>
    </message>
    <message>
        <source>%1 CLIENT</source>
        <translation>%1 CLIENTS</translation>
    </message>
    <message>
        <source>SPENTA</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>GARA</source>
        <translation>CONTEST</translation>
    </message>
    <message>
        <source>SALVATA</source>
        <translation>SAVED</translation>
    </message>
    <message>
        <source>NON SALVATO</source>
        <translation>NOT SAVED</translation>
    </message>
    <message>
        <source>NESSUNA</source>
        <translation>NONE</translation>
    </message>
    <message>
        <source>VEGLIA</source>
        <translation>AWAKE</translation>
    </message>
    <message>
        <source>ATTIVA</source>
        <translation>ON</translation>
    </message>
    <message>
        <source>NO</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>BLOCCATA</source>
        <translation>STUCK</translation>
    </message>
    <message>
        <source>la linea non accetta i messaggi</source>
        <translation>the line does not take the messages</translation>
    </message>
    <message>
        <source>DISCO</source>
        <translation>DISK</translation>
    </message>
    <message>
        <source>liberi in %1</source>
        <translation>free in %1</translation>
    </message>
    <message>
        <source>AUDIO</source>
        <translation>SOUND</translation>
    </message>
    <message>
        <source>NON PROVATO</source>
        <translation>NOT TRIED</translation>
    </message>
    <message>
        <source>PRONTO</source>
        <translation>READY</translation>
    </message>
    <message>
        <source>ASSENTE</source>
        <translation>MISSING</translation>
    </message>
    <message>
        <source>il server del suono non risponde: i segnali non suonano</source>
        <translation>the sound server does not answer: the cues do not sound</translation>
    </message>
    <message>
        <source>PRIORITÀ</source>
        <translation>PRIORITY</translation>
    </message>
    <message>
        <source>ALTA</source>
        <translation>HIGH</translation>
    </message>
    <message>
        <source>NORMALE</source>
        <translation>NORMAL</translation>
    </message>
</context>
<context>
    <name>veltaro::console::RoundView</name>
    <message>
        <source>IN ATTESA</source>
        <translation>WAITING</translation>
    </message>
    <message>
        <source>ROUND %1 · GRUPPO %2 · %3</source>
        <translation>ROUND %1 · GROUP %2 · %3</translation>
    </message>
    <message>
        <source>PROSSIMO: %1</source>
        <translation>NEXT: %1</translation>
    </message>
    <message>
        <source>PREPARAZIONE TRA</source>
        <translation>PREPARATION IN</translation>
    </message>
    <message>
        <source>NESSUN ROUND IN CORSO</source>
        <translation>NO ROUND RUNNING</translation>
    </message>
    <message>
        <source>ORA</source>
        <translation>TIME</translation>
    </message>
    <message>
        <source>GRUPPO %1: %2  %3</source>
        <translation>GROUP %1: %2  %3</translation>
    </message>
    <message>
        <source>PREPARAZIONE %1</source>
        <translation>PREPARATION %1</translation>
    </message>
    <message>
        <source>IN VOLO %1</source>
        <translation>IN THE AIR %1</translation>
    </message>
    <message>
        <source>PROSSIMO %1/%2</source>
        <translation>NEXT %1/%2</translation>
    </message>
</context>
<context>
    <name>veltaro::texts</name>
    <message>
        <source>La porta selezionata è la COM</source>
        <translation>The port chosen is COM</translation>
    </message>
    <message>
        <source>Informazioni su </source>
        <translation>About </translation>
    </message>
    <message>
        <source>Versione %1 del %2</source>
        <translation>Version %1 of %2</translation>
    </message>
    <message>
        <source>Profilo dei segnali rifiutato: </source>
        <translation>Cue profile refused: </translation>
    </message>
    <message>
        <source>Riprendere la gara?
</source>
        <translation>Resume the contest?
</translation>
    </message>
    <message>
        <source>La gara non viene salvata:
</source>
        <translation>The contest is not being saved:
</translation>
    </message>
    <message>
        <source>%1  (%2 piloti, %3 round)  %4</source>
        <translation>%1  (%2 pilots, %3 rounds)  %4</translation>
    </message>
    <message>
        <source>VOCI: %1 testi, preparati in sottofondo</source>
        <translation>VOICES: %1 texts, being prepared in the background</translation>
    </message>
    <message>
        <source>VOCI NON RIUSCITE: %1 (ultima: %2)</source>
        <translation>VOICES FAILED: %1 (last: %2)</translation>
    </message>
    <message>
        <source>Round %1 (%2), gruppo %3 di %4</source>
        <translation>Round %1 (%2), group %3 of %4</translation>
    </message>
    <message>
        <source>Pagina live non disponibile, </source>
        <translation>Live page not available, </translation>
    </message>
    <message>
        <source>%1 è vuoto</source>
        <translation>%1 is empty</translation>
    </message>
    <message>
        <source>%1 è più lungo di %2 caratteri</source>
        <translation>%1 is longer than %2 characters</translation>
    </message>
    <message>
        <source>il nome del pilota %1</source>
        <translation>the name of pilot %1</translation>
    </message>
    <message>
        <source>un nome di gruppo del round %1</source>
        <translation>a group name of round %1</translation>
    </message>
    <message>
        <source>più di %1 piloti</source>
        <translation>more than %1 pilots</translation>
    </message>
    <message>
        <source>il numero di pilota %1 non è tra 1 e %2</source>
        <translation>pilot number %1 is not between 1 and %2</translation>
    </message>
    <message>
        <source>il numero di pilota %1 è dato due volte</source>
        <translation>pilot number %1 is given twice</translation>
    </message>
    <message>
        <source>la pronuncia del pilota %1 è più lunga di %2 caratteri</source>
        <translation>the pronunciation of pilot %1 is longer than %2 characters</translation>
    </message>
    <message>
        <source>più di %1 round</source>
        <translation>more than %1 rounds</translation>
    </message>
    <message>
        <source>&quot;%1&quot; non è una prova del catalogo</source>
        <translation>&quot;%1&quot; is not a task of the catalogue</translation>
    </message>
    <message>
        <source>non c&apos;è il round %1</source>
        <translation>there is no round %1</translation>
    </message>
    <message>
        <source>il round %1 ha più di %2 gruppi</source>
        <translation>round %1 has more than %2 groups</translation>
    </message>
    <message>
        <source>il gruppo %1 del round %2 non ha piloti</source>
        <translation>group %1 of round %2 has no pilots</translation>
    </message>
    <message>
        <source>il round %1 ha due gruppi %2</source>
        <translation>round %1 has two groups %2</translation>
    </message>
    <message>
        <source>il pilota %1 del gruppo %2 non è un pilota della gara</source>
        <translation>pilot %1 of group %2 is not a pilot of the contest</translation>
    </message>
    <message>
        <source>il pilota %1 vola due volte nel round %2</source>
        <translation>pilot %1 flies twice in round %2</translation>
    </message>
    <message>
        <source>non c&apos;è un pilota al posto %1</source>
        <translation>there is no pilot at place %1</translation>
    </message>
    <message>
        <source>non c&apos;è il pilota %1</source>
        <translation>there is no pilot %1</translation>
    </message>
    <message>
        <source>il pilota %1 vola nel round %2, gruppo %3</source>
        <translation>pilot %1 flies in round %2, group %3</translation>
    </message>
    <message>
        <source>il round %1 non ha un gruppo al posto %2</source>
        <translation>round %1 has no group at place %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; non è un numero di pilota</source>
        <translation>&quot;%1&quot; is not a pilot number</translation>
    </message>
    <message>
        <source>archivio di gara %1: %2</source>
        <translation>contest store %1: %2</translation>
    </message>
    <message>
        <source>impossibile %1: %2</source>
        <translation>cannot %1: %2</translation>
    </message>
    <message>
        <source>nessuna risposta a %1</source>
        <translation>no answer to %1</translation>
    </message>
    <message>
        <source>gara non valida: %1</source>
        <translation>invalid contest: %1</translation>
    </message>
    <message>
        <source>versione %1, dove questo programma legge la %2</source>
        <translation>version %1, where this program reads version %2</translation>
    </message>
    <message>
        <source>una riga di avanzamento non nomina una fase (%1)</source>
        <translation>a progress row names no phase (%1)</translation>
    </message>
    <message>
        <source>portarlo alla versione %1</source>
        <translation>bring it to version %1</translation>
    </message>
    <message>
        <source>%1 (%2, pid %3 su %4)</source>
        <translation>%1 (%2, pid %3 on %4)</translation>
    </message>
    <message>
        <source>impossibile tenere il file di blocco %1</source>
        <translation>cannot hold the lock file %1</translation>
    </message>
    <message>
        <source>nessuna copia di riserva: %1</source>
        <translation>no backup: %1</translation>
    </message>
    <message>
        <source>impossibile rinominare %1</source>
        <translation>cannot rename %1</translation>
    </message>
    <message>
        <source>impossibile copiare la copia di riserva %1</source>
        <translation>cannot copy the backup %1</translation>
    </message>
    <message>
        <source>un sorteggio conservato non è una gara: %1</source>
        <translation>a kept draw is not a contest: %1</translation>
    </message>
    <message>
        <source>versione %1, più vecchia: la gara va aperta prima nel programma</source>
        <translation>version %1, older: open the contest in the program first</translation>
    </message>
    <message>
        <source>nessun sorteggio conservato con il numero %1</source>
        <translation>no kept draw with number %1</translation>
    </message>
    <message>
        <source>un segnale registrato senza tipo (%1)</source>
        <translation>a logged signal without a kind (%1)</translation>
    </message>
    <message>
        <source>riga %1: %2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>un campo è più lungo di %1 caratteri</source>
        <translation>a field is longer than %1 characters</translation>
    </message>
    <message>
        <source>più di %1 campi</source>
        <translation>more than %1 fields</translation>
    </message>
    <message>
        <source>una riga %1 ha %2 campi</source>
        <translation>a %1 row has %2 fields</translation>
    </message>
    <message>
        <source>una riga %1 ha da %2 a %3 campi</source>
        <translation>a %1 row has %2 to %3 fields</translation>
    </message>
    <message>
        <source>il nome della gara è più lungo di %1 caratteri</source>
        <translation>the contest&apos;s name is longer than %1 characters</translation>
    </message>
    <message>
        <source>round &quot;%1&quot; dove viene il round %2</source>
        <translation>round &quot;%1&quot; where round %2 comes</translation>
    </message>
    <message>
        <source>&quot;%1&quot; non è un numero di round</source>
        <translation>&quot;%1&quot; is not a round number</translation>
    </message>
    <message>
        <source>non è un file di gara: la prima riga non è %1</source>
        <translation>not a contest file: the first row is not %1</translation>
    </message>
    <message>
        <source>il file è più grande di %1 byte</source>
        <translation>the file is larger than %1 bytes</translation>
    </message>
    <message>
        <source>non è la versione %1 del file di gara</source>
        <translation>not version %1 of the contest file</translation>
    </message>
    <message>
        <source>impossibile leggere %1: %2</source>
        <translation>cannot read %1: %2</translation>
    </message>
    <message>
        <source>nessun tipo di fase si chiama %1</source>
        <translation>no phase kind is called %1</translation>
    </message>
    <message>
        <source>%1 c&apos;è due volte</source>
        <translation>%1 is there twice</translation>
    </message>
    <message>
        <source>non è il nome di un segnale: %1</source>
        <translation>not the name of a cue: %1</translation>
    </message>
    <message>
        <source>nessuna chiave si chiama %1</source>
        <translation>no key is called %1</translation>
    </message>
    <message>
        <source>%1 contiene un carattere di controllo della direzione</source>
        <translation>%1 holds a direction control character</translation>
    </message>
    <message>
        <source>un campo del pilota %1 è più lungo di %2 caratteri</source>
        <translation>a field of pilot %1 is longer than %2 characters</translation>
    </message>
    <message>
        <source>la nazione del pilota %1 è &quot;%2&quot;, non tre lettere</source>
        <translation>the nation of pilot %1 is &quot;%2&quot;, not three letters</translation>
    </message>
    <message>
        <source>&quot;%1&quot; non è un numero di pettorale</source>
        <translation>&quot;%1&quot; is not a bib number</translation>
    </message>
    <message>
        <source>il pettorale del pilota %1 non è da 0 a %2</source>
        <translation>the bib of pilot %1 is not from 0 to %2</translation>
    </message>
    <message>
        <source>GARA GIÀ APERTA: </source>
        <translation>CONTEST OPEN ELSEWHERE: </translation>
    </message>
    <message>
        <source>GARA NON APERTA: </source>
        <translation>CONTEST NOT OPENED: </translation>
    </message>
    <message>
        <source>Gara non aperta:
</source>
        <translation>Contest not opened:
</translation>
    </message>
    <message>
        <source>La gara non si apre:
%1
Ripristinare la copia di sicurezza delle %2?</source>
        <translation>The contest does not open:
%1
Restore the backup of %2?</translation>
    </message>
    <message>
        <source>La gara non viene salvata: </source>
        <translation>The contest is not being saved: </translation>
    </message>
    <message>
        <source>AVVISO </source>
        <translation>WARNING </translation>
    </message>
    <message>
        <source>CHIAMATA </source>
        <translation>CALL-UP </translation>
    </message>
    <message>
        <source>: SOLO NUMERI</source>
        <translation>: NUMBERS ONLY</translation>
    </message>
    <message>
        <source>: SOLO INTESTAZIONE</source>
        <translation>: HEADING ONLY</translation>
    </message>
    <message>
        <source>AVVISO %1 OMESSO: TROPPO LUNGO</source>
        <translation>WARNING %1 LEFT OUT: TOO LONG</translation>
    </message>
    <message>
        <source>CHIAMATA %1 OMESSA: TROPPO LUNGA</source>
        <translation>CALL-UP %1 LEFT OUT: TOO LONG</translation>
    </message>
    <message>
        <source>OROLOGIO %1: GARA RIALLINEATA</source>
        <translation>CLOCK %1: CONTEST REALIGNED</translation>
    </message>
    <message>
        <source>Nessuna rete: la pagina si apre solo su questo computer, </source>
        <translation>No network: the page opens only on this computer, </translation>
    </message>
    <message>
        <source>READY</source>
        <translation>READY</translation>
    </message>
    <message>
        <source>READY </source>
        <translation>READY </translation>
    </message>
    <message>
        <source>PREPARAZIONE</source>
        <translation>PREPARATION</translation>
    </message>
    <message>
        <source>TEMPO OPERATIVO</source>
        <translation>WORKING TIME</translation>
    </message>
    <message>
        <source>ATTERRAGGIO IN 30 SECONDI</source>
        <translation>LANDING IN 30 SECONDS</translation>
    </message>
    <message>
        <source>Il valore non puo essere 00.00.00</source>
        <translation>The value cannot be 00.00.00</translation>
    </message>
    <message>
        <source>InfoMessage</source>
        <translation>InfoMessage</translation>
    </message>
    <message>
        <source>InfoPort</source>
        <translation>InfoPort</translation>
    </message>
    <message>
        <source>La porta non è disponibile</source>
        <translation>The port is not available</translation>
    </message>
    <message>
        <source>Vuoi uscire da programma?</source>
        <translation>Do you want to quit the program?</translation>
    </message>
    <message>
        <source>Veltaro </source>
        <translation>Veltaro </translation>
    </message>
    <message>
        <source>ATTENZIONE DISABILITARE SCREEN SAVER, E RISPARMIO ENERGETICO.</source>
        <translation>WARNING: TURN OFF THE SCREEN SAVER AND POWER SAVING.</translation>
    </message>
    <message>
        <source> (fly-off)</source>
        <translation> (fly-off)</translation>
    </message>
    <message>
        <source>COM1 NON DISPONIBILE</source>
        <translation>COM1 NOT AVAILABLE</translation>
    </message>
    <message>
        <source>IMPOSSIBILE BLOCCARE LA SOSPENSIONE</source>
        <translation>CANNOT PREVENT SUSPEND</translation>
    </message>
    <message>
        <source>Registrazione del controllo non riuscita</source>
        <translation>Registering the control failed</translation>
    </message>
    <message>
        <source>Gara</source>
        <translation>Contest</translation>
    </message>
    <message>
        <source>Nuova gara</source>
        <translation>New contest</translation>
    </message>
    <message>
        <source>Apri gara</source>
        <translation>Open contest</translation>
    </message>
    <message>
        <source>Importa CSV</source>
        <translation>Import CSV</translation>
    </message>
    <message>
        <source>Esporta CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>Gare (*.veltaro)</source>
        <translation>Contests (*.veltaro)</translation>
    </message>
    <message>
        <source>CSV (*.csv);;Tutti i file (*)</source>
        <translation>CSV (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>Gara: piloti e sorteggio</source>
        <translation>Contest: pilots and draw</translation>
    </message>
    <message>
        <source>Gara non aperta</source>
        <translation>Contest not opened</translation>
    </message>
    <message>
        <source>il file non ha piloti</source>
        <translation>the file has no pilots</translation>
    </message>
    <message>
        <source>il file non ha round</source>
        <translation>the file has no rounds</translation>
    </message>
    <message>
        <source>La gara aperta ha già dei voli registrati.
Sostituirne piloti e sorteggio con quelli del file?
Gli attuali restano recuperabili (SORTEGGIO PREC.).</source>
        <translation>The open contest already has flights recorded.
Replace its pilots and draw with the file&apos;s?
The present ones can be taken back (SORTEGGIO PREC.).</translation>
    </message>
    <message>
        <source>Nessun sorteggio precedente</source>
        <translation>No earlier draw</translation>
    </message>
    <message>
        <source>nessuna importazione ha sostituito questa gara</source>
        <translation>no import has replaced this contest</translation>
    </message>
    <message>
        <source>Sorteggio non ripristinato</source>
        <translation>Draw not taken back</translation>
    </message>
    <message>
        <source>  NON SALVATO</source>
        <translation>  NOT SAVED</translation>
    </message>
    <message>
        <source>Gara non creata</source>
        <translation>Contest not created</translation>
    </message>
    <message>
        <source>CSV rifiutato, nulla importato</source>
        <translation>CSV refused, nothing imported</translation>
    </message>
    <message>
        <source>CSV non importato</source>
        <translation>CSV not imported</translation>
    </message>
    <message>
        <source>CSV non esportato</source>
        <translation>CSV not exported</translation>
    </message>
    <message>
        <source>Nulla da esportare</source>
        <translation>Nothing to export</translation>
    </message>
    <message>
        <source>Nessuna gara</source>
        <translation>No contest</translation>
    </message>
    <message>
        <source>Nessuna gara aperta</source>
        <translation>No contest open</translation>
    </message>
    <message>
        <source>nessuna gara aperta</source>
        <translation>no contest open</translation>
    </message>
    <message>
        <source>aprire o creare una gara prima</source>
        <translation>open or create a contest first</translation>
    </message>
    <message>
        <source>Modifica rifiutata</source>
        <translation>Change refused</translation>
    </message>
    <message>
        <source>la giornata è in corso</source>
        <translation>the day is running</translation>
    </message>
    <message>
        <source>Un round è in corso: fermarlo prima.</source>
        <translation>A round is running: stop it first.</translation>
    </message>
    <message>
        <source>GARA FINITA</source>
        <translation>CONTEST OVER</translation>
    </message>
    <message>
        <source>IN PAUSA  </source>
        <translation>PAUSED  </translation>
    </message>
    <message>
        <source>PROSSIMO  </source>
        <translation>NEXT  </translation>
    </message>
    <message>
        <source>RIPRENDI</source>
        <translation>RESUME</translation>
    </message>
    <message>
        <source>PAUSA</source>
        <translation>PAUSE</translation>
    </message>
    <message>
        <source>Giornata finita</source>
        <translation>Day over</translation>
    </message>
    <message>
        <source>Giornata non iniziata</source>
        <translation>Day not started</translation>
    </message>
    <message>
        <source>In attesa del primo gruppo</source>
        <translation>Waiting for the first group</translation>
    </message>
    <message>
        <source>pronta</source>
        <translation>ready</translation>
    </message>
    <message>
        <source>in volo</source>
        <translation>in the air</translation>
    </message>
    <message>
        <source>tra due gruppi</source>
        <translation>between two groups</translation>
    </message>
    <message>
        <source>interrotta</source>
        <translation>interrupted</translation>
    </message>
    <message>
        <source>finita</source>
        <translation>over</translation>
    </message>
    <message>
        <source>, in pausa</source>
        <translation>, paused</translation>
    </message>
    <message>
        <source>Pagina live spenta</source>
        <translation>Live page off</translation>
    </message>
    <message>
        <source>impossibile tenere il registro delle scritture (WAL)</source>
        <translation>cannot keep the write-ahead log (WAL)</translation>
    </message>
    <message>
        <source>il file esiste già</source>
        <translation>the file exists already</translation>
    </message>
    <message>
        <source>il file non esiste</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>il file non si può leggere e scrivere</source>
        <translation>the file cannot be read and written</translation>
    </message>
    <message>
        <source>non è un archivio di gara</source>
        <translation>not a contest store</translation>
    </message>
    <message>
        <source>leggerne le impostazioni</source>
        <translation>read its settings</translation>
    </message>
    <message>
        <source>aprirlo</source>
        <translation>open it</translation>
    </message>
    <message>
        <source>impostarlo</source>
        <translation>set it up</translation>
    </message>
    <message>
        <source>crearlo</source>
        <translation>create it</translation>
    </message>
    <message>
        <source>segnarne la versione</source>
        <translation>mark its version</translation>
    </message>
    <message>
        <source>registrare la gara</source>
        <translation>record the contest</translation>
    </message>
    <message>
        <source>leggere la gara</source>
        <translation>read the contest</translation>
    </message>
    <message>
        <source>sostituire la gara</source>
        <translation>replace the contest</translation>
    </message>
    <message>
        <source>registrare l&apos;avanzamento</source>
        <translation>record the progress</translation>
    </message>
    <message>
        <source>leggere l&apos;avanzamento</source>
        <translation>read the progress</translation>
    </message>
    <message>
        <source>registrare i segnali</source>
        <translation>log the signals</translation>
    </message>
    <message>
        <source>leggere il registro dei segnali</source>
        <translation>read the signal log</translation>
    </message>
    <message>
        <source>conservare il sorteggio sostituito</source>
        <translation>keep the replaced draw</translation>
    </message>
    <message>
        <source>leggere i sorteggi sostituiti</source>
        <translation>read the replaced draws</translation>
    </message>
    <message>
        <source>riprendere il sorteggio</source>
        <translation>take the draw back</translation>
    </message>
    <message>
        <source>scrivere la giornata</source>
        <translation>write the day</translation>
    </message>
    <message>
        <source>impossibile scrivere in modo durevole</source>
        <translation>cannot write durably</translation>
    </message>
    <message>
        <source>aperto in un altro programma</source>
        <translation>open in another program</translation>
    </message>
    <message>
        <source>impossibile spostarlo da parte</source>
        <translation>cannot move it aside</translation>
    </message>
    <message>
        <source>un campo tra virgolette non è chiuso</source>
        <translation>a quoted field is not closed</translation>
    </message>
    <message>
        <source>c&apos;è del testo dopo un campo tra virgolette</source>
        <translation>there is text after a quoted field</translation>
    </message>
    <message>
        <source>una virgoletta dentro un campo senza virgolette</source>
        <translation>a quote inside an unquoted field</translation>
    </message>
    <message>
        <source>un campo contiene un carattere di controllo</source>
        <translation>a field holds a control character</translation>
    </message>
    <message>
        <source>la gara ha due nomi</source>
        <translation>the contest has two names</translation>
    </message>
    <message>
        <source>la riga contest va prima dei piloti e dei round</source>
        <translation>the contest row goes before the pilots and the rounds</translation>
    </message>
    <message>
        <source>la riga non è in UTF-8</source>
        <translation>the line is not in UTF-8</translation>
    </message>
    <message>
        <source>il file non è in UTF-16</source>
        <translation>the file is not in UTF-16</translation>
    </message>
    <message>
        <source>attesi [tipo] oppure chiave = valore</source>
        <translation>expected [kind] or key = value</translation>
    </message>
    <message>
        <source>minutes_left vale yes o no</source>
        <translation>minutes_left is yes or no</translation>
    </message>
    <message>
        <source>le chiamate sono &quot;SECONDI_MANCANTI SEGNALE&quot;, separate da virgole</source>
        <translation>the calls are &quot;SECONDS_LEFT CUE&quot;, separated by commas</translation>
    </message>
    <message>
        <source>più grande di quanto un profilo possa essere</source>
        <translation>larger than a profile can be</translation>
    </message>
    <message>
        <source>Le informazioni sul sistema non sono attualmente disponibili.</source>
        <translation>System information is not available at the moment.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; è negativo</source>
        <translation>&quot;%1&quot; is negative</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: i secondi dopo i minuti sono 60 o più</source>
        <translation>&quot;%1&quot;: the seconds after the minutes are 60 or more</translation>
    </message>
    <message>
        <source>&quot;%1&quot; non è un tempo di volo (83.4, 1:23.4 o 1.23.4)</source>
        <translation>&quot;%1&quot; is not a flight time (83.4, 1:23.4 or 1.23.4)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; è più lungo di ogni tempo operativo (%2 s)</source>
        <translation>&quot;%1&quot; is longer than any working time (%2 s)</translation>
    </message>
    <message>
        <source>il volo %1 non ha un obiettivo</source>
        <translation>flight %1 has no target</translation>
    </message>
    <message>
        <source>volo %1: un obiettivo di %2 s è più lungo di %3 s</source>
        <translation>flight %1: a target of %2 s is longer than %3 s</translation>
    </message>
    <message>
        <source>volo %1: tutti i %2 obiettivi sono raggiunti</source>
        <translation>flight %1: all %2 targets are reached</translation>
    </message>
    <message>
        <source>il volo %1 cambia l&apos;obiettivo di %2 s, che non è stato raggiunto</source>
        <translation>flight %1 changes the target of %2 s, which was not reached</translation>
    </message>
    <message>
        <source>il task %1 ha %2 prove, non %3</source>
        <translation>task %1 has %2 attempts, not %3</translation>
    </message>
    <message>
        <source>il task %1 ammette %2 lanci, non %3</source>
        <translation>task %1 allows %2 launches, not %3</translation>
    </message>
    <message>
        <source>prova %1: %2 s è più lungo della prova con la sua finestra di atterraggio (%3 s)</source>
        <translation>attempt %1: %2 s is longer than the attempt with its landing window (%3 s)</translation>
    </message>
    <message>
        <source>%1 voli per %2 s in tutto non stanno in %3 minuti di tempo operativo (al più %4 s)</source>
        <translation>%1 flights of %2 s in all do not fit in %3 minutes of working time (at most %4 s)</translation>
    </message>
    <message>
        <source>una penalità per %1 vale 100 o 300 punti</source>
        <translation>a penalty for %1 is 100 or 300 points</translation>
    </message>
    <message>
        <source>una penalità per %1 dice il suo volo</source>
        <translation>a penalty for %1 names its flight</translation>
    </message>
    <message>
        <source>una penalità per %1 è solo del task C</source>
        <translation>a penalty for %1 is of task C only</translation>
    </message>
    <message>
        <source>una penalità per %1 vale 100 punti</source>
        <translation>a penalty for %1 is 100 points</translation>
    </message>
    <message>
        <source>il round %1 non ha il gruppo %2</source>
        <translation>round %1 has no group %2</translation>
    </message>
    <message>
        <source>il pilota %1 non vola nel gruppo %2 del round %3</source>
        <translation>pilot %1 does not fly in group %2 of round %3</translation>
    </message>
    <message>
        <source>round %1: &quot;%2&quot; non è un task</source>
        <translation>round %1: &quot;%2&quot; is not a task</translation>
    </message>
    <message>
        <source>un punteggio non è leggibile (%1)</source>
        <translation>a score cannot be read (%1)</translation>
    </message>
    <message>
        <source>un punteggio è vuoto</source>
        <translation>a score is empty</translation>
    </message>
    <message>
        <source>VOLO RIPETUTO per %1: per loro conta questo risultato, anche se peggiore; gli altri piloti del gruppo tengono il migliore dei due</source>
        <translation>RE-FLIGHT for %1: this result counts for them, even when worse; the group&apos;s other pilots keep the better of their two</translation>
    </message>
    <message>
        <source>ROUND %1 · TASK %2 · GRUPPO %3   (foglio %4 di %5, PagSu/PagGiù)</source>
        <translation>ROUND %1 · TASK %2 · GROUP %3   (sheet %4 of %5, PgUp/PgDn)</translation>
    </message>
    <message>
        <source>contano gli ultimi %1 voli, ciascuno fino a %2 s</source>
        <translation>the last %1 flights count, each up to %2 s</translation>
    </message>
    <message>
        <source>contano i %1 voli migliori, ciascuno fino a %2 s</source>
        <translation>the best %1 flights count, each up to %2 s</translation>
    </message>
    <message>
        <source>%1 prove, ciascuna fino a %2 s</source>
        <translation>%1 attempts, each up to %2 s</translation>
    </message>
    <message>
        <source>i lanci in ordine, ciascuno fino al suo obiettivo</source>
        <translation>the launches in order, each up to its target</translation>
    </message>
    <message>
        <source>i 4 voli più lunghi su 240, 180, 120 e 60 s</source>
        <translation>the 4 longest flights against 240, 180, 120 and 60 s</translation>
    </message>
    <message>
        <source>obiettivo/tempo (60/61.4), fino a %1 obiettivi</source>
        <translation>target/time (60/61.4), up to %1 targets</translation>
    </message>
    <message>
        <source>%1 caselle: %2; tempo operativo %3 min. Invio: campo seguente, sui SEGNI salva. SEGNI: G A S2 300S2 C 150P NF SQ. Ctrl+Z annulla, Esc esce dai campi</source>
        <translation>%1 boxes: %2; working time %3 min. Enter: next field, on the MARKS it saves. MARKS: G A S2 300S2 C 150P NF SQ. Ctrl+Z undoes, Esc leaves the fields</translation>
    </message>
    <message>
        <source>Pilota %1: %2</source>
        <translation>Pilot %1: %2</translation>
    </message>
    <message>
        <source>NON SALVATO round %1 gruppo %2 pilota %3: %4</source>
        <translation>NOT SAVED round %1 group %2 pilot %3: %4</translation>
    </message>
    <message>
        <source>ANNULLATO: round %1 gruppo %2, %3</source>
        <translation>UNDONE: round %1 group %2, %3</translation>
    </message>
    <message>
        <source>R%1 %2: %3</source>
        <translation>R%1 %2: %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; non è un cartellino, un gruppo o un pilota della gara</source>
        <translation>&quot;%1&quot; is not a score card, a group or a pilot of the contest</translation>
    </message>
    <message>
        <source>casella %1 dopo una casella vuota</source>
        <translation>box %1 after an empty box</translation>
    </message>
    <message>
        <source>casella %1: %2</source>
        <translation>box %1: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; non è un segno del cartellino (G, A, S2, 300S2, C, 150P, NF, SQ)</source>
        <translation>&quot;%1&quot; is not a mark of the score card (G, A, S2, 300S2, C, 150P, NF, SQ)</translation>
    </message>
    <message>
        <source>, volo %1</source>
        <translation>, flight %1</translation>
    </message>
    <message>
        <source> · </source>
        <translation> · </translation>
    </message>
    <message>
        <source>#%1 %2 R%3 %4 %5: %6 → %7</source>
        <translation>#%1 %2 R%3 %4 %5: %6 → %7</translation>
    </message>
    <message>
        <source> (annulla #%1)</source>
        <translation> (undoes #%1)</translation>
    </message>
    <message>
        <source>FLY-OFF: %1 ROUND COMPLETI, DECIDE I POSTI DA 1 A %2</source>
        <translation>FLY-OFF: %1 ROUNDS COMPLETE, IT DECIDES PLACES 1 TO %2</translation>
    </message>
    <message>
        <source>FLY-OFF: %1 ROUND COMPLETI, NE SERVONO %2: NON DECIDE ANCORA</source>
        <translation>FLY-OFF: %1 ROUNDS COMPLETE, %2 NEEDED: IT DOES NOT DECIDE YET</translation>
    </message>
    <message>
        <source>GARA NON ANCORA VALIDA: %1 round di %2 task diversi, ne servono %3</source>
        <translation>CONTEST NOT YET VALID: %1 rounds of %2 different tasks, %3 needed</translation>
    </message>
    <message>
        <source>SCRITTO: </source>
        <translation>WRITTEN: </translation>
    </message>
    <message>
        <source>NON SCRITTO: </source>
        <translation>NOT WRITTEN: </translation>
    </message>
    <message>
        <source>NESSUN SORTEGGIO: NESSUN FOGLIO PUNTEGGI</source>
        <translation>NO DRAW: NO SCORE SHEET</translation>
    </message>
    <message>
        <source>DA SALVARE</source>
        <translation>TO SAVE</translation>
    </message>
    <message>
        <source>RIFIUTATO</source>
        <translation>REFUSED</translation>
    </message>
    <message>
        <source>SALVATAGGIO…</source>
        <translation>SAVING…</translation>
    </message>
    <message>
        <source>SALVATO</source>
        <translation>SAVED</translation>
    </message>
    <message>
        <source>NON SALVATO</source>
        <translation>NOT SAVED</translation>
    </message>
    <message>
        <source>ANNULLAMENTO…</source>
        <translation>UNDOING…</translation>
    </message>
    <message>
        <source>nessuno</source>
        <translation>none</translation>
    </message>
    <message>
        <source>task E: l&apos;obiettivo, una barra, poi il tempo (60/61.4)</source>
        <translation>task E: the target, a slash, then the time (60/61.4)</translation>
    </message>
    <message>
        <source>cartellino non firmato: round a 0</source>
        <translation>score card not signed: round at 0</translation>
    </message>
    <message>
        <source>squalifica nel round: 0</source>
        <translation>disqualified in the round: 0</translation>
    </message>
    <message>
        <source>Scrivere il numero di un pilota nel campo VAI A del foglio punteggi</source>
        <translation>Type a pilot&apos;s number into the score sheet&apos;s GO TO field</translation>
    </message>
    <message>
        <source>GARA VALIDA</source>
        <translation>CONTEST VALID</translation>
    </message>
    <message>
        <source>CLASSIFICA PRELIMINARE: DOPO I FINALISTI VALE IL SUO ORDINE</source>
        <translation>PRELIMINARY RANKING: AFTER THE FINALISTS ITS ORDER STANDS</translation>
    </message>
    <message>
        <source>CLASSIFICA PRELIMINARE: VALE COME CLASSIFICA DELLA GARA</source>
        <translation>PRELIMINARY RANKING: IT STANDS AS THE CONTEST&apos;S RANKING</translation>
    </message>
    <message>
        <source>NESSUN ROUND COMPLETO</source>
        <translation>NO ROUND COMPLETE</translation>
    </message>
    <message>
        <source>nessun tempo di volo scritto</source>
        <translation>no flight time written</translation>
    </message>
    <message>
        <source>una penalità vale più di 0 punti</source>
        <translation>a penalty is more than 0 points</translation>
    </message>
    <message>
        <source>fuori dai tempi del gruppo</source>
        <translation>outside the group&apos;s times</translation>
    </message>
    <message>
        <source>atterraggio dopo l&apos;ultima prova</source>
        <translation>landing after the last attempt</translation>
    </message>
    <message>
        <source>area di sicurezza</source>
        <translation>safety area</translation>
    </message>
    <message>
        <source>lancio fuori dal campo</source>
        <translation>launch outside the field</translation>
    </message>
    <message>
        <source>penalità</source>
        <translation>penalty</translation>
    </message>
    <message>
        <source>nessuna modifica dei punteggi da annullare</source>
        <translation>no change of the scores to undo</translation>
    </message>
    <message>
        <source>nessun punteggio da togliere</source>
        <translation>no score to remove</translation>
    </message>
    <message>
        <source>leggere un punteggio</source>
        <translation>read a score</translation>
    </message>
    <message>
        <source>salvare un punteggio</source>
        <translation>save a score</translation>
    </message>
    <message>
        <source>leggere i punteggi</source>
        <translation>read the scores</translation>
    </message>
    <message>
        <source>leggere le modifiche dei punteggi</source>
        <translation>read the changes of the scores</translation>
    </message>
    <message>
        <source>salvare l&apos;ora di inizio della giornata</source>
        <translation>save the day&apos;s start time</translation>
    </message>
    <message>
        <source>leggere l&apos;ora di inizio della giornata</source>
        <translation>read the day&apos;s start time</translation>
    </message>
    <message>
        <source>in un nuovo gruppo %1 completato per sorteggio con %2 (seme %3)</source>
        <translation>in a new group %1 topped up by draw with %2 (seed %3)</translation>
    </message>
    <message>
        <source>F3K.9.6: il pilota %1 non è tra i sorteggiati per completare il volo ripetuto %2 del round %3</source>
        <translation>F3K.9.6: pilot %1 is not among those drawn to top up re-flight %2 of round %3</translation>
    </message>
    <message>
        <source>il pilota %1 rinuncia al volo ripetuto %2 del round %3: nessun altro da sorteggiare, il gruppo vola con un pilota in meno (seme %4)</source>
        <translation>pilot %1 declines re-flight %2 of round %3: nobody else to draw, the group flies one pilot short (seed %4)</translation>
    </message>
    <message>
        <source>il pilota %1 rinuncia al volo ripetuto %2 del round %3: sorteggiato al suo posto il pilota %4 (seme %5)</source>
        <translation>pilot %1 declines re-flight %2 of round %3: pilot %4 drawn in their place (seed %5)</translation>
    </message>
    <message>
        <source>Rinuncia di un sorteggiato al volo ripetuto</source>
        <translation>A pilot drawn for a re-flight declines</translation>
    </message>
    <message>
        <source>Registro del sorteggio</source>
        <translation>Draw record</translation>
    </message>
    <message>
        <source>Sorteggio fatto altrove: senza seme né metodo</source>
        <translation>Draw made elsewhere: no seed or method</translation>
    </message>
    <message>
        <source>Sorteggio: seme %1, %2</source>
        <translation>Draw: seed %1, %2</translation>
    </message>
    <message>
        <source>INIZIO ALLE</source>
        <translation>START AT</translation>
    </message>
    <message>
        <source>FISSA</source>
        <translation>SET</translation>
    </message>
    <message>
        <source>ANNULLA</source>
        <translation>CANCEL</translation>
    </message>
    <message>
        <source>la giornata è già iniziata</source>
        <translation>the day has begun already</translation>
    </message>
    <message>
        <source>Inizio fissato annullato</source>
        <translation>Set start cancelled</translation>
    </message>
    <message>
        <source>&quot;%1&quot; non è un&apos;ora: si scrive 09:00</source>
        <translation>&quot;%1&quot; is not a time: write it as 09:00</translation>
    </message>
    <message>
        <source>le %1 sono passate (ora %2)</source>
        <translation>%1 has passed (now %2)</translation>
    </message>
    <message>
        <source>INIZIO ALLE %1</source>
        <translation>START AT %1</translation>
    </message>
    <message>
        <source>il pilota %1 ripete il volo nel gruppo %2 del round %3 senza averlo volato in un gruppo precedente</source>
        <translation>pilot %1 re-flies in group %2 of round %3 without having flown in an earlier group</translation>
    </message>
    <message>
        <source>il seme, il metodo e la qualità del sorteggio hanno al massimo %1 caratteri</source>
        <translation>the draw&apos;s seed, method and quality have at most %1 characters</translation>
    </message>
    <message>
        <source>&quot;%1&quot; non è un tipo di riga (contest, draw, pilot, round, group, reflight)</source>
        <translation>&quot;%1&quot; is not a kind of row (contest, draw, pilot, round, group, reflight)</translation>
    </message>
    <message>
        <source>il gruppo %1 del round %2 è in volo, chiamato o ha volato: non cambia</source>
        <translation>group %1 of round %2 is in the air, called or flown: it does not change</translation>
    </message>
    <message>
        <source>F3K.9.1: i gruppi del round %1 differirebbero di più di un pilota</source>
        <translation>F3K.9.1: the groups of round %1 would differ by more than one pilot</translation>
    </message>
    <message>
        <source>F3K.2.5: il gruppo %1 del round %2 avrebbe due piloti su %3</source>
        <translation>F3K.2.5: group %1 of round %2 would have two pilots on %3</translation>
    </message>
    <message>
        <source>F3K.9.1: il gruppo %1 del round %2 volerebbe come un gruppo del round %3</source>
        <translation>F3K.9.1: group %1 of round %2 would fly as a group of round %3</translation>
    </message>
    <message>
        <source>F3K.9.1: almeno 5 piloti per gruppo, ma il gruppo %1 del round %2 ne ha %3</source>
        <translation>F3K.9.1: at least 5 pilots a group, but group %1 of round %2 has %3</translation>
    </message>
    <message>
        <source>CIAM C.16.2.6: compagni di squadra (%1) insieme nel gruppo %2 del round %3</source>
        <translation>CIAM C.16.2.6: team-mates (%1) together in group %2 of round %3</translation>
    </message>
    <message>
        <source>F3K.9.1: nel round %1 i gruppi da volare differiscono di più di un pilota da quelli volati</source>
        <translation>F3K.9.1: in round %1 the groups to fly differ by more than one pilot from those flown</translation>
    </message>
    <message>
        <source>F3K.2.5: nel round %1 nessun gruppo da volare prende il pilota %2 senza due piloti sulla stessa frequenza</source>
        <translation>F3K.9.1: in round %1 the groups still to fly differ by more than one pilot from those flown</translation>
    </message>
    <message>
        <source>il round %1 non ha più gruppi da volare</source>
        <translation>round %1 has no groups left to fly</translation>
    </message>
    <message>
        <source>F3K.9.6: il gruppo %1 del round %2 non ha ancora volato</source>
        <translation>F3K.9.6: group %1 of round %2 has not flown yet</translation>
    </message>
    <message>
        <source>il round %1 non ha un gruppo %2</source>
        <translation>round %1 has no group %2</translation>
    </message>
    <message>
        <source>il round %1 ha gruppi in volo, chiamati o volati: si sorteggiano solo i round da volare</source>
        <translation>round %1 has groups in the air, called or flown: only rounds still to fly are drawn</translation>
    </message>
    <message>
        <source>iscritto in ritardo il pilota %1 (%2): %3</source>
        <translation>late entry of pilot %1 (%2): %3</translation>
    </message>
    <message>
        <source>ritirato il pilota %1 (%2) dal round %3</source>
        <translation>pilot %1 (%2) withdrawn from round %3</translation>
    </message>
    <message>
        <source>volo ripetuto per %1 del gruppo %2 del round %3: %4</source>
        <translation>re-flight for %1 of group %2 of round %3: %4</translation>
    </message>
    <message>
        <source>sorteggiati di nuovo i round dal %1, con i round volati fermi (seme %2)</source>
        <translation>reflight for %1 of group %2 of round %3: %4</translation>
    </message>
    <message>
        <source>in un gruppo seguente (%1)</source>
        <translation>in a following group (%1)</translation>
    </message>
    <message>
        <source>con il proprio gruppo alla fine del round (%1)</source>
        <translation>with their own group at the round&apos;s end (%1)</translation>
    </message>
    <message>
        <source>pronuncia del pilota %1 (%2): &quot;%3&quot;</source>
        <translation>pronunciation of pilot %1 (%2): &quot;%3&quot;</translation>
    </message>
    <message>
        <source>Fatto: </source>
        <translation>Done: </translation>
    </message>
    <message>
        <source>Rifiutato: </source>
        <translation>Refused: </translation>
    </message>
    <message>
        <source>gara &quot;%1&quot;: %2 piloti, %3 round, %4 gruppi in tutto, al posto della gara aperta</source>
        <translation>contest &quot;%1&quot;: %2 pilots, %3 rounds, %4 groups in all, in place of the open contest</translation>
    </message>
    <message>
        <source>già iscritto: %1 %2</source>
        <translation>already entered: %1 %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>importata la gara &quot;%1&quot;</source>
        <translation>contest &quot;%1&quot; imported</translation>
    </message>
    <message>
        <source>importati %1 piloti: %2</source>
        <translation>%1 pilots imported: %2</translation>
    </message>
    <message>
        <source>registrare la modifica del sorteggio</source>
        <translation>record the change of the draw</translation>
    </message>
    <message>
        <source>leggere le modifiche del sorteggio</source>
        <translation>read the changes of the draw</translation>
    </message>
    <message>
        <source>nessun pilota per cui ripetere il volo</source>
        <translation>no pilot to refly</translation>
    </message>
    <message>
        <source>Modifiche del sorteggio durante la giornata</source>
        <translation>Changes of the draw during the day</translation>
    </message>
    <message>
        <source>la gara e il sorteggio si sostituiscono solo prima che voli o sia chiamato il primo gruppo</source>
        <translation>the contest and its draw are replaced only before the first group flies or is called</translation>
    </message>
    <message>
        <source>&quot;%1&quot; non è una colonna (name, FAI ID, nation, class, team, frequency, bib)</source>
        <translation>&quot;%1&quot; is not a column (name, FAI ID, nation, class, team, frequency, bib)</translation>
    </message>
    <message>
        <source>la colonna &quot;%1&quot; è data due volte</source>
        <translation>the column &quot;%1&quot; is named twice</translation>
    </message>
    <message>
        <source>il pettorale &quot;%1&quot; non è un numero da 1 a %2</source>
        <translation>bib &quot;%1&quot; is not a number from 1 to %2</translation>
    </message>
    <message>
        <source>nessun gruppo</source>
        <translation>no group</translation>
    </message>
    <message>
        <source>un gruppo da %1</source>
        <translation>1 group of %1</translation>
    </message>
    <message>
        <source>%1 gruppi da %2</source>
        <translation>%1 groups of %2</translation>
    </message>
    <message>
        <source>%1 gruppi (%2 da %3, %4 da %5)</source>
        <translation>%1 groups (%2 of %3, %4 of %5)</translation>
    </message>
    <message>
        <source>una gara vola da 1 a %1 round, non %2</source>
        <translation>a contest flies 1 to %1 rounds, not %2</translation>
    </message>
    <message>
        <source>un sorteggio prende al massimo %1 piloti, non %2</source>
        <translation>a draw takes at most %1 pilots, not %2</translation>
    </message>
    <message>
        <source>F3K.9.1: un gruppo vola con almeno 5 piloti; iscritti: %1, per un gruppo ne mancano %2</source>
        <translation>F3K.9.1: a group flies at least 5 pilots; entered: %1, a group needs %2 more</translation>
    </message>
    <message>
        <source>il gruppo più grande deve avere almeno un pilota, non %1</source>
        <translation>the largest group must hold at least one pilot, not %1</translation>
    </message>
    <message>
        <source>un solo gruppo</source>
        <translation>a single group</translation>
    </message>
    <message>
        <source>F3K.2.5: mai due piloti su una frequenza in un gruppo, ma %1 piloti volano su %2 (%3) e %4 piloti fanno %5; il gruppo più grande al massimo da %6 (%7), o un&apos;altra frequenza per %8 di loro, renderebbe possibile il sorteggio</source>
        <translation>F3K.2.5: no two pilots on one frequency in a group, but %1 pilots fly on %2 (%3) and %4 pilots make %5; a largest group of at most %6 (%7), or another frequency for %8 of them, would make the draw possible</translation>
    </message>
    <message>
        <source>dei %1 round ne restano fermi %2: nessuno da sorteggiare</source>
        <translation>of %1 rounds, %2 are kept: none is left to draw</translation>
    </message>
    <message>
        <source>i round fermi violano una regola: %1</source>
        <translation>the rounds kept break a rule: %1</translation>
    </message>
    <message>
        <source>%1: nessun sorteggio trovato rispetta le regole; meno round o gruppi più piccoli gli lascerebbero più spazio</source>
        <translation>%1: no draw was found that keeps the rules; fewer rounds or a smaller largest group would leave it more room</translation>
    </message>
    <message>
        <source>F3K.9.1: gruppi di almeno 5 piloti, ma %1 piloti in gruppi di al massimo %2 fanno %3; il gruppo più grande da %4 rispetterebbe la regola</source>
        <translation>F3K.9.1: groups of at least 5 pilots, but %1 pilots in groups of at most %2 make %3; a largest group of %4 would keep the rule</translation>
    </message>
    <message>
        <source>F3K.9.1: una composizione diversa a ogni round, ma %1 piloti in gruppi di al massimo %2 volano come un solo gruppo a ogni round; il gruppo più grande da %3 farebbe due gruppi</source>
        <translation>F3K.9.1: a different composition each round, but %1 pilots in groups of at most %2 fly as one group every round; a largest group of %3 would make two groups</translation>
    </message>
    <message>
        <source>F3K.9.1: una composizione diversa a ogni round, ma %1 piloti in gruppi di al massimo %2 volano come un solo gruppo a ogni round; due gruppi da 5 vogliono 10 piloti</source>
        <translation>F3K.9.1: a different composition each round, but %1 pilots in groups of at most %2 fly as one group every round; two groups of 5 need 10 pilots</translation>
    </message>
    <message>
        <source>%1 round sorteggiati su %2</source>
        <translation>%1 rounds drawn of %2</translation>
    </message>
    <message>
        <source>il round %1 nomina un pilota non iscritto</source>
        <translation>round %1 names a pilot who is not entered</translation>
    </message>
    <message>
        <source>F3K.2.5: round %1, il gruppo %2 ha due piloti su %3</source>
        <translation>F3K.2.5: round %1, group %2 has two pilots on %3</translation>
    </message>
    <message>
        <source>F3K.9.1: round %1, il gruppo %2 vola come un gruppo di un round precedente</source>
        <translation>F3K.9.1: round %1, group %2 flies as a group flew in an earlier round</translation>
    </message>
    <message>
        <source>F3K.9.1: il round %1 non è sorteggiato in %2</source>
        <translation>F3K.9.1: round %1 is not drawn in %2</translation>
    </message>
    <message>
        <source>il round %1 non fa volare ogni pilota una volta</source>
        <translation>round %1 does not fly every pilot once</translation>
    </message>
    <message>
        <source>il file non è in UTF-8</source>
        <translation>the file is not UTF-8</translation>
    </message>
    <message>
        <source>l&apos;intestazione non ha la colonna &quot;name&quot;</source>
        <translation>the header names no column &quot;name&quot;</translation>
    </message>
    <message>
        <source>la riga ha più campi delle colonne dell&apos;intestazione</source>
        <translation>the row has more fields than the header has columns</translation>
    </message>
    <message>
        <source>il pilota non ha nome</source>
        <translation>the pilot has no name</translation>
    </message>
    <message>
        <source>il file non ha la riga d&apos;intestazione</source>
        <translation>the file has no header row</translation>
    </message>
    <message>
        <source>la prova %1 si vola solo nel fly-off</source>
        <translation>task %1 is flown only in the fly-off</translation>
    </message>
    <message>
        <source>&quot;%1&quot; dopo la prova del round, dove va &quot;fly-off&quot; o nulla</source>
        <translation>&quot;%1&quot; after the round&apos;s task, where &quot;fly-off&quot; or nothing goes</translation>
    </message>
    <message>
        <source>F3K.10.3: il fly-off viene dopo i round preliminari, e solo %1 dei %2 hanno tutti i punteggi</source>
        <translation>F3K.10.3: the fly-off comes after the preliminary rounds, and only %1 of the %2 have every score</translation>
    </message>
    <message>
        <source>F3K.10: la gara non è ancora valida, servono almeno %1 round di prove diverse prima del fly-off</source>
        <translation>F3K.10: the contest is not valid yet, at least %1 rounds of different tasks are needed before the fly-off</translation>
    </message>
    <message>
        <source>F3K.10.3: il fly-off ha da %1 a %2 round, qui le prove sono %3</source>
        <translation>F3K.10.3: the fly-off has %1 to %2 rounds, here there are %3 tasks</translation>
    </message>
    <message>
        <source>i finalisti vanno da 2 a %1, i piloti in classifica, non %2</source>
        <translation>the finalists go from 2 to %1, the pilots ranked, not %2</translation>
    </message>
    <message>
        <source>fly-off dal round %1 (%2), un gruppo dei primi della classifica: %3</source>
        <translation>fly-off from round %1 (%2), one group of the top of the ranking: %3</translation>
    </message>
    <message>
        <source>; a pari merito al %1° posto, volano tutti: %2 finalisti</source>
        <translation>; tied in place %1, they all fly: %2 finalists</translation>
    </message>
    <message>
        <source>la gara ha già i round del fly-off</source>
        <translation>the contest has its fly-off rounds already</translation>
    </message>
    <message>
        <source>Fly-off dei primi della classifica</source>
        <translation>Fly-off of the top of the ranking</translation>
    </message>
    <message>
        <source>Iscrizione tardiva</source>
        <translation>Late entry</translation>
    </message>
    <message>
        <source>Ritiro</source>
        <translation>Withdrawal</translation>
    </message>
    <message>
        <source>Volo ripetuto</source>
        <translation>Re-flight</translation>
    </message>
    <message>
        <source>Nuovo sorteggio dei round da volare</source>
        <translation>New draw of the rounds still to fly</translation>
    </message>
    <message>
        <source>Pronuncia</source>
        <translation>Pronunciation</translation>
    </message>
    <message>
        <source>Importa piloti o gara</source>
        <translation>Import pilots or a contest</translation>
    </message>
    <message>
        <source>F3K.9.1: il gruppo %1 del round %2 ha %3 piloti, più del gruppo più grande fissato (%4), perché il round è già in parte volato</source>
        <translation>F3K.9.1: group %1 of round %2 has %3 pilots, more than the largest group set (%4), because the round has partly flown</translation>
    </message>
</context>
</TS>
