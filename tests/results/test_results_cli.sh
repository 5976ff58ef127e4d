#!/usr/bin/env bash
# veltaro-results on a small contest in the vault's import form: the ranking as text,
# CSV, JSON, HTML and PDF (its text read back with pdftotext), a round's results, and
# the contests and arguments it refuses with their reason and a non-zero exit.
set -euo pipefail
tool=$1
contest=$2
pilots=${3:?a contest file registering the pilots}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect_in() {  # expect_in FILE TEXT WHAT
    grep -qF -- "$2" "$1" || fail "$3: \"$2\" not in $(head -c 2000 "$1")"
}

# Hand-scored: Anna wins every round (one dropped); Bruno drops his 750.0 of round 2;
# Carla keeps the 100 penalty of round 4 though her lowest round is dropped.
"$tool" "$contest" > "$work/ranking.txt"
expect_in "$work/ranking.txt" "Anna Bassi" "text"
for total in 5000.0 4295.9 3916.7 3074.3; do
    expect_in "$work/ranking.txt" "$total" "text total"
done

"$tool" "$contest" --csv --output "$work/ranking.csv"
expect_in "$work/ranking.csv" "Place,FAI ID,Name,Nation,Class,Team,Bib,R1 A10,R2 B10,R3 C3,R4 G10,R5 H10,R6 F10,Penalties,Total" "csv header"
expect_in "$work/ranking.csv" "1,,Anna Bassi,,Senior,Italia,,(1000.0),1000.0,1000.0,1000.0,1000.0,1000.0,,5000.0" "csv first"
expect_in "$work/ranking.csv" "2,,Bruno Conti,,Junior,Alpi,,800.0,(750.0),833.3,907.6,755.0,1000.0,,4295.9" "csv second"
expect_in "$work/ranking.csv" "4,,Carla Dini,,Senior,Italia,,(500.0),1000.0,666.7,504.2,503.4,500.0,100,3074.3" "csv fourth"
[[ $(wc -l < "$work/ranking.csv") -eq 5 ]] || fail "csv: not a header and four pilots"

# The registration adds the FAI IDs, nations and bibs, matched by name.
"$tool" "$contest" --csv --pilots "$pilots" > "$work/registered.csv"
expect_in "$work/registered.csv" "1,ITA-1201,Anna Bassi,ITA,Senior,Italia,11,(1000.0)" "registered csv"
expect_in "$work/registered.csv" "4,ITA-902,Carla Dini,ITA,Senior,Italia,13,(500.0)" "registered, name spaced otherwise"

"$tool" "$contest" --json > "$work/ranking.json"
python3 - "$work/ranking.json" <<'PY' || fail "json"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["valid"] and r["roundsFlown"] == 6, r
assert [p["name"] for p in r["ranking"]] == ["Anna Bassi", "Bruno Conti", "Dario D'Esposito", "Carla Dini"]
assert [p["total"] for p in r["ranking"]] == [5000.0, 4295.9, 3916.7, 3074.3]
assert r["ranking"][1]["rounds"][1]["dropped"] is True
assert [c["class"] for c in r["classes"]] == ["Senior", "Junior"]
assert r["teams"][0]["team"] == "Alpi" and r["teams"][0]["total"] == 8212.6
PY

"$tool" "$contest" --html --output "$work/ranking.html"
expect_in "$work/ranking.html" "@media print" "html print style"
expect_in "$work/ranking.html" "<td class=\"text\">Dario D'Esposito</td>" "html name"

"$tool" "$contest" --pdf --output "$work/ranking.pdf" --pilots "$pilots"
pdftotext -layout "$work/ranking.pdf" "$work/ranking.pdf.txt"
for text in "Coppa delle Prealpi F3K" "Anna Bassi" "SUI-55" "4295.9" "3074.3" "Class Junior" "Teams"; do
    expect_in "$work/ranking.pdf.txt" "$text" "pdf"
done

"$tool" "$contest" --round 4 --csv > "$work/round4.csv"
expect_in "$work/round4.csv" "A,,Carla Dini,,Senior,Italia,,300,504.2,100,100 penalty" "round 4"
[[ $(wc -l < "$work/round4.csv") -eq 5 ]] || fail "round 4: not four pilots"
"$tool" "$contest" --round 4 --json | python3 -c '
import json, sys
r = json.load(sys.stdin)
assert r["round"] == 4 and r["task"] == "G10", r
carla = [p for p in r["results"] if p["name"] == "Carla Dini"][0]
assert carla["taskScore"] == 300 and carla["points"] == 504.2 and carla["penalty"] == 100, carla
' || fail "round 4 json"

# Written atomically: nothing but the outputs is left beside them, and a file that
# cannot be written leaves nothing.
[[ $(ls "$work" | wc -l) -eq 8 ]] || fail "left beside the outputs: $(ls "$work")"
if "$tool" "$contest" --csv --output "$work/missing/ranking.csv" 2> "$work/err"; then
    fail "wrote into a missing folder"
fi
expect_in "$work/err" "cannot write $work/missing/ranking.csv" "unwritable"

refused() {  # refused STATUS REASON ARGUMENT...
    local status=$1 reason=$2
    shift 2
    local got=0
    "$tool" "$@" > "$work/out" 2> "$work/err" || got=$?
    [[ $got -eq $status ]] || fail "$*: exit $got, not $status"
    expect_in "$work/err" "$reason" "$*"
}
python3 -c "import sqlite3, sys; sqlite3.connect(sys.argv[1]).execute('create table t(x)')" "$work/store.veltaro"
refused 1 "not a contest store" "$work/store.veltaro"
printf 'veltaro-contest;1\npilot;1;Anna\n' > "$work/contest.csv"
refused 1 "is a contest file, which holds no scores" "$work/contest.csv"
sed 's/,A,120,120,120,120,60,/,A,120,1x0,120,120,60,/' "$contest" > "$work/bad.csv"
refused 1 "line 4: round 4: \"1x0\" is not a flight time" "$work/bad.csv"
head -2 "$contest" > "$work/unflown.csv"
echo "0,Anna Bassi,Senior,,,A,,,A,,,," >> "$work/unflown.csv"
refused 1 "cannot be scored: no round has every pilot's score yet" "$work/unflown.csv"
refused 1 "cannot read $work/none.csv" "$work/none.csv"
grep -iv "carla" "$pilots" > "$work/unregistered.csv"
refused 1 "\"Carla Dini\" is not registered" "$contest" --pilots "$work/unregistered.csv"
refused 1 "has 6 rounds, not round 7" "$contest" --round 7
refused 2 "--pdf writes to a file" "$contest" --pdf
refused 2 "one of --csv, --html, --pdf and --json at most" "$contest" --csv --json
refused 2 "no contest given"
refused 2 "--round takes a round number from 1" "$contest" --round 0

[[ $failures -eq 0 ]] || exit 1
echo "veltaro-results: all checks passed"
