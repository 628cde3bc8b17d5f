#!/usr/bin/env bash
# Runs the real program and the floor program (a minimal Qt tray monitor) side by side while a
# session runs, first with both windows hidden (the program started as at login), then with
# both windows shown and their figures changing every second, and prints the CPU seconds per
# hour and the peak resident memory of each, and their ratio.
#
#   bench/side_by_side.sh [SECONDS] [BUILD_DIR]
#   WINDOWS=hidden (or shown) measures only the one.
#
# Two modes: on the offscreen platform without a session bus, then under xvfb-run with a mock
# tray host (StatusNotifierWatcher) on a private session bus. The time is taken in rounds of
# ROUND seconds (default 30), each with the programs started afresh at random moments and
# WARMUP seconds of start-up not counted. A second floor program runs alongside as a control:
# on a virtual machine the cost of a wake-up swings widely, and the control's ratio to the
# floor shows how much. Build first with `make bench`.
set -euo pipefail
seconds=${1:-60}
build=$(cd "${2:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
warmup=${WARMUP:-5}

if [ "${3:-}" != --inner ]; then
    for tool in xvfb-run dbus-run-session gdbus; do
        command -v $tool >/dev/null || { echo "$tool is missing" >&2; exit 2; }
    done
    for window in ${WINDOWS:-hidden shown}; do
        echo "Window $window, session running; $seconds s counted after $warmup s of start-up."
        env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
            bash "$0" "$seconds" "$build" --inner offscreen "$window"
        QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- \
            bash "$0" "$seconds" "$build" --inner "tray host" "$window"
    done
    exit 0
fi
mode=$4
# Hidden: the program as started at login (into the tray, or minimized where there is none)
# and the floor's window never shown; shown: both windows open.
if [ "$5" = shown ]; then
    program_arguments=() floor_arguments=(--shown)
else
    program_arguments=(/AUTOSTART) floor_arguments=()
fi

work=$(mktemp -d)
floor= control= real= mock=
stop() {
    kill $floor $control $real $mock 2>/dev/null || true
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

# Time on a processor in nanoseconds, as the scheduler accounts it.
cpu_ns() { awk '{ print $1 }' "/proc/$1/schedstat"; }
peak_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
# Up to a second, in milliseconds, as "0.123".
pause() { sleep "0.$(printf '%03d' $((RANDOM % 1000)))"; }

# Rounds of ROUND seconds, each with the three programs started afresh, one after the other at
# random moments: a program that happens to wake together with another shares the cost of
# waking the machine, and fresh moments each round let that even out. The median of the
# rounds' ratios is printed beside the ratio of the sums.
round=${ROUND:-30}
rounds=$(( (seconds + round - 1) / round ))
for i in $(seq $rounds); do
    TARIFWACHT_DIR=$work/data XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work/config \
        TARIFWACHT_CONNECTION=file:$work/state "$build/tarifwacht" "${program_arguments[@]}" \
        >>"$work/real.log" 2>&1 &
    real=$!
    pause
    "$build/bench/tray_floor" "${floor_arguments[@]}" >>"$work/floor.log" 2>&1 &
    floor=$!
    pause
    "$build/bench/tray_floor" "${floor_arguments[@]}" >>"$work/control.log" 2>&1 &
    control=$!
    sleep "$warmup"
    before="$(cpu_ns $real) $(cpu_ns $floor) $(cpu_ns $control)"
    sleep "$round"
    echo "$before $(cpu_ns $real) $(cpu_ns $floor) $(cpu_ns $control)" \
        "$(peak_kib $real) $(peak_kib $floor) $(peak_kib $control)"
    kill $real $floor $control
    wait $real $floor $control 2>/dev/null || true
    real= floor= control=
done >"$work/samples"
awk -v mode="$mode, window $5" -v s="$((rounds * round))" '
function perHour(t) { return t / 1e9 / s * 3600 }
function median(a, n,    i, j, t) {
    for (i = 2; i <= n; i++)
        for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
{
    dr = $4 - $1; df = $5 - $2; dc = $6 - $3
    r += dr; f += df; c += dc
    if ($7 > rp) rp = $7
    if ($8 > fp) fp = $8
    if ($9 > cp) cp = $9
    if (df > 0) { n++; rr[n] = dr / df; cr[n] = dc / df }
}
END {
    printf "%s (%d rounds of %d s, each started afresh):\n", mode, NR, s / NR
    printf "  %-12s %8.2f CPU s/h  %8.1f MiB peak RSS\n", "tarifwacht", perHour(r), rp / 1024
    printf "  %-12s %8.2f CPU s/h  %8.1f MiB peak RSS\n", "floor", perHour(f), fp / 1024
    printf "  %-12s %8.2f CPU s/h  %8.1f MiB peak RSS\n", "floor again", perHour(c), cp / 1024
    if (f > 0) {
        printf "  ratio        %8.2f x CPU     %8.2f x peak RSS\n", r / f, rp / fp
        printf "  control      %8.2f x CPU     %8.2f x peak RSS  (floor again / floor)\n", c / f, cp / fp
        printf "  per round    median %.2f x (control %.2f x)\n", median(rr, n), median(cr, n)
    } else {
        printf "  ratio           (floor used no measurable CPU)  %8.2f x peak RSS\n", rp / fp
    }
}' "$work/samples"
grep -v "XDG_RUNTIME_DIR\|^$" "$work/real.log" | head -5 >&2 || true
