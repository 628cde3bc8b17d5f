#!/usr/bin/env bash
# "&Hilfe" hands the help page to the desktop, "&Info" shows the about dialog once, and its
# buttons hand the mail and the update address to the desktop. A stand-in xdg-open on the
# PATH records what the program asks for. Runs under xvfb-run.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'kill $app 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
export TARIFWACHT_DIR=$work/data XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work/config
export TARIFWACHT_CONNECTION=file:$work/state
mkdir -p "$work/bin"
opened=$work/opened
cat >"$work/bin/xdg-open" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$*" >>"$opened"
SCRIPT
chmod +x "$work/bin/xdg-open"
export PATH=$work/bin:$PATH
touch "$opened"

fail() { echo "FAIL: $*"; echo "asked to open:"; cat "$opened"; exit 1; }
windows() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }
wait_window() {
    for _ in $(seq 100); do [ -n "$(windows "$1")" ] && return 0; sleep 0.1; done
    fail "no window \"$1\""
}
wait_opened() {
    for _ in $(seq 50); do [ "$(wc -l <"$opened")" -ge "$1" ] && return 0; sleep 0.1; done
    fail "expected $1 requests"
}
press() { # window name, keys
    local id
    id=$(windows "$1" | head -1)
    xdotool windowfocus --sync "$id" key --clearmodifiers "$2"
}

"$program" >/dev/null 2>&1 &
app=$!
wait_window Tarifwacht

press Tarifwacht alt+h
wait_opened 1
line=$(sed -n 1p "$opened")
case "$line" in
file:///*/help/index.html | file:///*/hilfe/index.html) ;;
*) fail "help page: $line" ;;
esac
page=$(printf '%s' "${line#file://}" | sed 's/%20/ /g')
grep -q '<html lang="de">' "$page" || fail "not the German help: $page"

press Tarifwacht alt+i
wait_window "Info über Tarifwacht"
press Tarifwacht alt+i
sleep 0.5
[ "$(windows "Info über Tarifwacht" | wc -l)" -eq 1 ] || fail "a second about dialog"

press "Info über Tarifwacht" alt+e
wait_opened 2
line=$(sed -n 2p "$opened")
case "$line" in
"mailto:support@kelvarn.example?subject=Ihre%20Software%20Tarifwacht%20%28V3.10%29%20unter%20Linux%20"[0-9]*) ;;
*) fail "mail: $line" ;;
esac

press "Info über Tarifwacht" alt+v
wait_opened 3
line=$(sed -n 3p "$opened")
case "$line" in
"https://www.kelvarn.example/?find_update&app=tarifwacht&ver=3.10.2&win="[0-9]*.[0-9]*.[0-9]*) ;;
*) fail "update search: $line" ;;
esac

press "Info über Tarifwacht" alt+f
for _ in $(seq 50); do [ -z "$(windows "Info über Tarifwacht")" ] && break; sleep 0.1; done
[ -z "$(windows "Info über Tarifwacht")" ] || fail "the about dialog stayed open"
kill -0 $app || fail "the program ended"
echo "1 passed, 0 failed"
