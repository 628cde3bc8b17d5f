#!/usr/bin/env bash
# Takes the main window's pictures for doc/screenshots/: online through a connection whose
# interface is counted (the loopback's counters stand in for a line's) and whose record keeps
# its volume, on a 1024x768 and an 800x600 screen (there the whole screen, to show that the
# window lies on it whole and readable). Runs the real program under xvfb-run with openbox and
# a German locale; needs xdotool and ImageMagick's import besides the build.
#   scripts/window-screenshots.sh [build/tarifwacht] [output folder]
set -euo pipefail
program=$(realpath "${1:-build/tarifwacht}")
out=$(realpath "${2:-doc/screenshots}")
if [ -z "${WINDOW_SCREENSHOT_SIZE:-}" ]; then
    for size in 1024x768 800x600; do
        WINDOW_SCREENSHOT_SIZE=$size xvfb-run -a -s "-screen 0 ${size}x24" "$0" "$program" "$out"
    done
    echo "pictures in $out"
    exit 0
fi
size=$WINDOW_SCREENSHOT_SIZE
work=$(mktemp -d)
trap 'kill $app $wm 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 LANGUAGE=de
export TARIFWACHT_DIR=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work
export TARIFWACHT_CONNECTION=file:$work/state

# A bundle of 1 MB with 0,10 per further MB, and a period that has moved 1,2 GB so far.
printf '%s\r\n' '[Connections\MeinProvider]' 'LastStart=02.03.2026 19:12:40' 'LastLen=1834' \
    'FirstStart=01.03.2026 08:00:00' 'TotalLen=9321' 'TotalCosts=2,5' 'WakeUpTime=3600' \
    'AutoPing=0' 'CostsPerMinute=0,015' 'SecondsPerUnit=60' 'CostsOfConnection=0,05' \
    'CostsPerMB=0,1' 'BundleMB=1' 'LastBytes=3145728' 'TotalBytes=1288490188' \
    >"$work/Tarifwacht.dll"
printf 'MeinProvider\ninterface=lo\n' >"$work/state"

openbox >/dev/null 2>&1 &
wm=$!
sleep 1
"$program" >/dev/null 2>&1 &
app=$!
main=
for _ in $(seq 50); do
    main=$(xdotool search --onlyvisible --name '^Tarifwacht$' 2>/dev/null | head -1 || true)
    [ -n "$main" ] && break
    sleep 0.2
done
[ -n "$main" ] || { echo "no main window" >&2; exit 1; }
# Some traffic on the counted interface, then a few ticks online.
ping -c 20 -i 0.2 -s 1400 127.0.0.1 >/dev/null 2>&1 || true
sleep 3
xdotool mousemove 0 0
import -window "$main" -frame "$out/hauptfenster-volumen-$size.png"
[ "$size" != 800x600 ] || import -window root "$out/bildschirm-volumen-$size.png"
