#!/usr/bin/env bash
# Takes the screenshots in doc/screenshots/ from the real program: the main window, the tariff
# dialog, the "&Wecker" box and the alarm over another program's window, on a 1024 x 768
# screen under a window manager (openbox), as a German user sees them. About a minute and a
# half: the alarm is a real one-minute alarm. Needs a build (make build) and imagemagick.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/doc/screenshots
mkdir -p "$out"
command -v import >/dev/null || { echo "imagemagick (import) is missing" >&2; exit 1; }
xvfb-run -a -s "-screen 0 1024x768x24" \
    bash "$root/tests/e2e/boxes_on_screen.sh" "$root/build/tarifwacht" "$out"
ls -l "$out"
