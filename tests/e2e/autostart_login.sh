#!/usr/bin/env bash
# "&AutoStart" as a new user meets it: a click on the box writes the autostart entry into
# ~/.config/autostart, the next login (GLib's launcher on that entry, as the session manager
# does it) starts the program hidden in the tray, and clearing the box removes the entry.
# Runs under xvfb-run and dbus-run-session, with a mock tray host.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'kill ${tray_host:-} ${app:-} 2>/dev/null || true; rm -rf "$work"' EXIT
export HOME=$work/home TARIFWACHT_DIR=$work/data XDG_RUNTIME_DIR=$work
unset XDG_CONFIG_HOME
export TARIFWACHT_CONNECTION=file:$work/state
mkdir -p "$HOME"
entry=$HOME/.config/autostart/Tarifwacht.desktop

source "$(dirname "$0")/tray_host.sh"
start_tray_host

wait_for() { for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done; return 1; }
visible_window() { xdotool search --onlyvisible --name '^Tarifwacht$' 2>/dev/null | head -1; }
window_viewable() { [ -n "$(visible_window)" ]; }
# The box lies at a fixed place in the window's fixed layout.
click_autostart_box() {
    wait_for window_viewable || { echo "FAIL: the window is not on the screen"; exit 1; }
    xdotool mousemove --window "$(visible_window)" 360 300 click 1
}
stop_program() {
    kill -TERM "$1"
    local status=0
    wait "$1" || status=$?
    [ $status -eq 0 ] || { echo "FAIL: exit status $status after SIGTERM"; exit 1; }
}

"$program" &
app=$!
wait_for window_shown || { echo "FAIL: the window never showed"; exit 1; }
[ ! -e "$entry" ] || { echo "FAIL: an entry before the box was ticked"; exit 1; }
click_autostart_box
wait_for test -f "$entry" || { echo "FAIL: ticking the box wrote no $entry"; exit 1; }
grep -qx "Exec=$program /AUTOSTART" "$entry" || { echo "FAIL: entry:"; cat "$entry"; exit 1; }
stop_program $app

# The next login.
mockcall ClearCalls >/dev/null
gio launch "$entry"
item=$(tray_item)
[ -n "$item" ] || { echo "FAIL: the started program never showed its tray icon"; exit 1; }
# The program that owns the icon, on this test's own bus.
app=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.GetConnectionUnixProcessID "$item" | grep -o '[0-9]\+' | tail -1)
tr '\0' ' ' </proc/"$app"/cmdline | grep -qx "$program /AUTOSTART " ||
    { echo "FAIL: started as $(tr '\0' ' ' </proc/"$app"/cmdline)"; exit 1; }
sleep 0.5
if window_shown; then echo "FAIL: the program started at login showed its window"; exit 1; fi

gdbus call --session --dest "$item" --object-path /StatusNotifierItem \
    --method org.kde.StatusNotifierItem.Activate 10 10 >/dev/null
wait_for window_shown || { echo "FAIL: the tray icon did not bring the window back"; exit 1; }
sleep 0.3
click_autostart_box
wait_for test ! -e "$entry" || { echo "FAIL: clearing the box left $entry"; exit 1; }
kill -TERM "$app"
wait_for test ! -e /proc/"$app" || { echo "FAIL: the program did not end on SIGTERM"; exit 1; }
app=
echo "1 passed, 0 failed"
