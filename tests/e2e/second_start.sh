#!/usr/bin/env bash
# Never unreachable, end to end, under a window manager (openbox) and a private session bus:
# without a tray host "&Ausblenden" and the close box minimize the window into the task bar,
# and a second start brings it back through the session bus (and says that the program
# already runs). With --late-host the program starts at login (/AUTOSTART) before any tray
# host: it waits minimized, goes into the icon once a host appears, and a second start
# brings the window back out of the tray.
set -euo pipefail
program=$1
mode=${2:-}
work=$(mktemp -d)
app= wm= second= tray_host=
trap 'kill $app $wm $second $tray_host 2>/dev/null || true; rm -rf "$work"' EXIT
export TARIFWACHT_DIR=$work XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work/config
export TARIFWACHT_CONNECTION=file:$work/state LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
chmod 700 "$work"
: >"$work/state"
source "$(dirname "$0")/tray_host.sh"

fail() { echo "FAIL: $*"; exit 1; }
wait_for() { # tries a command for up to $1 tenths of a second
    local tries=$1; shift
    for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
    return 1
}
wait_for 100 sh -c 'xdpyinfo >/dev/null 2>&1' || fail "the X server does not answer on $DISPLAY"
start_wm() {
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm=$!
    wait_for 300 sh -c 'xprop -root _NET_SUPPORTED | grep -q _NET_WM_STATE_HIDDEN'
}
start_wm || start_wm || fail "the window manager did not come up: $(cat "$work/openbox.log")"

# The program's top-level window of the given title and type, mapped or not.
find_window() { # title type
    local id
    for id in $(xdotool search --name "^$1\$" 2>/dev/null); do
        xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q "_NET_WM_WINDOW_TYPE_$2" &&
            { echo "$id"; return 0; }
    done
    return 1
}
viewable() { xwininfo -id "$main" 2>/dev/null | grep -q 'IsViewable'; }
# In the task bar: iconic for the window manager, not withdrawn.
minimized() { ! viewable && xprop -id "$main" WM_STATE 2>/dev/null | grep -q 'Iconic'; }
withdrawn() { ! viewable && ! xprop -id "$main" WM_STATE 2>/dev/null | grep -q 'Iconic'; }

# A second start: its message box, then the running copy's window comes back.
second_start() {
    "$program" &
    second=$!
    wait_for 100 viewable || fail "a second start did not bring the window back ($1)"
    local box=
    wait_for 100 sh -c 'xdotool search --onlyvisible --name "^Tarifwacht\$" | grep -vx "'"$main"'" | grep -q .' ||
        fail "the second start showed no message"
    box=$(xdotool search --onlyvisible --name '^Tarifwacht$' | grep -vx "$main" | head -1)
    xdotool windowactivate --sync "$box" key Return
    local status=0
    wait $second || status=$?
    second=
    [ $status -eq 1 ] || fail "the second start ended with $status, not 1"
}

if [ "$mode" = --late-host ]; then
    "$program" /AUTOSTART &
    app=$!
    wait_for 100 find_window Tarifwacht NORMAL >/dev/null || fail "no main window"
    main=$(find_window Tarifwacht NORMAL)
    wait_for 100 minimized || fail "started without a tray, the window is not in the task bar"
    start_tray_host
    [ -n "$(tray_item)" ] || fail "the icon never registered with the late tray host"
    wait_for 100 withdrawn || fail "the tray icon did not take over the minimized window"
    second_start "out of the tray"
else
    "$program" &
    app=$!
    wait_for 100 find_window Tarifwacht NORMAL >/dev/null || fail "no main window"
    main=$(find_window Tarifwacht NORMAL)
    wait_for 100 viewable || fail "the main window did not show"
    # A click on "&Ausblenden" (its Alt+A is shared with two other controls): the button lies
    # at 7140+1455/2, 3420+840+60+375/2 twips, 15 to the pixel.
    xdotool windowactivate --sync "$main" mousemove --window "$main" 528 300 click 1
    wait_for 50 minimized || fail "without a tray, \"&Ausblenden\" did not minimize the window"
    second_start "after \"&Ausblenden\""
    # The close box (openbox closes the active window on Alt+F4).
    xdotool windowactivate --sync "$main" key alt+F4
    wait_for 50 minimized || fail "without a tray, the close box did not minimize the window"
    second_start "after the close box"
fi

kill -TERM $app
status=0
wait $app || status=$?
app=
[ $status -eq 0 ] || fail "exit status $status after SIGTERM"
echo "1 passed, 0 failed"
