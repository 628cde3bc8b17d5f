#!/usr/bin/env bash
# A program started with /AUTOSTART lives only in the tray; a click on its icon (the tray
# host's Activate) brings the window back. Runs under xvfb-run and dbus-run-session, with a
# mock tray host (StatusNotifierWatcher) on the session bus. With --host-restart the tray host
# goes away after start-up and comes back, as a restarted panel does: the icon must return.
# With --late-host the tray host first comes up after the program, as a panel that starts
# later in the login than the program does: the icon must appear.
set -euo pipefail
program=$1
restart=${2:-}
work=$(mktemp -d)
mock= app=
trap 'kill $mock $app 2>/dev/null || true; rm -rf "$work"' EXIT
export TARIFWACHT_DIR=$work XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work/config
export TARIFWACHT_CONNECTION=file:$work/state

watcher=org.kde.StatusNotifierWatcher
mockcall() {
    gdbus call --session --dest $watcher --object-path /StatusNotifierWatcher \
        --method org.freedesktop.DBus.Mock."$@" >/dev/null
}
start_host() {
    /usr/bin/python3 -m dbusmock --session $watcher /StatusNotifierWatcher $watcher >/dev/null &
    mock=$!
    for _ in $(seq 50); do mockcall GetCalls 2>/dev/null && break; sleep 0.1; done
    mockcall AddProperty $watcher IsStatusNotifierHostRegistered "<true>"
    mockcall AddProperty $watcher ProtocolVersion "<0>"
    mockcall AddMethod $watcher RegisterStatusNotifierItem s '' ''
    # As a real watcher does once its host has registered.
    mockcall EmitSignal $watcher StatusNotifierHostRegistered '' '[]'
}

registered_item() {
    item=
    for _ in $(seq 100); do
        item=$(gdbus call --session --dest $watcher --object-path /StatusNotifierWatcher \
            --method org.freedesktop.DBus.Mock.GetCalls | grep -o "<':1\.[0-9]*'>" | head -1 | tr -d "<>'" || true)
        [ -n "$item" ] && break
        sleep 0.1
    done
    [ -n "$item" ] || { echo "FAIL: the icon never registered with the tray $1"; exit 1; }
}

# Mapped and viewable: a window put away into the tray still exists, unmapped.
window_shown() { xdotool search --onlyvisible --name '^Tarifwacht$' >/dev/null 2>&1; }

if [ "$restart" = --late-host ]; then
    "$program" /AUTOSTART &
    app=$!
    sleep 2
    start_host
else
    start_host
    "$program" /AUTOSTART &
    app=$!
fi
registered_item "at start-up"
if [ "$restart" = --host-restart ]; then
    kill $mock
    wait $mock 2>/dev/null || true
    sleep 0.5
    start_host
    registered_item "after it restarted"
fi

tip=$(gdbus call --session --dest "$item" --object-path /StatusNotifierItem \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem ToolTip)
echo "$tip" | grep -q "Tarifwacht" || { echo "FAIL: tooltip $tip"; exit 1; }
if window_shown; then echo "FAIL: /AUTOSTART showed the window"; exit 1; fi

gdbus call --session --dest "$item" --object-path /StatusNotifierItem \
    --method org.kde.StatusNotifierItem.Activate 10 10 >/dev/null
for _ in $(seq 50); do window_shown && break; sleep 0.1; done
window_shown || { echo "FAIL: a click on the icon did not bring the window back"; exit 1; }

kill -TERM $app
status=0
wait $app || status=$?
[ $status -eq 0 ] || { echo "FAIL: exit status $status after SIGTERM"; exit 1; }
echo "1 passed, 0 failed"
