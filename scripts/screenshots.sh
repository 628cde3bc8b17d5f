#!/usr/bin/env bash
# Takes the screenshots in doc/screenshots/ from the real program: the main window, the tariff
# dialog with its further elements, the "&Wecker" box and the alarm over another program's
# window, on a 1024 x 768 screen under a window manager (openbox), as a German user sees them,
# and the two tariff dialogs again on an 800 x 600 screen. About three minutes: each run waits
# for a real one-minute alarm. Needs a build (make build) and imagemagick.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/doc/screenshots
mkdir -p "$out"
command -v import >/dev/null || { echo "imagemagick (import) is missing" >&2; exit 1; }
xvfb-run -a -s "-screen 0 1024x768x24" \
    bash "$root/tests/e2e/boxes_on_screen.sh" "$root/build/tarifwacht" "$out"
# The tariff dialogs once more on the smallest screen they must fit whole.
small=$(mktemp -d)
trap 'rm -rf "$small"' EXIT
xvfb-run -a -s "-screen 0 800x600x24" \
    bash "$root/tests/e2e/boxes_on_screen.sh" "$root/build/tarifwacht" "$small"
for shot in tarif tarifelemente; do
    cp "$small/$shot.png" "$out/$shot-800x600.png"
done
ls -l "$out"
