#!/usr/bin/env bash
# veltaro-results on a small contest in the vault's import form: the ranking as text,
# CSV, JSON, HTML and PDF (its text read back with pdftotext), a round's results, and
# the contests and arguments it refuses with their reason and a non-zero exit.
set -euo pipefail
tool=$1
contest=$2
pilots=${3:?a contest file registering the pilots}
partial=${4:?a contest whose last rounds are not all in}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/tool-checks.sh"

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

# A round is published group by group: a group once all its scores are in, its pilots by
# their points in the group (Bruno, Carla, Dario, where the ranking has Carla first); the
# group still missing a score named with how many are in, its pilots left out; a round
# with no group complete refused.
"$tool" "$partial" --round 2 --csv > "$work/partial.csv" 2> /dev/null
[[ "$(cat "$work/partial.csv")" == "Group,FAI ID,Name,Nation,Class,Team,Bib,Task score,Points,Penalty,Reasons
A,,Bruno Conti,,Senior,,,480,1000.0,,
A,,Carla Dini,,Senior,,,400,833.3,,
A,,Dario Elia,,Senior,,,240,500.0,," ]] || fail "partial round csv: $(cat "$work/partial.csv")"
"$tool" "$partial" --round 2 > "$work/partial.txt" 2> /dev/null
expect_in "$work/partial.txt" "Round 2, task B10, group A" "partial round text"
expect_in "$work/partial.txt" "group B: 1 of 2 scores in; published once all are in" "partial round text"
! grep -qE "Anna|Elisa" "$work/partial.txt" || fail "partial round text shows group B: $(cat "$work/partial.txt")"
"$tool" "$partial" --round 2 --json 2> /dev/null | python3 -c '
import json, sys
r = json.load(sys.stdin)
assert [p["name"] for p in r["results"]] == ["Bruno Conti", "Carla Dini", "Dario Elia"], r["results"]
assert {g["group"]: (g["published"], g["scoresIn"], g["pilots"]) for g in r["groups"]} == \
    {"A": (True, 3, 3), "B": (False, 1, 2)}, r["groups"]
assert "group B: 1 of 2 scores in; published once all are in" in r["notes"], r["notes"]
' || fail "partial round json"
"$tool" "$partial" --round 2 --pdf --output "$work/partial.pdf" 2> /dev/null
pdftotext -layout "$work/partial.pdf" "$work/partial.pdf.txt"
for text in "Round 2, task B10, group A" "Bruno Conti" "833.3" "group B: 1 of 2 scores in"; do
    expect_in "$work/partial.pdf.txt" "$text" "partial round pdf"
done
! grep -q "Anna" "$work/partial.pdf.txt" || fail "partial round pdf shows group B"
"$tool" "$partial" --round 2 --html 2> /dev/null | grep -qF "group B: 1 of 2 scores in" || fail "partial round html"
rm "$work"/partial*
refused 1 "round 3 cannot be published: no group of it has every pilot's score yet" "$partial" --round 3

python3 -c "import sqlite3, sys; sqlite3.connect(sys.argv[1]).execute('create table t(x)')" "$work/store.veltaro"
# The catalogue's refusals in the tool's English, as its own words are.
refused 1 "contest store $work/store.veltaro: not a contest store" "$work/store.veltaro"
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
