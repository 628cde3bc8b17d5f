#!/usr/bin/env bash
# "make package": the .deb holds exactly the installed files, passes lintian without errors or
# warnings (each info tag it leaves has its reason in the README), depends on every Qt plug-in
# the program loads, installs, runs headless and writes its history, and dpkg -r leaves no
# trace. The real installation into this system runs only in CI, as root; elsewhere dpkg
# installs it into a private root instead.
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d)
installed= app=
trap '[ -z "$app" ] || kill "$app" 2>/dev/null; [ -z "$installed" ] || dpkg -P tarifwacht >/dev/null 2>&1; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/tarifwacht_*.deb)

DESTDIR=$work/root cmake --install "$build" --prefix /usr >/dev/null
(cd "$work/root" && find . -type f | sed 's|^\.||' | sort) >"$work/installed"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\.||' | sort >"$work/packaged"
diff -u "$work/installed" "$work/packaged" || fail "the package's files differ from the install"

# The distribution's check: no error, no warning; an info tag only with its reason in the README.
lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log"; fail "lintian reports errors or warnings"; }
for tag in $(sed -n 's/^I: tarifwacht: \([a-z0-9-]*\).*/\1/p' "$work/lintian.log" | sort -u); do
    grep -q "\`$tag\`" "$source/README.md" || fail "lintian's info tag $tag is not explained in README.md"
done
[ -z "$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'postinst|postrm|preinst|prerm')" ] ||
    fail "the package has maintainer scripts"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6sql6-sqlite iputils-ping xdg-utils fonts-liberation2 qt6-translations-l10n \
    libqt6widgets6 libqt6svg6 libqt6dbus6 libqt6multimedia6; do
    grep -q "\b$needed\b" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

# The installed program, headless, as a new user: a session goes into the data file and the
# history, and every Qt plug-in it loads comes from a package it depends on.
run_installed() {
    local program=$1 home=$work/home
    rm -rf "$home" && mkdir -p "$home/data"
    local env=(env -i PATH=/usr/bin:/bin HOME="$home" LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
        QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$home" TARIFWACHT_DIR="$home/data"
        TARIFWACHT_CONNECTION=file:"$home/state")
    # Sounds on, so that the sound module and Qt Multimedia's plug-ins load too.
    printf '[Common]\r\nSound=1\r\nOnline=%s\r\n' \
        "$(dirname "$program")/../share/tarifwacht/klaenge/verbunden.wav" >"$home/data/Sound.ini"
    printf 'Mobil\n' >"$home/state"
    "${env[@]}" "$program" >"$work/program.log" 2>&1 &
    app=$!
    for _ in $(seq 50); do grep -qs Mobil "$home/data/Tarifwacht.dll" && break; sleep 0.1; done
    sleep 2
    : >"$home/state"
    for _ in $(seq 50); do [ -s "$home/data/Verlauf.sqlite" ] && break; sleep 0.1; done
    grep -o '/[^ ]*/qt6/plugins/[^ ]*\.so' "/proc/$app/maps" | sort -u >"$work/plugins" || true
    kill -TERM "$app"
    wait "$app" || { cat "$work/program.log"; fail "the installed program ended with $?"; }
    app=
    "${env[@]}" "$program" --bericht --sitzungen --format csv >"$work/report.csv" 2>&1 ||
        { cat "$work/report.csv"; fail "--bericht of the installed program"; }
    grep -q '^Mobil' "$work/report.csv" ||
        { cat "$work/program.log" "$work/report.csv"; fail "the session is not in the history"; }
    grep -q sqldrivers/libqsqlite.so "$work/plugins" || fail "the SQLite driver was not loaded"
    local plugin owner
    while read -r plugin; do
        owner=$(dpkg -S "$plugin" | cut -d: -f1)
        grep -q "\b$owner\b" <<<"$depends" || fail "Depends lacks $owner for $plugin"
    done <"$work/plugins"
}

if [ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ]; then
    ! dpkg -s tarifwacht >/dev/null 2>&1 || fail "tarifwacht is already installed here"
    installed=yes
    dpkg -i "$deb" >/dev/null || fail "dpkg -i"
    [ -x /usr/bin/tarifwacht ] || fail "no /usr/bin/tarifwacht after dpkg -i"
    dpkg -L tarifwacht | grep -qx "/usr/share/applications/de.tarifwacht.Tarifwacht.desktop" ||
        fail "dpkg -L lacks the desktop entry"
    run_installed /usr/bin/tarifwacht
    dpkg -r tarifwacht >/dev/null || fail "dpkg -r"
    dpkg_query=(dpkg-query) purge=(dpkg)
    root=
else
    echo "SKIP: dpkg -i/-r into this system runs only in CI as root (CI=true);" \
        "installing into a private dpkg root instead"
    admin=$work/dpkg root=$work/inst
    mkdir -p "$admin/updates" "$admin/info" "$root"
    touch "$admin/status"
    private=(dpkg --admindir="$admin" --instdir="$root" --force-not-root --force-depends
        --force-script-chrootless --log=/dev/null)
    "${private[@]}" -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; }
    while read -r file; do
        [ -f "$root$file" ] || fail "$file not installed"
    done <"$work/packaged"
    run_installed "$root/usr/bin/tarifwacht"
    "${private[@]}" -r tarifwacht >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -r"; }
    dpkg_query=(dpkg-query --admindir="$admin") purge=("${private[@]}")
fi
# Not even "config-files" is left: nothing of the package stays after -r.
status=$("${dpkg_query[@]}" -W -f='${db:Status-Status}' tarifwacht 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = not-installed ] || fail "after dpkg -r the package is $status"
while read -r file; do
    [ ! -e "$root$file" ] || fail "$file is left after dpkg -r"
done <"$work/packaged"
"${purge[@]}" -P tarifwacht >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -P"; }
installed=
echo "1 passed, 0 failed"
