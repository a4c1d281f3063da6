#!/usr/bin/env bash
# Two computers (two data folders) playing one cloud account in turn, headless, against a real
# WebDAV server: nothing either of them played is lost, and the furthest game is on the server.
# Usage: bash cloud_two_computers.sh <path to edgefall> apache|rclone   (exit 77: server missing)
set -u
BIN=${1:?usage: cloud_two_computers.sh <path to edgefall> apache|rclone}
KIND=${2:?usage: cloud_two_computers.sh <path to edgefall> apache|rclone}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
command -v python3 >/dev/null 2>&1 || { echo "SKIP: python3 is needed to read the saves"; exit 77; }
APACHE=/usr/sbin/apache2
MODULES=/usr/lib/apache2/modules
case $KIND in
apache) [ -x $APACHE ] && command -v htpasswd >/dev/null && [ -f $MODULES/mod_dav_fs.so ] ||
    { echo "SKIP: Apache with mod_dav is not installed"; exit 77; } ;;
rclone) command -v rclone >/dev/null || { echo "SKIP: rclone is not installed"; exit 77; } ;;
*) echo "unknown server $KIND" >&2; exit 2 ;;
esac

WORK=$(mktemp -d)
[ -n "${KEEP_WORK:-}" ] && echo "work folder: $WORK"
SERVER_PID=
stop_server() {
    [ -n "$SERVER_PID" ] || return 0
    kill "$SERVER_PID" 2>/dev/null
    for _ in $(seq 100); do kill -0 "$SERVER_PID" 2>/dev/null || break; sleep 0.05; done
    kill -KILL "$SERVER_PID" 2>/dev/null
    wait "$SERVER_PID" 2>/dev/null
    SERVER_PID=
}
trap 'stop_server; [ -n "${KEEP_WORK:-}" ] || rm -rf "$WORK"' EXIT
FAILS=0
fail() { echo "FAIL: $*" >&2; FAILS=$((FAILS + 1)); }
PASS=two-computers-pw
PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
URL=http://127.0.0.1:$PORT
DAV=$WORK/srv/dav
mkdir -p "$DAV" "$WORK/srv/run" "$WORK/srv/lock"

start_server() {
    local S=$WORK/srv
    if [ "$KIND" = rclone ]; then
        : >"$S/rclone.conf"
        rclone serve webdav "$DAV" --addr 127.0.0.1:$PORT --user player --pass $PASS --config "$S/rclone.conf" \
            >>"$S/out.log" 2>&1 &
    else
        htpasswd -bc "$S/htpasswd" player $PASS >/dev/null 2>&1
        local user=
        if [ "$(id -u)" = 0 ]; then
            # Started as root, Apache serves as nobody, who must write the shared folder.
            chmod a+rx "$WORK"
            chmod -R a+rwX "$S"
            user=$'User nobody\nGroup nogroup'
        fi
        cat >"$S/httpd.conf" <<EOF
ServerRoot $S
Listen 127.0.0.1:$PORT
ServerName 127.0.0.1
PidFile $S/httpd.pid
ErrorLog $S/error.log
LogLevel warn
DefaultRuntimeDir $S/run
Mutex file:$S/run default
$(for m in mpm_event authz_core authn_core authn_file auth_basic authz_user dav dav_fs; do
            echo "LoadModule ${m}_module $MODULES/mod_$m.so"; done)
$user
StartServers 1
ServerLimit 1
ThreadsPerChild 8
MaxRequestWorkers 8
DocumentRoot $DAV
DavLockDB $S/lock/DavLock
<Directory $DAV>
  Dav On
  AuthType Basic
  AuthName edgefall
  AuthUserFile $S/htpasswd
  Require valid-user
</Directory>
EOF
        $APACHE -f "$S/httpd.conf" -DFOREGROUND >>"$S/out.log" 2>&1 &
    fi
    SERVER_PID=$!
    for _ in $(seq 200); do
        python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', $PORT), 1)" 2>/dev/null && return 0
        sleep 0.05
    done
    echo "FAIL: the $KIND server did not start: $(tail -5 "$S/out.log" "$S/error.log" 2>/dev/null)" >&2
    exit 1
}

# play FOLDER SECONDS SEED [--sign-in]: one headless run on that computer's folder.
play() {
    local dir=$1 secs=$2 seed=$3
    shift 3
    EDGEFALL_CLOUD_PASSWORD=$PASS "$BIN" --headless --seconds "$secs" --seed "$seed" --autoplay 5 --buy greedy \
        --data-dir "$dir" --cloud-url "$URL" --cloud-user player "$@" >/dev/null 2>>"$WORK/runs.err" ||
        fail "a run on $(basename "$dir") exited $?: $(tail -3 "$WORK/runs.err")"
}
# summary FILE: "playTime level maxMajorStageIdx" of a save ("-" when it is no save).
summary() {
    "$BIN" --dump-save "$1" 2>/dev/null | python3 -c '
import json, sys
try:
    u = next(iter(json.load(sys.stdin)["tables"]["User"].values()))
    print("%.3f %d %d" % (u["playTime"], u["level"], u["maxMajorStageIdx"]))
except Exception:
    print("-")'
}
played() { summary "$1" | cut -d" " -f1; }
# on_server FILE: true when the server holds a copy byte for byte that game.
on_server() {
    local f
    for f in "$DAV"/edgefall/sdc.bin*; do cmp -s "$f" "$1" && return 0; done
    return 1
}
more() { python3 -c "import sys; sys.exit(0 if float('$1') > float('$2') else 1)"; }
A=$WORK/A
B=$WORK/B

start_server
# 1. A signs in with a new game and plays: its game is the cloud copy.
play "$A" 120 1 --sign-in
cmp -s "$A/data.bin" "$DAV/edgefall/sdc.bin" || fail "A's first game is not the cloud copy"
A1=$(played "$A/data.bin")

# 2. B signs in: it takes A's copy (its own new game kept aside) and plays on from it.
play "$B" 200 2 --sign-in
[ -f "$B/data.bin.before-cloud-1" ] || fail "B did not keep its game aside before taking the cloud copy"
more "$(played "$B/data.bin")" "$A1" || fail "B did not play on from A's game ($(played "$B/data.bin") <= $A1)"
cmp -s "$B/data.bin" "$DAV/edgefall/sdc.bin" || fail "B's game is not the cloud copy"
B1=$(played "$B/data.bin")
cp "$B/data.bin" "$WORK/b1.bin"

# 3. A starts again, signed in from before, behind the cloud: its first save meets B's copy, keeps
#    A's own beside it, and A plays on from B's game (A's own kept aside here too).
play "$A" 150 3
[ -f "$A/data.bin.before-cloud-1" ] || fail "A did not keep its game aside before taking B's"
more "$(played "$A/data.bin")" "$B1" || fail "A did not play on from B's game ($(played "$A/data.bin") <= $B1)"
cmp -s "$A/data.bin" "$DAV/edgefall/sdc.bin" || fail "A's game is not the cloud copy after it took B's"
# A's game as it met B's copy: played on from A's first run, not as far as B's.
beside=0
for f in "$DAV"/edgefall/sdc.bin.conflict-*; do
    [ -f "$f" ] && ! more "$A1" "$(played "$f")" && more "$B1" "$(played "$f")" && beside=1
done
[ $beside = 1 ] || fail "A's game from before B's was not kept on the server"
A2=$(played "$A/data.bin")

# 4. Both diverge: B plays on from A's copy; A, offline meanwhile, plays far ahead of where it was.
play "$B" 90 4
cmp -s "$B/data.bin" "$DAV/edgefall/sdc.bin" || fail "B's short game is not the cloud copy"
cp "$B/data.bin" "$WORK/b2.bin"
stop_server
play "$A" 400 5
start_server
#    Back online A is ahead: nobody headless can choose, so neither game goes over the other; A's
#    newest game waits beside B's on the server, under one name.
play "$A" 300 6
grep -q "\[CloudChoiceWindow\] headless" "$A/edgefall.log" || fail "A's log does not say how headless chooses"
cmp -s "$WORK/b2.bin" "$DAV/edgefall/sdc.bin" || fail "B's game was written over by A's, which nobody chose"
on_server "$A/data.bin" || fail "A's furthest game is not on the server"
n=$(ls "$DAV"/edgefall/sdc.bin.conflict-* 2>/dev/null | wc -l)
[ "$n" -le 3 ] || fail "$n copies beside the cloud's: one per question, not one per save"

# 5. The furthest game either computer has is on the server.
best=$(for f in "$A/data.bin" "$B/data.bin"; do played "$f"; done | sort -g | tail -1)
top=$(for f in "$DAV"/edgefall/sdc.bin*; do played "$f"; done | sort -g | tail -1)
[ "$best" = "$top" ] || fail "the furthest game ($best s played) is not on the server (best there: $top s)"

if [ $FAILS -gt 0 ]; then
    echo "server files:" >&2
    for f in "$DAV"/edgefall/sdc.bin*; do echo "  $(basename "$f"): $(summary "$f")" >&2; done
    for d in "$A" "$B"; do
        for f in "$d"/data.bin*; do echo "  $(basename "$d")/$(basename "$f"): $(summary "$f")" >&2; done
    done
    echo "$FAILS check(s) failed ($KIND)" >&2
    exit 1
fi
echo "cloud two computers ($KIND): all checks passed"
