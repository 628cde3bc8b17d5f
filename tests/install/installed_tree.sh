#!/usr/bin/env bash
# The installed program, as `make install` and the package lay it out: installed into a
# temporary DESTDIR under /usr, every file is there, the desktop entry and the metainfo pass
# their validators, and the executable run from there starts, opens the help pages of the
# installed data folder on "&Hilfe", and ends with SIGTERM. Runs under xvfb-run and
# dbus-run-session.
set -euo pipefail
build=$1 source=$2 id=$3
work=$(mktemp -d)
app=
trap 'kill ${app:-} 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr

expected=(
    bin/tarifwacht
    share/applications/$id.desktop
    share/metainfo/$id.metainfo.xml
    share/icons/hicolor/scalable/apps/$id.svg
    share/man/man1/tarifwacht.1.gz
    share/doc/tarifwacht/copyright
    share/doc/tarifwacht/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=(share/icons/hicolor/${size}x${size}/apps/$id.png)
done
[ -d "$source/help" ] && expected+=(share/tarifwacht/hilfe/index.html)
for wav in "$source"/sounds/*.wav; do
    [ -e "$wav" ] && expected+=(share/tarifwacht/klaenge/"$(basename "$wav")")
done
for file in "${expected[@]}"; do
    [ -f "$usr/$file" ] || fail "not installed: $file"
done
[ -x "$usr/bin/tarifwacht" ] || fail "the program is not executable"
# The sound module, in the program's own folder under the library folder.
module=$(find "$usr/lib" -path '*/tarifwacht/tarifwacht-sound.so' | head -1)
[ -n "$module" ] || fail "not installed: the sound module tarifwacht-sound.so"
for size in 16 256; do
    png=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
    # Width and height as the PNG header gives them.
    [ "$(od -An -tu4 --endian=big -j16 -N8 "$png" | xargs)" = "$size $size" ] ||
        fail "$png is not $size x $size"
done

desktop-file-validate "$usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" >"$work/as.log" 2>&1 ||
    { cat "$work/as.log"; fail "appstreamcli validate"; }
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$usr/share/man/man1/tarifwacht.1.gz" 2>"$work/man.err" |
    grep -q "TARIFWACHT_CONNECTION" || fail "the manual page does not render"
[ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "man warns"; }

# A new user: an empty home, the German locale, the file connection source. The desktop's
# opener is a stand-in that notes what it was asked to open.
export HOME=$work/home TARIFWACHT_DIR=$work/data XDG_RUNTIME_DIR=$work
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CURRENT_DESKTOP
export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
export TARIFWACHT_CONNECTION=file:$work/state
mkdir -p "$HOME" "$work/bin" "$TARIFWACHT_DIR"
# Sounds on, so that the first session loads the installed sound module.
printf '[Common]\r\nSound=1\r\nOnline=%s\r\n' "$usr/share/tarifwacht/klaenge/verbunden.wav" \
    >"$TARIFWACHT_DIR/Sound.ini"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH=$work/bin:$PATH

wait_for() { for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done; return 1; }
window() { xdotool search --onlyvisible --name '^Tarifwacht$' 2>/dev/null | head -1; }
has_window() { [ -n "$(window)" ]; }
"$usr/bin/tarifwacht" 2>"$work/stderr" &
app=$!
wait_for has_window || fail "the installed program showed no window"
# A session starts and its sound loads the module from the installed tree.
printf 'Mobil\n' >"$work/state"
module_loaded() { grep -q "$(readlink -f "$module")" "/proc/$app/maps"; }
wait_for module_loaded || { cat "$work/stderr"; fail "the installed sound module was not loaded"; }
! grep -q Klangmodul "$work/stderr" || { cat "$work/stderr"; fail "the sound module was refused"; }
if [ -d "$source/help" ]; then
    # "&Hilfe" lies at a fixed place in the window's fixed layout.
    xdotool mousemove --window "$(window)" 174 300 click 1
    wait_for test -s "$work/opened" || fail "\"&Hilfe\" opened nothing"
    grep -qx "file://$usr/share/tarifwacht/hilfe/index.html" "$work/opened" ||
        fail "\"&Hilfe\" opened $(cat "$work/opened")"
else
    echo "help pages not in this tree yet: their check is left out"
fi
kill -TERM $app
status=0
wait $app || status=$?
app=
[ $status -eq 0 ] || fail "exit status $status after SIGTERM"
echo "1 passed, 0 failed"
