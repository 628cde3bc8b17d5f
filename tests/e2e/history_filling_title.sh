#!/usr/bin/env bash
# A first start with a log of years, as a user sees it: the window is there while the history
# fills behind it, its title says "Verlauf wird gefüllt", and once every session of the log is
# in the history the title is the program's name again. Runs under xvfb-run.
set -euo pipefail
program=$1
sessions=300000
work=$(mktemp -d)
app=
trap 'kill $app 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
export TARIFWACHT_DIR=$work/data XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work/config
export TARIFWACHT_CONNECTION=file:$work/state LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
chmod 700 "$work"
mkdir -p "$work/data"
: >"$work/state"
history=$work/data/Verlauf.sqlite
filling_title="Tarifwacht – Verlauf wird gefüllt …"

fail() { echo "FAIL: $*"; exit 1; }

# Sessions of one minute, fifty a day, from 2020 on; the log is written in Windows-1252.
awk -v n=$sessions 'BEGIN {
    printf "01.01.2020 07:00:00 Z\344hler initialisiert f\374r '\''Mobil'\''\r\n"
    t = mktime("2020 01 01 08 00 00")
    for (i = 0; i < n; i++) {
        if (i > 0 && i % 50 == 0) t += 86400 - 50 * 600
        s = t + (i % 50) * 600
        printf "%s Start '\''Mobil'\''\r\n", strftime("%d.%m.%Y %H:%M:%S", s, 1)
        printf "%s '\''Mobil'\'' Ende - Dauer: 0:01:00 - Gesamt: 0:01:00\r\n",
            strftime("%d.%m.%Y %H:%M:%S", s + 60, 1)
    }
}' >"$work/data/Application.log"

# The title of the program's main window: the window named Tarifwacht or with the notice.
title() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Tarifwacht' 2>/dev/null); do
        xprop -id "$id" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
    done
}

TZ=UTC "$program" >"$work/program.log" 2>&1 &
app=$!
seen_filling=
for _ in $(seq 300); do
    current=$(title)
    if [ "$current" = "$filling_title" ]; then
        seen_filling=yes
        break
    fi
    sleep 0.1
done
[ -n "$seen_filling" ] ||
    fail "while the history filled, the title never said so (last: \"$(title)\"; $(cat "$work/program.log"))"

for _ in $(seq 600); do
    [ ! -e "$history-fuellen" ] && [ "$(title)" = Tarifwacht ] && break
    sleep 0.1
done
[ ! -e "$history-fuellen" ] || fail "the history did not fill within a minute"
[ "$(title)" = Tarifwacht ] || fail "after the filling the title is \"$(title)\", not \"Tarifwacht\""
count=$(sqlite3 -readonly "$history" 'SELECT count(*) FROM sessions')
[ "$count" = $sessions ] || fail "$count sessions in the history, not $sessions"
echo "the title said \"$filling_title\" while $sessions sessions filled the history"
