#!/usr/bin/env bash
# The autoplay's spending rules and the per-minute record (--buy, --csv) through the built game.
# Usage: bash spending.sh <path to edgefall>
set -u
BIN=${1:?usage: spending.sh <path to edgefall>}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
FAILS=0
fail() { echo "FAIL: $*" >&2; FAILS=$((FAILS + 1)); }

# An unknown rule is a bad command line: refused before anything plays, naming the rules.
for bad in bogus Greedy "" forge_first; do
    mkdir -p "$WORK/bad"
    "$BIN" --headless --seconds 5 --autoplay 6 --buy "$bad" --data-dir "$WORK/bad" >"$WORK/bad.out" 2>"$WORK/bad.err"
    rc=$?
    [ $rc = 2 ] || fail "--buy '$bad' exited $rc, not 2"
    grep -q "forge-first" "$WORK/bad.err" || fail "--buy '$bad' does not name the rules: $(head -2 "$WORK/bad.err")"
    [ ! -e "$WORK/bad/data.bin" ] || fail "--buy '$bad' played and saved"
done

# Each rule plays 2 game minutes and writes its record: the header and a row a minute. "none"
# spends nothing; the others spend.
for rule in none greedy forge-first armory-first; do
    dir="$WORK/$rule"
    mkdir -p "$dir"
    "$BIN" --headless --seconds 125 --autoplay 6 --buy "$rule" --seed 1 --data-dir "$dir" \
        --csv "$dir/run.csv" --report >"$dir/report.json" 2>"$dir/err"
    rc=$?
    [ $rc = 0 ] || { fail "--buy $rule exited $rc: $(tail -2 "$dir/err")"; continue; }
    [ "$(head -1 "$dir/run.csv")" = "t,stage,level,gold,rubies,dps,bossesCleared,bossesFailed,failStreak" ] ||
        fail "$rule: CSV header is '$(head -1 "$dir/run.csv")'"
    [ "$(wc -l <"$dir/run.csv")" = 3 ] || fail "$rule: $(wc -l <"$dir/run.csv") CSV lines, not 3"
    sed -n 2,3p "$dir/run.csv" | grep -Eqv '^[0-9]+,[0-9]+-[0-9]+,[0-9]+,[0-9]+,[0-9]+,[0-9]+,[0-9]+,[0-9]+,[0-9]+$' &&
        fail "$rule: a malformed row: $(sed -n 2,3p "$dir/run.csv")"
    [ "$(cut -d, -f1 "$dir/run.csv" | tail -2 | tr '\n' ' ')" = "60 120 " ] || fail "$rule: rows not at 60 and 120 s"
    awk -F, 'NR > 1 && $6 <= 0 { bad = 1 } END { exit bad }' "$dir/run.csv" || fail "$rule: no damage in a minute"
    spent=$(grep -o '"goldSpent":"[0-9]*"' "$dir/report.json" | tail -1 | grep -o '[0-9]*')
    if [ "$rule" = none ]; then
        [ "$spent" = 0 ] || fail "none spent $spent gold"
        grep -q '"purchases":{}' "$dir/report.json" || fail "none bought: $(grep -o '"purchases":{[^}]*}' "$dir/report.json")"
    else
        [ -n "$spent" ] && [ "$spent" != 0 ] || fail "$rule spent no gold"
    fi
done

# A record that cannot be written stops the run before it plays.
mkdir -p "$WORK/nocsv"
"$BIN" --headless --seconds 5 --csv "$WORK/no/such/folder/run.csv" --data-dir "$WORK/nocsv" >/dev/null 2>"$WORK/nocsv.err"
rc=$?
[ $rc = 1 ] || fail "an unwritable --csv exited $rc"
grep -q "cannot write the run record" "$WORK/nocsv.err" || fail "an unwritable --csv said: $(head -2 "$WORK/nocsv.err")"
[ ! -e "$WORK/nocsv/data.bin" ] || fail "an unwritable --csv played and saved"

[ $FAILS = 0 ] && echo "spending: all passed"
exit $((FAILS > 0))
