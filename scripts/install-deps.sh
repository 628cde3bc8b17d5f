#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt that are not installed yet, and
# generates the German locale that the tests run the program under.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)

missing=()
while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done <"$here/packages.txt"
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A German C library locale: without it LANG=de_DE.UTF-8 silently falls back to C, and the
# faults of numbers read under a decimal comma cannot show.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    echo "Generating the locale de_DE.UTF-8"
    if grep -q '^[# ]*de_DE\.UTF-8 UTF-8' /etc/locale.gen; then
        "${sudo[@]}" sed -i 's/^[# ]*\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    else
        echo 'de_DE.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    fi
    "${sudo[@]}" locale-gen
fi
