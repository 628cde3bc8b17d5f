#!/usr/bin/env bash
# "tarifwacht --status" of the real program on a private session bus: the running copy's
# figures while a session runs, the data file's when no copy runs, and an answer in well
# under a second from the data file when the running copy hangs (stopped with SIGSTOP).
set -euo pipefail
program=$1
work=$(mktemp -d)
app=
trap '{ [ -z "$app" ] || kill -CONT $app; [ -z "$app" ] || kill $app; } 2>/dev/null || true; rm -rf "$work"' EXIT
export TARIFWACHT_DIR=$work XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work/config
export TARIFWACHT_CONNECTION=file:$work/state LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
export QT_QPA_PLATFORM=offscreen
chmod 700 "$work"
printf '%s\r\n' '[Connections\Mobil]' 'LastStart=12.12.2026 19:30:00' 'LastLen=1830' \
    'FirstStart=01.12.2026 08:00:00' 'TotalLen=45296' 'TotalCosts=12,5' 'CostsPerMinute=0,06' \
    'SecondsPerUnit=60' 'CostsOfConnection=0' >"$work/Tarifwacht.dll"

fail() { echo "FAIL: $*"; exit 1; }
status_json() { "$program" --status --format json; }
field() { /usr/bin/python3 -c 'import json,sys; d=json.load(sys.stdin); print(eval("d"+sys.argv[1]))' "$1"; }

out=$(status_json)
[ "$(echo "$out" | field '["programm_laeuft"]')" = False ] || fail "no copy runs, yet: $out"
[ "$(echo "$out" | field '["periode"]["sekunden"]')" = 45296 ] || fail "data file's period: $out"

echo Mobil >"$work/state"
"$program" 2>"$work/stderr" &
app=$!
for _ in $(seq 100); do
    out=$(status_json)
    [ "$(echo "$out" | field '["programm_laeuft"]')" = True ] &&
        [ "$(echo "$out" | field '["sitzung"]["sekunden"]' 2>/dev/null)" -ge 2 ] 2>/dev/null && break
    sleep 0.1
done
[ "$(echo "$out" | field '["online"]')" = True ] || fail "the running session: $out"
[ "$(echo "$out" | field '["verbindung"]')" = Mobil ] || fail "connection: $out"
seconds=$(echo "$out" | field '["sitzung"]["sekunden"]')
[ "$(echo "$out" | field '["periode"]["sekunden"]')" = $((45296 + seconds)) ] || fail "period: $out"
"$program" --status | grep -q '^Mobil: online seit ' || fail "text: $("$program" --status)"

# A copy that hangs is not waited for.
kill -STOP $app
start=$(date +%s%N)
out=$(status_json)
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
kill -CONT $app
[ "$(echo "$out" | field '["programm_laeuft"]')" = False ] || fail "a hung copy answered: $out"
[ $elapsed -lt 2000 ] || fail "--status waited $elapsed ms for a hung copy"

kill -TERM $app
wait $app || fail "exit status $? after SIGTERM: $(cat "$work/stderr")"
app=
out=$(status_json)
[ "$(echo "$out" | field '["programm_laeuft"]')" = False ] || fail "after the end: $out"
[ "$(echo "$out" | field '["periode"]["sekunden"]')" -ge $((45296 + seconds)) ] ||
    fail "the booked session is not in the data file's period: $out"
echo "1 passed, 0 failed"
