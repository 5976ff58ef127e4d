#!/usr/bin/env bash
# End to end: a round's scores entered from the keyboard in the contest console of the
# real program, and the results read back. The sample contest is imported through the
# contest panel, the console opened with its CONSOLE button; F3 opens the score sheet and
# round 1's twelve cards are typed as a director types them (the times in each of their
# forms, penalties and a card not signed), group after group with Page Down, and then the
# four of a re-flight of pilot 1 with group A again (group AR, F3K.9.6). Each group
# is waited for until the store holds it, as the console's own commits put it there.
# Then the ranking is read with veltaro-results from the store the program holds, and
# checked against the rules' arithmetic on what was typed (the re-flyer's re-flight, the
# others of AR the better of their two); the console's own CSV export
# (F4, Alt+V) must be that same ranking byte for byte, its PDF (Alt+P) must read the
# pilots in their places (pdftotext), and the score cards it prints (F3, Ctrl+P) must
# be round 1's, the re-flight's among them.
#
# Usage: test_scores_e2e.sh <veltaro binary> <veltaro-results binary> <contest csv>
# Exit 77 (skipped) when a tool the check needs is missing.
set -euo pipefail

readonly BINARY=${1:?veltaro binary}
readonly RESULTS=${2:?veltaro-results binary}
readonly SAMPLE_CSV=${3:?contest CSV}

# shellcheck source-path=SCRIPTDIR source=../support/headless-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/headless-session.sh"
skip_unless_tools Xvfb socat xdotool python3 pdftotext
[[ -x $BINARY ]] || { echo "FAIL: no program at $BINARY"; exit 1; }
[[ -x $RESULTS ]] || { echo "FAIL: no results tool at $RESULTS"; exit 1; }
session_begin
export XDG_DATA_HOME=$SESSION_DIR/data XDG_CACHE_HOME=$SESSION_DIR/cache
# The contest with a re-flight of round 1 in its draw: pilot 1 with group A again.
mkdir -p "$SESSION_DIR/contest"
CSV=$SESSION_DIR/contest/$(basename "$SAMPLE_CSV")
readonly CSV
sed '/^group;1;C;/a reflight;1;AR;1*;4;7;10' "$SAMPLE_CSV" >"$CSV"
readonly CONTESTS=$XDG_DATA_HOME/veltaro/contests
readonly STORE=$CONTESTS/$(basename "${CSV%.*}").veltaro
readonly BESIDE=${STORE%.veltaro}
open_main_window_on_serial_line "$BINARY"
import_contest_csv "$MAIN_WINDOW" "$CSV"
wait_for 100 test -f "$STORE" || fail "no contest store after the import: $STORE"

press "$MAIN_WINDOW" console
CONSOLE=$(wait_for_window 100 --name "^Veltaro - console di gara$") || fail "the console did not open"
readonly CONSOLE
xdotool windowfocus --sync "$CONSOLE"

# scores_in <round>: how many entries of the round the store has committed.
scores_in() {
    python3 - "$STORE" "$1" <<'PYTHON'
import sqlite3, sys
with sqlite3.connect("file:%s?mode=ro" % sys.argv[1], uri=True) as db:
    print(db.execute("SELECT COUNT(*) FROM scores WHERE round = ?", (int(sys.argv[2]),)).fetchone()[0])
PYTHON
}

# Round 1 (A10, the last flight up to 300 s), group by group in the order of the cards,
# each pilot in the draw's order ("time=marks"): the flight's box, Enter, Enter on the empty box to the
# marks, the marks, Enter to save and go on to the next pilot.
readonly -a CARDS_BY_GROUP=(
    "83.4=|1:23.4=G|1.40.0=|300="          # A: pilots 1 4 7 10
    "200=|150.55=|4:59.9=|0=NF"            # B: pilots 2 5 8 11
    "120=|240=300S1|60=|2:00="             # C: pilots 3 6 9 12
    "250=|1:00=|2:30=|200="                # AR: pilots 1 4 7 10, 1 re-flying
)
TYPING_FROM_MS=$(($(date +%s%N) / 1000000))
readonly TYPING_FROM_MS
xdotool key F3
entered=0
for group in "${CARDS_BY_GROUP[@]}"; do
    # The next group's sheet after the first.
    ((entered == 0)) || xdotool key Next
    IFS='|' read -ra cards <<<"$group"
    for card in "${cards[@]}"; do
        xdotool type --delay 15 "${card%%=*}"
        xdotool key Return Return
        [[ -z ${card#*=} ]] || xdotool type --delay 15 "${card#*=}"
        xdotool key Return
    done
    entered=$((entered + ${#cards[@]}))
    # The store's commit is what the sheet waits for too; a loaded machine only delays it.
    wait_for 300 eval '[[ $(scores_in 1) -eq $entered ]]' ||
        fail "round 1 has $(scores_in 1) scores in the store, not $entered"
done
SAVED_BY_MS=$(($(date +%s%N) / 1000000))
readonly SAVED_BY_MS

"$RESULTS" "$STORE" --csv >"$SESSION_DIR/ranking.csv" 2>"$SESSION_DIR/results.log" ||
    fail "veltaro-results refused the store: $(cat "$SESSION_DIR/results.log")"

xdotool key F4 alt+v alt+p
wait_for 300 test -f "$BESIDE-classifica.csv" || fail "the console wrote no CSV"
wait_for 300 test -f "$BESIDE-classifica.pdf" || fail "the console wrote no PDF"
xdotool key F3 ctrl+p
wait_for 300 test -f "$BESIDE-cartellini-R1.pdf" || fail "the console printed no score cards"
kill -0 "$VELTARO_PID" 2>/dev/null || fail "the program ended"

pdftotext -layout "$BESIDE-classifica.pdf" "$SESSION_DIR/ranking.txt"
pdftotext -layout "$BESIDE-cartellini-R1.pdf" "$SESSION_DIR/cards.txt"
python3 - "$STORE" "$SESSION_DIR/ranking.csv" "$BESIDE-classifica.csv" "$SESSION_DIR/ranking.txt" \
    "$SESSION_DIR/cards.txt" "$TYPING_FROM_MS" "$SAVED_BY_MS" <<'PYTHON'
import csv, io, sqlite3, sys, unicodedata

store, tool_csv, console_csv, pdf_text, cards_text = sys.argv[1:6]
typing_from, saved_by = int(sys.argv[6]), int(sys.argv[7])
problems = []

# What was typed, in tenths of a second, with the penalties and the verdict.
typed = {1: (834, 0), 4: (834, 100), 7: (1000, 0), 10: (3000, 0),
         2: (2000, 0), 5: (1505, 0), 8: (2999, 0), 11: (0, 0),
         3: (1200, 0), 6: (2400, 300), 9: (600, 0), 12: (1200, 0)}
reflight = {1: 2500, 4: 600, 7: 1500, 10: 2000}
reflyers = {1}
not_signed = {11}
groups = [[1, 4, 7, 10], [2, 5, 8, 11], [3, 6, 9, 12]]

# F3K.9.1: over the group's best × 1000, to the tenth, half up.
def normalised(scores):
    best = max(scores.values())
    return {p: (20000 * s + best) // (2 * best) for p, s in scores.items()}

# F3K.9.6: the re-flyer's first flight is void (out of A's normalisation) and the
# re-flight counts; the others of AR keep the better of their two. The penalty off the total.
points = {}
for group in groups:
    points.update(normalised({p: 0 if p in not_signed else min(typed[p][0], 3000)
                              for p in group if p not in reflyers}))
for p, second in normalised(reflight).items():
    points[p] = second if p in reflyers else max(points[p], second)
expected = {p: points[p] - 10 * typed[p][1] for p in typed}

with sqlite3.connect("file:%s?mode=ro" % store, uri=True) as db:
    names = dict(db.execute("SELECT number, name FROM pilots"))
    for pilot, at in db.execute("SELECT pilot, entered_at_ms FROM scores WHERE round = 1"):
        # Stamped (to the second) when the program saw the keys, between the typing and
        # its commit.
        if not typing_from // 1000 * 1000 <= at <= saved_by:
            problems.append("pilot %d's score stamped at %d, outside %d..%d" % (pilot, at, typing_from, saved_by))

tool = open(tool_csv, "rb").read()
rows = list(csv.DictReader(io.StringIO(tool.decode("utf-8"))))
if len(rows) != 12:
    problems.append("veltaro-results ranks %d pilots, not 12" % len(rows))
for row in rows:
    pilot = next((p for p, n in names.items() if n == row["Name"]), None)
    want = "%.1f" % (expected.get(pilot, 0) / 10)
    if pilot is None or row["Total"] != want:
        problems.append("%s: total %s, not %s" % (row["Name"], row["Total"], want))
totals = [float(row["Total"]) for row in rows]
if totals != sorted(totals, reverse=True):
    problems.append("the ranking is not in the order of the totals: %s" % totals)
if open(console_csv, "rb").read() != tool:
    problems.append("the console's CSV is not the ranking veltaro-results reads from the store")

# The PDF: every pilot on a line with their total, in the ranking's order.
# The PDF's text as its fonts' ligatures give it ("ﬁ"), read as letters.
lines = unicodedata.normalize("NFKC", open(pdf_text, encoding="utf-8").read()).splitlines()
at = -1
for row in rows:
    found = next((i for i, line in enumerate(lines) if row["Name"] in line and row["Total"] in line), None)
    if found is None or found < at:
        problems.append("the PDF does not list %s with %s in its place" % (row["Name"], row["Total"]))
    at = found if found is not None else at
cards = unicodedata.normalize("NFKC", open(cards_text, encoding="utf-8").read())
for name in names.values():
    if name.split()[0] not in cards:
        problems.append("no score card of %s" % name)
if cards.count("Group AR") != 4 or cards.count("Re-flight") != 4:
    problems.append("not the re-flight's 4 cards, marked Re-flight")

for problem in problems:
    print("FAIL:", problem)
sys.exit(1 if problems else 0)
PYTHON
