#!/usr/bin/env bash
# The window's display going away mid-play (the X server ending, another client destroying the
# window) must save and quit as a closed window does, with no crash.
# Usage: bash display_lost.sh <path to edgefall>. Exits 77 (skipped) without Xvfb and xdotool.
set -u
BIN=${1:?usage: display_lost.sh <path to edgefall>}
for tool in Xvfb xdotool; do
    command -v $tool >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
WORK=$(mktemp -d)
XPID=
cleanup() { [ -n "$XPID" ] && kill "$XPID" 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT
FAILS=0
fail() { echo "FAIL: $*" >&2; FAILS=$((FAILS + 1)); }

start_x() {
    Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
    XPID=$!
    for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
    [ -s "$WORK/display" ] || { echo "skipped: Xvfb did not start"; exit 77; }
    export DISPLAY=":$(head -1 "$WORK/display")"
}

# play NAME HOW: starts the game on a fresh data folder, waits for its window and a few seconds of
# play, takes the display away by HOW (a function), then checks the game left as from a closed window.
play() {
    local name=$1 how=$2 d="$WORK/$1"
    start_x
    "$BIN" --data-dir "$d" --seed 3 --autoplay 5 --report >"$WORK/$name.out" 2>"$WORK/$name.err" &
    local game=$!
    WIN=$(timeout 20 xdotool search --sync --name '^Edgefall$' 2>/dev/null | head -1)
    if [ -z "$WIN" ]; then
        kill $game 2>/dev/null
        fail "$name: no window appeared: $(tail -3 "$WORK/$name.err")"
        return
    fi
    sleep 2
    $how
    local rc=124
    for _ in $(seq 200); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
    if kill -0 $game 2>/dev/null; then
        kill -9 $game 2>/dev/null
        fail "$name: still running 20 s after the display went"
    fi
    wait $game
    rc=$?
    kill "$XPID" 2>/dev/null
    wait "$XPID" 2>/dev/null
    XPID=
    [ $rc = 0 ] || fail "$name: exited $rc: $(grep -v "doesn't have a key" "$WORK/$name.err" | tail -4)"
    [ -s "$d/data.bin" ] || fail "$name: no save was left"
    grep -q '"level"' "$WORK/$name.out" || fail "$name: no report was printed"
    if grep -q "EventManager doesn't have a key" "$WORK/$name.err"; then
        fail "$name: components outlived the event bus on the way out"
    fi
}

end_server() { kill "$XPID"; }
destroy_window() {
    python3 -c '
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
d = ctypes.c_void_p(x.XOpenDisplay(None))
x.XDestroyWindow(d, ctypes.c_ulong(int(sys.argv[1])))
x.XSync(d, 0)' "$WIN"
}

play server_ends end_server
if command -v python3 >/dev/null 2>&1; then
    play window_destroyed destroy_window
else
    echo "note: python3 missing, the destroyed-window case is not run"
fi

[ $FAILS = 0 ] && echo "display_lost: all passed"
exit $((FAILS > 0))
