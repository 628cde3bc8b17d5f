#!/usr/bin/env bash
# "make package": the .deb holds exactly the installed files, depends on what the program
# needs at run time, and installs and removes cleanly. The real installation into this
# system runs only in CI, as root; elsewhere dpkg installs it into a private root instead.
set -euo pipefail
build=$1
work=$(mktemp -d)
installed=
trap '[ -z "$installed" ] || dpkg -r tarifwacht >/dev/null 2>&1; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/tarifwacht_*.deb)

DESTDIR=$work/root cmake --install "$build" --prefix /usr >/dev/null
(cd "$work/root" && find . -type f | sed 's|^\.||' | sort) >"$work/installed"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\.||' | sort >"$work/packaged"
diff -u "$work/installed" "$work/packaged" || fail "the package's files differ from the install"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in iputils-ping xdg-utils fonts-liberation2 qt6-translations-l10n libqt6widgets6 \
    libqt6svg6 libqt6dbus6 libqt6multimedia6; do
    grep -q "\b$needed\b" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

if [ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ]; then
    ! dpkg -s tarifwacht >/dev/null 2>&1 || fail "tarifwacht is already installed here"
    installed=yes
    dpkg -i "$deb" >/dev/null || fail "dpkg -i"
    [ -x /usr/bin/tarifwacht ] || fail "no /usr/bin/tarifwacht after dpkg -i"
    dpkg -L tarifwacht | grep -qx "/usr/share/applications/de.tarifwacht.Tarifwacht.desktop" ||
        fail "dpkg -L lacks the desktop entry"
    dpkg -r tarifwacht >/dev/null || fail "dpkg -r"
    installed=
    while read -r file; do
        [ ! -e "$file" ] || fail "$file is left after dpkg -r"
    done <"$work/packaged"
else
    echo "SKIP: dpkg -i/-r into this system runs only in CI as root (CI=true);" \
        "installing into a private dpkg root instead"
    admin=$work/dpkg inst=$work/inst
    mkdir -p "$admin/updates" "$admin/info" "$inst"
    touch "$admin/status"
    private=(dpkg --admindir="$admin" --instdir="$inst" --force-not-root --force-depends
        --force-script-chrootless --log=/dev/null)
    "${private[@]}" -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; }
    while read -r file; do
        [ -f "$inst$file" ] || fail "$file not installed"
    done <"$work/packaged"
    "${private[@]}" -r tarifwacht >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -r"; }
    left=$(find "$inst" -type f | head -5)
    [ -z "$left" ] || fail "left after dpkg -r: $left"
fi
echo "1 passed, 0 failed"
