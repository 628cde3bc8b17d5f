#!/usr/bin/env bash
# Takes the pictures of the help pages from the real program: the main window online through
# a sample connection, and the about dialog. Runs the program under xvfb-run with openbox and
# a German locale; needs xdotool and ImageMagick's import besides the build.
#   scripts/help-screenshot.sh [build/tarifwacht] [output folder]
set -euo pipefail
if [ -z "${DISPLAY:-}" ] || [ -z "${HELP_SCREENSHOT_INNER:-}" ]; then
    exec env HELP_SCREENSHOT_INNER=1 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
program=$(realpath "${1:-build/tarifwacht}")
out=$(realpath "${2:-help}")
work=$(mktemp -d)
trap 'kill $app $wm 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 LANGUAGE=de
export TARIFWACHT_DIR=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work
export TARIFWACHT_CONNECTION=file:$work/state

# A connection with a tariff and a period that has run for a while.
printf '%s\r\n' '[Connections\MeinProvider]' 'LastStart=02.03.2026 19:12:40' 'LastLen=1834' \
    'FirstStart=01.03.2026 08:00:00' 'TotalLen=9321' 'TotalCosts=2,5' 'PrevFirstStart=' \
    'PrevTotalLen=' 'PrevTotalCosts=' 'WakeUpTime=3600' 'AutoPing=0' 'CostsPerMinute=0,015' \
    'SecondsPerUnit=60' 'CostsOfConnection=0,05' >"$work/Tarifwacht.dll"
echo MeinProvider >"$work/state"

openbox >/dev/null 2>&1 &
wm=$!
sleep 1
"$program" >/dev/null 2>&1 &
app=$!

find_window() {
    for _ in $(seq 50); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
        [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.2
    done
    echo "no window $1" >&2
    exit 1
}
main=$(find_window Tarifwacht)
sleep 6 # a few ticks online: live figures, the status word and the state picture
xdotool mousemove 1000 750
import -window "$main" -frame "$out/fenster.png"
xdotool windowactivate --sync "$main" key alt+i
info=$(find_window "Info über Tarifwacht")
sleep 1
import -window "$info" -frame "$out/info.png"
echo "pictures in $out"
