# A mock tray host (StatusNotifierWatcher) on the session bus, for scripts run under
# dbus-run-session. Source it, then call start_tray_host; tray_item prints the bus name of the
# last item that registered, once one has.
watcher=org.kde.StatusNotifierWatcher
mockcall() {
    gdbus call --session --dest $watcher --object-path /StatusNotifierWatcher \
        --method org.freedesktop.DBus.Mock."$@"
}
start_tray_host() {
    /usr/bin/python3 -m dbusmock --session $watcher /StatusNotifierWatcher $watcher >/dev/null &
    tray_host=$!
    for _ in $(seq 50); do mockcall GetCalls >/dev/null 2>&1 && break; sleep 0.1; done
    mockcall AddProperty $watcher IsStatusNotifierHostRegistered "<true>" >/dev/null
    mockcall AddProperty $watcher ProtocolVersion "<0>" >/dev/null
    mockcall AddMethod $watcher RegisterStatusNotifierItem s '' '' >/dev/null
    # As a real watcher does once its host has registered.
    mockcall EmitSignal $watcher StatusNotifierHostRegistered '' '[]' >/dev/null
}
tray_item() {
    local item=
    for _ in $(seq 100); do
        item=$(mockcall GetCalls | grep -o "<':1\.[0-9]*'>" | tail -1 | tr -d "<>'" || true)
        [ -n "$item" ] && break
        sleep 0.1
    done
    echo "$item"
}
# Mapped and viewable: a window put away into the tray still exists, unmapped.
window_shown() { xdotool search --onlyvisible --name '^Tarifwacht$' >/dev/null 2>&1; }
