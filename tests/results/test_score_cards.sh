#!/usr/bin/env bash
# veltaro-results --cards on a small contest: every pilot's card of every round with its
# round, group, task, flight boxes and limits (the PDF's text read back with pdftotext),
# each card's QR code decoded back (zbarimg) to its round, group and pilot, one round
# alone, and what it refuses.
set -euo pipefail
tool=$1
contest=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/tool-checks.sh"

# check ROUND: the cards in the PDF are the draw's (of ROUND, 0 for all), in its order.
check() {
    local pdf=$1 round=$2
    pdftotext "$pdf" "$pdf.txt"
    rm -f "$work"/page-*.png
    pdftoppm -r 150 -png "$pdf" "$work/page"
    zbarimg -q --raw "$work"/page-*.png > "$pdf.codes" 2> /dev/null || true
    python3 - "$contest" "$pdf.txt" "$pdf.codes" "$round" <<'PY' || fail "$pdf"
import re, sys
contest, text, codes, only = sys.argv[1], open(sys.argv[2]).read(), sys.argv[3], int(sys.argv[4])
pilots, draw, tasks = {}, [], {}
for row in open(contest, encoding="utf-8").read().splitlines()[1:]:
    f = row.split(";")
    if f[0] == "pilot":
        pilots[f[1]] = f[2].strip('"').replace('""', '"')
    elif f[0] == "round":
        tasks[f[1]] = f[2]
    elif f[0] in ("group", "reflight") and (only == 0 or int(f[1]) == only):
        draw += [(f[1], f[2], tasks[f[1]], p.rstrip("*"), pilots[p.rstrip("*")], f[0] == "reflight") for p in f[3:]]
# A card's text runs from its "Round R   Group G   Task T" line to the next card's.
starts = [m for m in re.finditer(r"Round (\d+)\s+Group (\S+)\s+Task (\S+)", text)]
cards = []
for i, m in enumerate(starts):
    body = text[m.end():starts[i + 1].start() if i + 1 < len(starts) else len(text)]
    pilot = re.search(r"Pilot (\d+)\s+(.+)", body)
    cards.append((m.group(1), m.group(2), m.group(3), pilot.group(1), pilot.group(2).strip(), body))
got = [c[:5] for c in cards]
assert got == [d[:5] for d in draw], f"cards {got}\n!= draw {draw}"
# A re-flight group's cards say so, and only theirs.
for card, drawn in zip(cards, draw):
    assert ("Re-flight" in card[5]) == drawn[5], (card[:5], drawn)
limits = {"C4": ["Attempt"] + ["180 s"] * 4, "E10": ["Target called"] + ["599 s"] * 6,
          "K10": ["60 s", "90 s", "120 s", "150 s", "180 s"], "G10": ["120 s"] * 8}
for card in cards:
    body = card[5]
    for word in ["Penalties", "Points", "Reason", "Pilot's signature", "Timekeeper"]:
        assert word in body, (card[:5], word)
    for limit in set(limits[card[2]]):
        assert body.count(limit) >= limits[card[2]].count(limit), (card[:5], limit, body)
    # No more flight boxes than the task's.
    boxes = max(int(n) for n in re.findall(r"^(\d)$", body, re.M))
    assert boxes == {"C4": 4, "E10": 6, "K10": 5, "G10": 8}[card[2]], (card[:5], boxes)
decoded = sorted(open(codes).read().split())
expected = sorted(f"veltaro-card:R{r}:G{g}:P{p}" for r, g, _, p, _, _ in draw)
assert decoded == expected, f"QR codes {decoded}\n!= {expected}"
PY
}

"$tool" "$contest" --cards "$work/all.pdf" || fail "all rounds: exit $?"
check "$work/all.pdf" 0
"$tool" "$contest" --cards "$work/round3.pdf" --round 3 || fail "round 3: exit $?"
check "$work/round3.pdf" 3
# Several cards a page: the 5 cards of round 3 on 2 pages.
[[ $(pdfinfo "$work/round3.pdf" | awk '/^Pages:/ {print $2}') -eq 2 ]] || fail "round 3: not 2 pages"

refused 1 "the contest has 4 rounds, not round 5" "$contest" --cards "$work/none.pdf" --round 5
refused 1 "cannot write $work/missing/cards.pdf" "$contest" --cards "$work/missing/cards.pdf"
refused 2 "--cards takes --round N only" "$contest" --cards "$work/none.pdf" --csv
[[ ! -e "$work/none.pdf" ]] || fail "a refused call left a file"

[[ $failures -eq 0 ]] || exit 1
echo "score cards: all checks passed"
