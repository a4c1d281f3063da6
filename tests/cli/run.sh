#!/usr/bin/env bash
# Whole-program checks of the built game: headless runs, reports, save files, screenshots.
# Usage: bash run.sh <path to edgefall>
set -u
BIN=${1:?usage: run.sh <path to edgefall>}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
FAILS=0
fail() { echo "FAIL: $*" >&2; FAILS=$((FAILS + 1)); }
HAVE_PY=0
command -v python3 >/dev/null 2>&1 && HAVE_PY=1

# json_get FILE FIELD: prints the field of the JSON object in FILE (empty when missing or unparseable).
json_get() {
    if [ $HAVE_PY = 1 ]; then
        python3 -c 'import json,sys
try:
    v = json.load(open(sys.argv[1]))
    f = v.get(sys.argv[2]) if isinstance(v, dict) else None
    print("" if f is None else f)
except Exception:
    pass' "$1" "$2"
    else
        grep -o "\"$2\": *\"\?[^,\"}]*" "$1" | head -1 | sed 's/.*: *"\?//'
    fi
}
# wait_for FILE TEXT: true as soon as FILE holds TEXT. A loaded machine (ctest -j) may take long to
# start the game, so the bound is generous; the checks never depend on how fast it starts.
wait_for() {
    local _
    for _ in $(seq 1800); do
        grep -qF -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
wait_for_file() {
    local _
    for _ in $(seq 1800); do
        [ -f "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
# wait_bounded PID SECONDS: the exit code of a background run, which is killed if it outlives SECONDS.
# Polled, not watched by a helper process: one left sleeping would hold the test's output open.
wait_bounded() {
    local _
    for _ in $(seq $(($2 * 10))); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null
    wait "$1"
}
is_json() {
    if [ $HAVE_PY = 1 ]; then python3 -c 'import json,sys; json.load(open(sys.argv[1]))' "$1" 2>/dev/null
    else grep -q '^{.*}$' "$1"; fi
}

D=$WORK/d
# 1. A first headless run leaves a save and a parseable report with the player's state.
"$BIN" --headless --seconds 5 --seed 7 --data-dir "$D" --report >"$WORK/r1.json" 2>"$WORK/r1.err"
rc=$?
[ $rc = 0 ] || fail "first run exited $rc: $(tail -3 "$WORK/r1.err")"
is_json "$WORK/r1.json" || fail "report is not JSON: $(head -c 300 "$WORK/r1.json")"
for f in level exp gold ruby majorStageIdx minorStageIdx maxMajorStageIdx gameSeconds frames; do
    [ -n "$(json_get "$WORK/r1.json" $f)" ] || fail "report lacks $f"
done
[ -f "$D/data.bin" ] || fail "no data.bin after a headless run"
[ -f "$D/edgefall.log" ] || fail "no edgefall.log in the data folder"

# 2. The save dumps as JSON holding the User row.
"$BIN" --dump-save "$D/data.bin" >"$WORK/dump.json" 2>"$WORK/dump.err" || fail "--dump-save of a good save failed"
is_json "$WORK/dump.json" || fail "dump is not JSON"
grep -q '"User"' "$WORK/dump.json" || fail "dump has no User table"

# 3. A second run continues from the save: never behind the first.
"$BIN" --headless --seconds 2 --data-dir "$D" --report >"$WORK/r2.json" 2>/dev/null || fail "second run failed"
if [ $HAVE_PY = 1 ]; then
    python3 - "$WORK/r1.json" "$WORK/r2.json" <<'PY' || fail "second run went back in progress"
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
key = lambda r: (int(r["level"]), int(r["maxMajorStageIdx"]), int(r["exp"]))
sys.exit(0 if key(b) >= key(a) else 1)
PY
    # The lifetime statistics are kept with the save: the second run goes on from the first's.
    python3 - "$WORK/r1.json" "$WORK/r2.json" <<'PY' || fail "the statistics did not carry over to the second run"
import json, sys
a, b = (json.load(open(p))["statistics"] for p in sys.argv[1:3])
total = lambda s, k: sum(int(v[k]) for v in s["sources"].values())
ok = total(a, "damage") > 0 and all(total(b, k) >= total(a, k) for k in ("damage", "gold"))
ok = ok and int(b["kills"]) >= int(a["kills"]) and b["timePlayed"] > a["timePlayed"]
sys.exit(0 if ok else 1)
PY
fi
grep -q '"Statistics"' "$WORK/dump.json" || fail "dump has no Statistics table"
cp "$D/data.bin" "$WORK/good.bin"
# The window (the offscreen driver stands in for a display) continues the same save, from its
# first frame: a window that played a new game would save it over the player's.
W=$WORK/window
mkdir -p "$W" && cp "$D/data.bin" "$W/data.bin"
"$BIN" --data-dir "$W" --report >"$WORK/rw.json" 2>"$W.err" &
pid=$!
if wait_for_file "$W/edgefall.log" && wait_for "$W/edgefall.log" "Start game log"; then
    kill -s TERM $pid
else
    fail "the window did not start on the save"
    kill -KILL $pid
fi
wait_bounded $pid 300
if [ $HAVE_PY = 1 ]; then
    python3 - "$WORK/r2.json" "$WORK/rw.json" <<'PY' || fail "the window started behind the save it was given"
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
key = lambda r: (int(r["level"]), int(r["maxMajorStageIdx"]), int(r["exp"]))
sys.exit(0 if key(b) >= key(a) and int(b["majorStageIdx"]) >= int(a["majorStageIdx"]) else 1)
PY
fi

# 4. A damaged save never crashes the game and never replaces the good one.
corrupt_and_run() { # $1: label
    "$BIN" --headless --seconds 1 --data-dir "$D" --report >"$WORK/r-$1.json" 2>"$WORK/r-$1.err"
    local rc=$?
    [ $rc = 0 ] || fail "$1 save: exit $rc"
    is_json "$WORK/r-$1.json" || fail "$1 save: report is not JSON"
    grep -qi 'error' "$D/edgefall.log" || fail "$1 save: no error in the log"
    # The good save survives somewhere loadable: the live file or a backup beside it.
    local ok=0 f
    for f in "$D"/data.bin*; do
        [ -f "$f" ] || continue
        if "$BIN" --dump-save "$f" >"$WORK/d-$1.json" 2>/dev/null && grep -q '"User"' "$WORK/d-$1.json"; then
            ok=1
        fi
    done
    [ $ok = 1 ] || fail "$1 save: no loadable save left ($(ls "$D"))"
    # The previous good save is kept as the backup, and the game saved a good one again on exit.
    "$BIN" --dump-save "$D/data.bin.bak" >/dev/null 2>&1 || fail "$1 save: backup data.bin.bak not loadable"
    "$BIN" --dump-save "$D/data.bin" >/dev/null 2>&1 || fail "$1 save: data.bin not good after the run"
}
SIZE=$(stat -c %s "$D/data.bin")
: >"$D/edgefall.log"
head -c $((SIZE / 2)) "$WORK/good.bin" >"$D/data.bin"
corrupt_and_run half
: >"$D/edgefall.log"
head -c "$SIZE" /dev/urandom >"$D/data.bin"
corrupt_and_run random

# 5. A bad file given to --dump-save is an error, and the file is left alone.
head -c 64 /dev/urandom >"$WORK/junk.bin"
cp "$WORK/junk.bin" "$WORK/junk.copy"
if "$BIN" --dump-save "$WORK/junk.bin" >/dev/null 2>&1; then fail "--dump-save of junk exited 0"; fi
cmp -s "$WORK/junk.bin" "$WORK/junk.copy" || fail "--dump-save changed the bad file"
if "$BIN" --dump-save "$WORK/missing.bin" >/dev/null 2>&1; then fail "--dump-save of a missing file exited 0"; fi

# 6. Bad arguments: a message and a non-zero exit.
if "$BIN" --no-such-option >/dev/null 2>"$WORK/bad.err"; then fail "unknown option exited 0"; fi
[ -s "$WORK/bad.err" ] || fail "unknown option printed no message"
if "$BIN" --headless --seconds 0.1 --lang KLINGON --data-dir "$WORK/x" >/dev/null 2>&1; then fail "bad --lang exited 0"; fi
if "$BIN" --screenshot "$WORK/x.png" --data-dir "$WORK/x" >/dev/null 2>&1; then fail "--screenshot without --at exited 0"; fi

# A table of bad arguments and what the message must say (each run also gets --data-dir).
while IFS='|' read -r args want; do
    # shellcheck disable=SC2086 # the arguments are words on purpose
    timeout 300 "$BIN" $args --data-dir "$WORK/x" >/dev/null 2>"$WORK/bad.err"
    rc=$?
    { [ $rc != 0 ] && [ $rc != 124 ]; } || fail "'$args' exited $rc"
    grep -qF -- "$want" "$WORK/bad.err" || fail "'$args' does not say '$want': $(head -c 300 "$WORK/bad.err")"
done <<'TABLE'
--headless --seconds abc|--seconds: Value abc is not a number
--headless --seconds 1x|--seconds: Value 1x is not a number
--headless --seconds -1|--seconds: Value -1 is not in range
--headless --seconds 1e400|--seconds: Value 1e400 is not in range
--headless --autoplay fast|--autoplay: Value fast is not a number
--screenshot shot.png --at soon|--at: Value soon is not a number
--headless --seconds nan|--seconds: Value nan is not a number
--headless --seconds 0.1 --autoplay NaN|--autoplay: Value NaN is not a number
--screenshot shot.png --at -nan|--at: Value -nan is not a number
--headless --seconds 0.1 --seed -1|--seed: Value -1 is negative
--headless --seconds 0.1 --seed 1.5|--seed: Value 1.5 is not a whole number
--headless --seconds 0.1 --seed 18446744073709551616|--seed: Value 18446744073709551616 is not in range
--headless --seconds 0.1 --lang KLINGON|--lang: KLINGON not in
--screenshot shot.jpg --at 1|--screenshot: shot.jpg is not a .png file name
--screenshot shot --at 1|--screenshot: shot is not a .png file name
TABLE

# An empty name (an unset shell variable) is refused, never read as "not given": the game must not
# open the window and play on the default save instead.
for opt in --dump-save --screenshot --data-dir; do
    extra=()
    [ "$opt" = --screenshot ] && extra=(--at 1)
    [ "$opt" = --data-dir ] && extra=(--headless --seconds 0.1)
    HOME=$WORK/home XDG_DATA_HOME='' timeout 300 "$BIN" "$opt" "" "${extra[@]}" >/dev/null 2>"$WORK/empty.err"
    rc=$?
    { [ $rc != 0 ] && [ $rc != 124 ]; } || fail "an empty $opt exited $rc"
    grep -qF -- "$opt: an empty name" "$WORK/empty.err" || fail "an empty $opt is not refused: $(head -c 300 "$WORK/empty.err")"
done
[ ! -e "$WORK/home" ] || fail "an empty name played on the default data folder: $(ls -R "$WORK/home" | head -5)"

# --lang takes any case and stores the one spelling.
"$BIN" --headless --seconds 0.1 --lang korean --data-dir "$WORK/lc" >/dev/null 2>&1 || fail "--lang korean failed"
grep -q '"KOREAN"' "$WORK/lc/settings.json" 2>/dev/null || fail "--lang korean was not stored as KOREAN"

# --notation: stored in one spelling before start and in force at once; a bad name says so, exit 2.
"$BIN" --headless --seconds 0.1 --notation Korean --report --data-dir "$WORK/nt" >"$WORK/nt.json" 2>/dev/null ||
    fail "--notation Korean failed"
grep -A2 '"NUMBER_NOTATION"' "$WORK/nt/settings.json" 2>/dev/null | grep -q '"korean"' ||
    fail "--notation Korean was not stored as korean"
grep -q '"notationInForce": *"korean"' "$WORK/nt.json" || fail "--notation korean is not in force: $(head -c 300 "$WORK/nt.json")"
"$BIN" --headless --seconds 0.1 --notation roman --data-dir "$WORK/nt" >/dev/null 2>"$WORK/nt.err"
rc=$?
[ $rc = 2 ] || fail "a bad --notation exited $rc, not 2"
grep -qF -- "--notation: roman is not one of letters, scientific, engineering, korean" "$WORK/nt.err" ||
    fail "a bad --notation does not say so: $(head -c 300 "$WORK/nt.err")"
grep -A2 '"NUMBER_NOTATION"' "$WORK/nt/settings.json" | grep -q '"korean"' || fail "a bad --notation changed the stored one"

# A data folder that is a file: one line saying so, a non-zero exit.
: >"$WORK/afile"
if "$BIN" --headless --seconds 0.1 --data-dir "$WORK/afile" >/dev/null 2>"$WORK/afile.err"; then
    fail "a --data-dir that is a file exited 0"
fi
[ "$(grep -c . "$WORK/afile.err")" = 1 ] || fail "a --data-dir that is a file is not one line: $(cat "$WORK/afile.err")"
grep -q "is a file, not a folder" "$WORK/afile.err" || fail "a --data-dir that is a file is not named as such"

# Headless without --seconds runs until stopped, and says so at the start. Ctrl+C, a kill and a
# closed terminal each stop it as a closed window does: saved, and the log says why it stopped.
# The signal goes once the run is playing (it says so, and its first minute of play is saved), not
# after a fixed wall-clock time that a loaded machine may not give it to get there.
for sig in INT TERM HUP; do
    F=$WORK/forever-$sig
    "$BIN" --headless --data-dir "$F" >/dev/null 2>"$F.err" &
    pid=$!
    if wait_for "$F.err" "running until stopped" && wait_for_file "$F/data.bin"; then
        kill -s $sig $pid
    else
        fail "a headless run without --seconds does not say it runs until stopped"
        kill -KILL $pid
    fi
    wait_bounded $pid 300
    rc=$?
    [ $rc = 0 ] || fail "a headless run stopped by SIG$sig exited $rc"
    grep -q "Stopped by a signal" "$F/edgefall.log" 2>/dev/null || fail "SIG$sig: the log does not say the run was stopped"
    "$BIN" --dump-save "$F/data.bin" >/dev/null 2>&1 || fail "SIG$sig: no loadable save after the stop"
done

# No display: a clear error and a non-zero exit, never a window nobody sees.
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER \
    timeout --preserve-status 300 "$BIN" --data-dir "$WORK/nodisplay" >/dev/null 2>"$WORK/nodisplay.err"
rc=$?
[ $rc != 0 ] || fail "with no display the window run exited 0 (it ran unseen)"
grep -q "no display" "$WORK/nodisplay.err" || fail "with no display, no clear message: $(tail -2 "$WORK/nodisplay.err")"

# 7. Screenshots in both languages.
for lang in ENGLISH KOREAN; do
    P=$WORK/shot-$lang.png
    "$BIN" --screenshot "$P" --at 0.5 --lang $lang --data-dir "$WORK/s-$lang" >/dev/null 2>"$WORK/s-$lang.err" ||
        fail "screenshot $lang failed: $(tail -3 "$WORK/s-$lang.err")"
    [ "$(head -c 8 "$P" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "screenshot $lang is not a PNG"
    [ "$(od -An -j16 -N8 -tx1 "$P" 2>/dev/null | tr -d ' \n')" = "000002d000000500" ] || fail "screenshot $lang is not 720 x 1280"
    grep -q "\"$lang\"" "$WORK/s-$lang/settings.json" 2>/dev/null || fail "--lang $lang was not stored in the settings"
done

# A screenshot plays on a scratch copy: the player's save and settings stay as they were, and the
# copy is gone afterwards.
for f in data.bin data.bin.bak settings.json; do [ -f "$D/$f" ] && cp "$D/$f" "$WORK/before-$f"; done
mkdir -p "$WORK/tmp"
TMPDIR=$WORK/tmp "$BIN" --screenshot "$WORK/player.png" --at 3 --data-dir "$D" >/dev/null 2>"$WORK/player.err" ||
    fail "screenshot over a player's folder failed: $(tail -3 "$WORK/player.err")"
[ -f "$WORK/player.png" ] || fail "no screenshot over a player's folder"
for f in data.bin data.bin.bak settings.json; do
    [ -f "$WORK/before-$f" ] || continue
    cmp -s "$D/$f" "$WORK/before-$f" || fail "a screenshot run changed the player's $f"
done
[ -z "$(ls -A "$WORK/tmp")" ] || fail "a screenshot run left its scratch copy behind: $(ls "$WORK/tmp")"

# Two copies on one data folder: while a headless run holds it, a second start is refused with a
# message on the console and in the log (never playing from the same save); the save can still be
# dumped and a screenshot still taken. Once the first has died, a new start plays.
T=$WORK/two
cp -r "$D" "$T" && rm -f "$T/edgefall.log"
"$BIN" --headless --data-dir "$T" >/dev/null 2>"$WORK/held.err" &
HELD=$!
wait_for "$WORK/held.err" "running until stopped" || fail "the held-open run did not start: $(tail -3 "$WORK/held.err")"
timeout 300 "$BIN" --headless --seconds 1 --data-dir "$T" --report >"$WORK/second.json" 2>"$WORK/second.err"
rc=$?
{ [ $rc != 0 ] && [ $rc != 124 ]; } || fail "a second copy on a folder in use exited $rc"
grep -q "is in use by another copy of Edgefall (process $HELD)" "$WORK/second.err" ||
    fail "a second copy does not say the folder is in use: $(tail -3 "$WORK/second.err")"
grep -q "\[error\].*is in use by another copy" "$T/edgefall.log" || fail "the log does not say the folder is in use"
[ ! -s "$WORK/second.json" ] || fail "a second copy played and reported: $(head -c 200 "$WORK/second.json")"
"$BIN" --dump-save "$T/data.bin" >/dev/null 2>&1 || fail "--dump-save of a folder in use failed"
"$BIN" --screenshot "$WORK/held.png" --at 0.5 --data-dir "$T" >/dev/null 2>"$WORK/held-shot.err" ||
    fail "a screenshot of a folder in use failed: $(tail -3 "$WORK/held-shot.err")"
kill -0 $HELD 2>/dev/null || fail "the first copy did not outlive the refused second one"
kill -KILL $HELD
wait $HELD 2>/dev/null
"$BIN" --headless --seconds 0.5 --data-dir "$T" >/dev/null 2>"$WORK/after.err" ||
    fail "a start after the first copy died failed: $(tail -3 "$WORK/after.err")"

# 8. Autoplay: five minutes of taps clear the first major stage's nine minor stages and meet its
# boss; the player levels up and holds gold. The same seed and taps give the same report.
for n in 1 2; do
    "$BIN" --headless --seconds 300 --autoplay 6 --seed 1 --data-dir "$WORK/auto$n" --report \
        >"$WORK/auto$n.json" 2>"$WORK/auto$n.err" || fail "autoplay run $n failed: $(tail -3 "$WORK/auto$n.err")"
done
for f in forge armory dungeonRecord stagesCleared bossesCleared bossesFailed kills hits criticals touches feverCount; do
    [ -n "$(json_get "$WORK/auto1.json" $f)" ] || fail "autoplay report lacks $f"
done
if [ $HAVE_PY = 1 ]; then
    python3 - "$WORK/auto1.json" <<'PY' || fail "autoplay did not play through the first major stage: $(head -c 600 "$WORK/auto1.json")"
import json, sys
r = json.load(open(sys.argv[1]))
ok = r["stagesCleared"] >= 9 and r["bossesCleared"] + r["bossesFailed"] >= 1
ok = ok and int(r["level"]) > 1 and int(r["gold"]) > 0
ok = ok and r["touches"] > 0 and r["hits"] > r["touches"] and r["kills"] > 0 and r["criticals"] > 0
ok = ok and len(r["armory"]) >= 6 and r["armory"][0]["unlocked"] and "criticalProp" in r["forge"]
sys.exit(0 if ok else 1)
PY
fi
cmp -s "$WORK/auto1.json" "$WORK/auto2.json" || fail "two autoplay runs with seed 1 differ: $(diff "$WORK/auto1.json" "$WORK/auto2.json" | head -c 400)"

# 9. Content that cannot be read stops the game before it plays: the message names the file, and
# the save and its backup stay byte for byte, run after run.
C=$WORK/content-lost
"$BIN" --headless --seconds 1 --seed 3 --data-dir "$C" >/dev/null 2>&1 &&
    "$BIN" --headless --seconds 1 --seed 3 --data-dir "$C" >/dev/null 2>&1 || fail "the runs before the lost content failed"
SRC_CONTENT=$(cd "$(dirname "$0")/../.." && pwd)/content
if [ -f "$C/data.bin" ] && [ -f "$C/data.bin.bak" ] && [ -d "$SRC_CONTENT/tables" ]; then
    cp -r "$SRC_CONTENT" "$WORK/broken-content"
    rm "$WORK/broken-content/tables/User.json"
    cp "$C/data.bin" "$WORK/lost-main.bin"
    cp "$C/data.bin.bak" "$WORK/lost-bak.bin"
    for n in 1 2; do
        EDGEFALL_CONTENT="$WORK/broken-content" "$BIN" --headless --seconds 2 --data-dir "$C" --report \
            >"$WORK/lost$n.json" 2>"$WORK/lost$n.err"
        rc=$?
        [ $rc != 0 ] || fail "a run without tables/User.json exited 0"
        grep -q "broken-content/tables/User.json" "$WORK/lost$n.err" ||
            fail "the message does not name the missing file: $(tail -3 "$WORK/lost$n.err")"
        [ ! -s "$WORK/lost$n.json" ] || fail "a run without its content played and reported"
    done
    cmp -s "$C/data.bin" "$WORK/lost-main.bin" || fail "a run without its content changed data.bin"
    cmp -s "$C/data.bin.bak" "$WORK/lost-bak.bin" || fail "a run without its content changed data.bin.bak"
    EDGEFALL_CONTENT="$WORK/no-such-folder" "$BIN" --headless --seconds 1 --data-dir "$C" >/dev/null 2>&1 &&
        fail "a run with no content folder at all exited 0"
    cmp -s "$C/data.bin" "$WORK/lost-main.bin" || fail "a run with no content folder changed data.bin"
else
    fail "no save and backup to guard, or no content folder at $SRC_CONTENT"
fi

# Hourly backups: listed with level and stage (also beside a running copy), restored over the save
# with the save kept as the backup, refused while a copy plays on the folder.
H=$WORK/hourly
"$BIN" --headless --seconds 1 --data-dir "$H" >/dev/null 2>&1 || fail "the run before the hourly backups failed"
"$BIN" --list-backups --data-dir "$H" >"$WORK/list.txt" 2>&1 || fail "--list-backups failed"
grep -q "^data.bin.hourly-1 .* level [0-9]* stage [0-9]*-[0-9]*" "$WORK/list.txt" ||
    fail "--list-backups does not show the hourly backup: $(cat "$WORK/list.txt")"
cp "$H/data.bin" "$WORK/hourly-main.bin"
"$BIN" --restore-backup 1 --data-dir "$H" >/dev/null 2>&1 || fail "--restore-backup 1 failed"
cmp -s "$H/data.bin" "$H/data.bin.hourly-1" || fail "--restore-backup 1 did not copy the backup over data.bin"
cmp -s "$H/data.bin.bak" "$WORK/hourly-main.bin" || fail "--restore-backup did not keep data.bin as data.bin.bak"
if "$BIN" --restore-backup 2 --data-dir "$H" >/dev/null 2>&1; then fail "--restore-backup of a missing backup exited 0"; fi
"$BIN" --headless --data-dir "$H" >/dev/null 2>"$WORK/hheld.err" &
HELD=$!
wait_for "$WORK/hheld.err" "running until stopped" || fail "the run holding the hourly backups did not start"
"$BIN" --list-backups --data-dir "$H" >/dev/null 2>&1 || fail "--list-backups beside a running copy failed"
if "$BIN" --restore-backup 1 --data-dir "$H" >/dev/null 2>"$WORK/hrestore.err"; then
    fail "--restore-backup while a copy plays exited 0"
fi
grep -q "in use" "$WORK/hrestore.err" || fail "--restore-backup while a copy plays does not say why"
kill -KILL $HELD
wait $HELD 2>/dev/null

# The cloud account: --cloud-url takes web addresses only; the address and user are stored as the
# sign-in window stores them; --sign-in signs in at start with EDGEFALL_CLOUD_PASSWORD, which is
# then in no file of the data folder and no log line (a closed port: the server check fails fast).
C=$WORK/cloud
if "$BIN" --headless --seconds 1 --data-dir "$C" --cloud-url ftp://dav.example >/dev/null 2>"$WORK/cloud.err"; then
    fail "--cloud-url ftp://... exited 0"
fi
grep -q "http:// or https://" "$WORK/cloud.err" || fail "--cloud-url ftp://... does not say why: $(cat "$WORK/cloud.err")"
EDGEFALL_CLOUD_PASSWORD=cli-pass-7f3a DBUS_SESSION_BUS_ADDRESS= "$BIN" --headless --seconds 3 --data-dir "$C" \
    --cloud-url http://127.0.0.1:9/dav --cloud-user kim --sign-in >"$WORK/cloud.out" 2>&1 || fail "--sign-in run failed"
grep -q '"http://127.0.0.1:9/dav"' "$C/settings.json" || fail "--cloud-url is not in the stored settings"
grep -q '"kim"' "$C/settings.json" || fail "--cloud-user is not in the stored settings"
grep -q "WebDavCloudService" "$C/edgefall.log" || fail "--sign-in did not reach the server's service"
if grep -rqF cli-pass-7f3a "$C" "$WORK/cloud.out"; then fail "the cloud password was written to the data folder or the log"; fi

# The save as one line of text: exported beside a running copy, imported into another folder it
# plays the same level; the save there before is kept; a bad line exits non-zero, changing nothing.
X=$WORK/export
"$BIN" --headless --seconds 3 --seed 5 --autoplay 8 --data-dir "$X" >/dev/null 2>&1 || fail "the run to export failed"
"$BIN" --export-save "$WORK/save.txt" --data-dir "$X" >/dev/null 2>"$WORK/export.err" || fail "--export-save failed: $(cat "$WORK/export.err")"
[ "$(wc -l <"$WORK/save.txt")" = 1 ] || fail "--export-save did not write one line"
"$BIN" --export-save - --data-dir "$X" 2>/dev/null | cmp -s - "$WORK/save.txt" || fail "--export-save - differs from the file"
Y=$WORK/import
"$BIN" --headless --seconds 1 --seed 9 --data-dir "$Y" >/dev/null 2>&1 || fail "the run to import into failed"
cp "$Y/data.bin" "$WORK/import-before.bin"
# A paste may wrap the line and pad it.
{ echo; fold -w 60 "$WORK/save.txt" | sed 's/^/  /'; echo; } >"$WORK/save-wrapped.txt"
"$BIN" --import-save "$WORK/save-wrapped.txt" --data-dir "$Y" >/dev/null 2>"$WORK/import.err" || fail "--import-save failed: $(cat "$WORK/import.err")"
cmp -s "$Y/data.bin" "$X/data.bin" || fail "the imported save differs from the exported one"
cmp -s "$Y/data.bin.before-import-1" "$WORK/import-before.bin" || fail "the save before the import was not kept"
"$BIN" --dump-save "$X/data.bin" >"$WORK/x.json" 2>/dev/null && "$BIN" --dump-save "$Y/data.bin" >"$WORK/y.json" 2>/dev/null ||
    fail "--dump-save of the exported or imported save failed"
cmp -s "$WORK/x.json" "$WORK/y.json" || fail "--dump-save of the imported save differs (level and stage not the same)"
cp "$Y/data.bin" "$WORK/import-good.bin"
sed 's/^\(EDGEFALL1:....\)./\1A/; s/^\(EDGEFALL1:....\)AA/\1BA/' "$WORK/save.txt" >"$WORK/save-bad.txt"
cmp -s "$WORK/save-bad.txt" "$WORK/save.txt" && fail "the damaged line is not damaged"
for bad in "$WORK/save-bad.txt" "$WORK/junk.bin" "$WORK/missing.txt"; do
    if "$BIN" --import-save "$bad" --data-dir "$Y" >/dev/null 2>"$WORK/import-bad.err"; then fail "--import-save of $bad exited 0"; fi
    [ -s "$WORK/import-bad.err" ] || fail "--import-save of $bad does not say why"
    cmp -s "$Y/data.bin" "$WORK/import-good.bin" || fail "--import-save of $bad changed the save"
done
[ -e "$Y/data.bin.before-import-2" ] && fail "a refused import kept a copy aside"
# Exporting works beside a running copy; importing under it is refused and changes nothing.
"$BIN" --headless --data-dir "$Y" >/dev/null 2>"$WORK/iheld.err" &
HELD=$!
wait_for "$WORK/iheld.err" "running until stopped" || fail "the run holding the import folder did not start"
"$BIN" --export-save "$WORK/save-held.txt" --data-dir "$Y" >/dev/null 2>&1 || fail "--export-save beside a running copy failed"
if "$BIN" --import-save "$WORK/save.txt" --data-dir "$Y" >/dev/null 2>"$WORK/iheld-import.err"; then
    fail "--import-save while a copy plays exited 0"
fi
grep -q "in use" "$WORK/iheld-import.err" || fail "--import-save while a copy plays does not say why"
# (the running copy saves on its own, so the refusal shows as no copy kept aside)
[ -e "$Y/data.bin.before-import-2" ] && fail "--import-save while a copy plays kept a copy aside"
kill -KILL $HELD
wait $HELD 2>/dev/null

if [ $FAILS -gt 0 ]; then
    echo "$FAILS check(s) failed" >&2
    exit 1
fi
echo "cli: all checks passed"
