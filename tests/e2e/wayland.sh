#!/usr/bin/env bash
# Natively under Wayland: a headless compositor (weston, pixman renderer, no panel), the real
# program on Qt's wayland platform without any X display, its window measured on the
# compositor's screenshot; then the windows program (wayland_windows) shows the main window,
# the tariff dialog and the about dialog there. With a folder as third argument the
# screenshots are kept in it. Run under dbus-run-session.
set -euo pipefail
program=$1
windows=$2
shots=${3:-}
size=${TW_WAYLAND_SIZE:-800x600}
work=$(mktemp -d)
weston_pid= app=
tray_host=
trap '{ [ -z "$app" ] || kill $app; [ -z "$weston_pid" ] || kill $weston_pid; [ -z "$tray_host" ] || kill $tray_host; } 2>/dev/null || true; rm -rf "$work"' EXIT
chmod 700 "$work"
export XDG_RUNTIME_DIR=$work TARIFWACHT_DIR=$work/data XDG_CONFIG_HOME=$work/config
export TARIFWACHT_CONNECTION=file:$work/state LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
mkdir -p "$TARIFWACHT_DIR"
: >"$work/state"
unset DISPLAY
fail() { echo "FAIL: $*"; [ -f "$work/weston.log" ] && tail -5 "$work/weston.log"; exit 1; }

cat >"$work/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff3b6e8f
INI
weston --config="$work/weston.ini" --backend=headless-backend.so --use-pixman --debug \
    --socket=tarifwacht-test --width="${size%x*}" --height="${size#*x}" >"$work/weston.log" 2>&1 &
weston_pid=$!
export WAYLAND_DISPLAY=tarifwacht-test QT_QPA_PLATFORM=wayland
shot() { # file
    (cd "$work" && rm -f wayland-screenshot-*.png && weston-screenshooter && mv wayland-screenshot-*.png "$1")
}
for _ in $(seq 100); do shot "$work/empty.png" 2>/dev/null && break; sleep 0.1; done
[ -f "$work/empty.png" ] || fail "weston did not come up or took no screenshot"

# The real program: its window reaches the screen whole, its icon reaches the tray host, and
# Qt has nothing to complain about.
source "$(dirname "$0")/tray_host.sh"
start_tray_host
"$program" 2>"$work/stderr" &
app=$!
for _ in $(seq 100); do
    "$program" --status --format json | grep -q '"programm_laeuft":true' && break
    sleep 0.1
done
sleep 1
shot "$work/program.png"
read -r w h < <(convert "$work/empty.png" "$work/program.png" -compose difference -composite \
    -trim -format '%w %h\n' info:)
[ "$w" -ge 586 ] && [ "$h" -ge 322 ] || fail "the main window shows ${w}x$h of 586x322"
[ -z "$shots" ] || cp "$work/program.png" "$shots/wayland-program-$size.png"
[ -n "$(tray_item)" ] || fail "the icon never registered with the tray host"
kill -TERM $app
status=0
wait $app || status=$?
app=
[ $status -eq 0 ] || fail "exit status $status after SIGTERM"
if grep -E 'qt\.qpa|[Ww]ayland' "$work/stderr"; then fail "Qt complained under Wayland"; fi

TW_SCREENSHOTS=$shots "$windows" || fail "the windows under Wayland"
echo "1 passed, 0 failed"
