#!/usr/bin/env bash
# The time away as the built game plays it headless: a save made two hours ago is caught up
# before --seconds count, --report says the gains, the log marks start and end; --no-time-away
# and a screenshot start plainly. Usage: bash time_away.sh <edgefall> <clock_shift.so>
set -u
BIN=${1:?usage: time_away.sh <edgefall> <clock shift library>}
SHIFT_LIB=${2:?usage: time_away.sh <edgefall> <clock shift library>}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
command -v python3 >/dev/null 2>&1 || { echo "python3 is needed to read the reports"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
FAILS=0
fail() { echo "FAIL: $*" >&2; FAILS=$((FAILS + 1)); }
# field FILE EXPR: a Python expression over the report r, printed.
field() { python3 -c 'import json,sys; r=json.load(open(sys.argv[1])); print(eval(sys.argv[2]))' "$1" "$2"; }

# A game of 90 s saved at its end, two hours ago.
EDGEFALL_TEST_CLOCK_SHIFT=-7200 LD_PRELOAD=$SHIFT_LIB "$BIN" --headless --seconds 90 --seed 1 \
    --no-time-away --data-dir "$WORK/game" >/dev/null 2>&1 || fail "the old save was not made"
cp -r "$WORK/game" "$WORK/plain"
cp -r "$WORK/game" "$WORK/shot"

"$BIN" --headless --seconds 5 --seed 1 --data-dir "$WORK/game" --report >"$WORK/r.json" 2>"$WORK/err" ||
    fail "the run over the old save failed"
played=$(field "$WORK/r.json" 'r["timeAway"]["seconds"]')
python3 -c "import sys; s=float(sys.argv[1]); sys.exit(0 if 7100 <= s <= 7120 else 1)" "$played" ||
    fail "two hours less 90 s away should be played, not $played s"
[ "$(field "$WORK/r.json" 'round(r["gameSeconds"] - r["timeAway"]["seconds"])')" = 5 ] ||
    fail "--seconds 5 should count after the catch-up: $(field "$WORK/r.json" 'r["gameSeconds"]') s in all"
[ "$(field "$WORK/r.json" 'int(r["timeAway"]["gold"]) > 0 and r["timeAway"]["stages"] > 0')" = True ] ||
    fail "two hours should gain gold and stages: $(field "$WORK/r.json" 'r["timeAway"]')"
[ "$(field "$WORK/r.json" 'sorted(r["timeAway"])')" = \
  "['bossesCleared', 'bossesFailed', 'exp', 'gold', 'levels', 'seconds', 'stages']" ] ||
    fail "timeAway keys: $(field "$WORK/r.json" 'sorted(r["timeAway"])')"
grep -q "Time away: closed for 1 h 58 min; catching up 1 h 58 min" "$WORK/err" || fail "no start line in the log"
grep -q "Time away: caught up 1 h 58 min" "$WORK/err" || fail "no end line in the log"

# Started again at once: the save is dated now, nothing to play.
"$BIN" --headless --seconds 1 --seed 1 --data-dir "$WORK/game" --report >"$WORK/r2.json" 2>/dev/null
[ "$(field "$WORK/r2.json" 'r["timeAway"]')" = None ] || fail "a second start caught up again"

"$BIN" --headless --seconds 5 --seed 1 --data-dir "$WORK/plain" --no-time-away --report >"$WORK/r3.json" 2>/dev/null
[ "$(field "$WORK/r3.json" 'r["timeAway"], r["frames"]')" = "(None, 300)" ] ||
    fail "--no-time-away: $(field "$WORK/r3.json" 'r["timeAway"], r["frames"]')"

# A screenshot is of the moment --at asks for.
"$BIN" --screenshot "$WORK/shot.png" --at 1 --seed 1 --data-dir "$WORK/shot" >/dev/null 2>"$WORK/shot.err" ||
    fail "the screenshot failed"
grep -q "Time away" "$WORK/shot.err" && fail "a screenshot played the time away"

[ $FAILS = 0 ] && echo "time away: all checks passed"
exit $((FAILS > 0))
