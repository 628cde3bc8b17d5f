#!/usr/bin/env bash
# Runs the real program and the floor program (a minimal Qt tray monitor) side by side while a
# session runs with the window hidden, and prints the CPU seconds per hour and the peak
# resident memory of each, and their ratio.
#
#   bench/side_by_side.sh [SECONDS] [BUILD_DIR]
#
# Two rounds: on the offscreen platform without a session bus, then under xvfb-run with a mock
# tray host (StatusNotifierWatcher) on a private session bus. The first WARMUP seconds (start-up)
# are not counted. Build first with `make bench`.
set -euo pipefail
seconds=${1:-60}
build=$(cd "${2:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
warmup=${WARMUP:-5}

if [ "${3:-}" != --inner ]; then
    for tool in xvfb-run dbus-run-session gdbus; do
        command -v $tool >/dev/null || { echo "$tool is missing" >&2; exit 2; }
    done
    echo "Window hidden, session running; $seconds s counted after $warmup s of start-up."
    env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
        bash "$0" "$seconds" "$build" --inner offscreen
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- \
        bash "$0" "$seconds" "$build" --inner "tray host"
    exit 0
fi
mode=$4

work=$(mktemp -d)
floor= real= mock=
stop() {
    kill $floor $real $mock 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap stop EXIT

if [ "$mode" = "tray host" ]; then
    watcher=org.kde.StatusNotifierWatcher
    mockcall() {
        gdbus call --session --dest $watcher --object-path /StatusNotifierWatcher \
            --method org.freedesktop.DBus.Mock."$@" >/dev/null
    }
    /usr/bin/python3 -m dbusmock --session $watcher /StatusNotifierWatcher $watcher >/dev/null &
    mock=$!
    for _ in $(seq 50); do mockcall GetCalls 2>/dev/null && break; sleep 0.1; done
    mockcall AddProperty $watcher IsStatusNotifierHostRegistered "<true>"
    mockcall AddProperty $watcher ProtocolVersion "<0>"
    mockcall AddMethod $watcher RegisterStatusNotifierItem s '' ''
fi

# A session on a connection with a tariff, as after a few days of use.
mkdir -p "$work/data" "$work/config"
printf 'Benchmark-Verbindung\n' >"$work/state"
printf '[Connections\\Benchmark-Verbindung]\r\nFirstStart=01.02.2026 00:00:00\r\nTotalLen=3600\r\nTotalCosts=1,25\r\nLastStart=05.03.2026 14:07:09\r\nLastLen=61\r\nWakeUpTime=0\r\nAutoPing=0\r\nCostsPerMinute=0,015\r\nSecondsPerUnit=60\r\nCostsOfConnection=0,05\r\nPrevFirstStart=01.01.2026 00:00:00\r\nPrevTotalLen=0\r\nPrevTotalCosts=0\r\n' \
    >"$work/data/Tarifwacht.dll"

TARIFWACHT_DIR=$work/data XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work/config \
    TARIFWACHT_CONNECTION=file:$work/state "$build/tarifwacht" /AUTOSTART >"$work/real.log" 2>&1 &
real=$!
"$build/bench/tray_floor" >"$work/floor.log" 2>&1 &
floor=$!

# Time on a processor in nanoseconds, as the scheduler accounts it.
cpu_ns() { awk '{ print $1 }' "/proc/$1/schedstat"; }
peak_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }

sleep "$warmup"
real0=$(cpu_ns $real)
floor0=$(cpu_ns $floor)
sleep "$seconds"
real1=$(cpu_ns $real)
floor1=$(cpu_ns $floor)
realPeak=$(peak_kib $real)
floorPeak=$(peak_kib $floor)
awk -v mode="$mode" -v s="$seconds" \
    -v r="$real0" -v r1="$real1" -v f="$floor0" -v f1="$floor1" -v rp="$realPeak" -v fp="$floorPeak" '
function perHour(t) { return t / 1e9 / s * 3600 }
BEGIN {
    r = r1 - r; f = f1 - f
    printf "%s:\n", mode
    printf "  %-12s %8.2f CPU s/h  %8.1f MiB peak RSS\n", "tarifwacht", perHour(r), rp / 1024
    printf "  %-12s %8.2f CPU s/h  %8.1f MiB peak RSS\n", "floor", perHour(f), fp / 1024
    if (f > 0)
        printf "  ratio        %8.2f x CPU     %8.2f x peak RSS\n", r / f, rp / fp
    else
        printf "  ratio           (floor used no measurable CPU)  %8.2f x peak RSS\n", rp / fp
}'
grep -v "XDG_RUNTIME_DIR\|^$" "$work/real.log" | head -5 >&2 || true
