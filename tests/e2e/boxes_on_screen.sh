#!/usr/bin/env bash
# The boxes of the real program under a window manager (openbox), on an X server of any size
# (xvfb-run): the tariff dialog and the "&Wecker" box lie whole on the screen, over the main
# window; the alarm box carries the "above" state and stays above another program's window
# that takes the focus; "Ja" hangs up and the session is booked. With a folder as second
# argument it also takes the screenshots of the documentation into it (and waits for a real
# one-minute alarm instead of a negative threshold).
set -euo pipefail
program=$1
shots=${2:-}
work=$(mktemp -d)
trap 'kill $app $other $wm 2>/dev/null || true; rm -rf "$work"' EXIT
app= other= wm=
export TARIFWACHT_DIR=$work XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work/config
export TARIFWACHT_CONNECTION=file:$work/state LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
chmod 700 "$work"
: >"$work/state"
printf '%s\r\n' '[Connections\MeinProvider]' 'LastStart=12.12.2026 19:30:00' 'LastLen=1830' \
    'FirstStart=01.12.2026 08:00:00' 'TotalLen=45296' 'TotalCosts=12,5' 'CostsPerMinute=0,015' \
    'SecondsPerUnit=60' 'CostsOfConnection=0,05' 'WakeUpTime=0' >"$work/Tarifwacht.dll"
# The pictures show the further elements filled in: a bundle, then by the MB, free nights.
[ -z "$shots" ] || printf '%s\r\n' 'CostsPerMB=0,1' 'KBPerUnit=100' 'BundleMB=1024' \
    'TimeWindows=1111111 22:00-06:00 0 0;0000011 00:00-24:00 0,01 0,05' >>"$work/Tarifwacht.dll"

fail() { echo "FAIL: $*"; exit 1; }
wait_for() { # tries a command for up to $1 tenths of a second
    local tries=$1; shift
    for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
    return 1
}

# xvfb-run may hand over before the server takes clients.
wait_for 100 sh -c 'xdpyinfo >/dev/null 2>&1' || fail "the X server does not answer on $DISPLAY"

read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')

start_wm() {
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm=$!
    wait_for 300 sh -c 'xprop -root _NET_SUPPORTED | grep -q _NET_WM_STATE_ABOVE'
}
# A window manager that could not yet open the display gets one more start.
start_wm || start_wm ||
    fail "the window manager does not offer the above state: $(cat "$work/openbox.log")"

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }
# The shown top-level windows of the program with the given title and window type.
find_window() { # title type
    local id
    for id in $(xdotool search --name "^$1\$" 2>/dev/null); do
        viewable "$id" && xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q "_NET_WM_WINDOW_TYPE_$2" &&
            { echo "$id"; return 0; }
    done
    return 1
}
# Outer geometry, frame included: x y width height.
frame_of() {
    local x y w h l=0 r=0 t=0 b=0
    read -r x y w h < <(xwininfo -id "$1" |
        awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g') || true
    echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}
on_screen() { # name id
    local x y w h
    read -r x y w h < <(frame_of "$2")
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$screen_w" ] && [ $((y + h)) -le "$screen_h" ] ||
        fail "$1 at $x,$y ${w}x$h is not whole on the ${screen_w}x$screen_h screen"
}
centred_over() { # name box window: the centres within a title bar's height
    local bx by bw bh wx wy ww wh dx dy
    read -r bx by bw bh < <(frame_of "$2")
    read -r wx wy ww wh < <(frame_of "$3")
    dx=$(((bx + bw / 2) - (wx + ww / 2))); dy=$(((by + bh / 2) - (wy + wh / 2)))
    [ ${dx#-} -le 30 ] && [ ${dy#-} -le 30 ] || fail "$1 is not centred over the window ($dx, $dy)"
}
shot() { # file id...: the screen around the given windows
    [ -n "$shots" ] || return 0
    local file=$1 x y w h x0=100000 y0=100000 x1=0 y1=0; shift
    sleep 0.5
    for id in "$@"; do
        read -r x y w h < <(frame_of "$id")
        [ "$x" -lt "$x0" ] && x0=$x; [ "$y" -lt "$y0" ] && y0=$y
        [ $((x + w)) -gt "$x1" ] && x1=$((x + w)); [ $((y + h)) -gt "$y1" ] && y1=$((y + h))
    done
    import -window root -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage "$shots/$file"
}

"$program" &
app=$!
main=
wait_for 100 find_window Tarifwacht NORMAL >/dev/null || fail "the main window did not appear"
main=$(find_window Tarifwacht NORMAL)
on_screen "the main window" "$main"
sleep 1.5 # the first ticks fill the figures
shot main.png "$main"

# The tariff dialog.
xdotool windowactivate --sync "$main" key alt+t
wait_for 50 find_window "Tarifwacht: Eigenschaften von MeinProvider" DIALOG >/dev/null ||
    fail "the tariff dialog did not appear"
tariff=$(find_window "Tarifwacht: Eigenschaften von MeinProvider" DIALOG)
on_screen "the tariff dialog" "$tariff"
centred_over "the tariff dialog" "$tariff" "$main"
shot tarif.png "$main" "$tariff"

# Its further elements, from its button: whole on the screen too.
xdotool windowactivate --sync "$tariff" key alt+w
wait_for 50 find_window "Tarifwacht: Weitere Tarifelemente von MeinProvider" DIALOG >/dev/null ||
    fail "the tariff elements dialog did not appear"
elements=$(find_window "Tarifwacht: Weitere Tarifelemente von MeinProvider" DIALOG)
on_screen "the tariff elements dialog" "$elements"
shot tarifelemente.png "$main" "$tariff" "$elements"
xdotool windowactivate --sync "$elements" key Escape
wait_for 50 sh -c "! xwininfo -id $elements 2>/dev/null | grep -q IsViewable" ||
    fail "the tariff elements dialog stayed"
xdotool windowactivate --sync "$tariff" key Escape
wait_for 50 sh -c "! xwininfo -id $tariff 2>/dev/null | grep -q IsViewable" || fail "the tariff dialog stayed"

# The "&Wecker" box: a negative threshold brings the alarm at the session's first tick.
minutes=-1
[ -n "$shots" ] && minutes=1
xdotool windowactivate --sync "$main" key alt+w
wait_for 50 find_window Tarifwacht DIALOG >/dev/null || fail "the Wecker box did not appear"
wecker=$(find_window Tarifwacht DIALOG)
on_screen "the Wecker box" "$wecker"
centred_over "the Wecker box" "$wecker" "$main"
shot wecker.png "$main" "$wecker"
xdotool windowactivate --sync "$wecker" key ctrl+a type -- "$minutes"
xdotool key Return
wait_for 50 grep -q "WakeUpTime=$((minutes * 60))" "$work/Tarifwacht.dll" ||
    fail "the Wecker answer was not stored"

# Online; the alarm comes, above everything.
echo MeinProvider >"$work/state"
wait_for $((minutes > 0 ? 700 : 100)) find_window Tarifwacht DIALOG >/dev/null ||
    fail "the alarm did not appear"
alarm=$(find_window Tarifwacht DIALOG)
on_screen "the alarm box" "$alarm"
xprop -id "$alarm" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the alarm box is not above"

# Another program's window opened over it and given the focus does not cover it.
read -r ax ay aw ah < <(frame_of "$alarm")
xmessage -geometry "$((aw + 200))x$((ah + 120))+$((ax - 100))+$((ay - 60))" \
    "Ein anderes Programm" >/dev/null 2>&1 &
other=$!
wait_for 50 sh -c 'xdotool search --name "^xmessage$" | grep -q .' || fail "no other window"
xmessage_id=$(xdotool search --name '^xmessage$' | head -1)
xdotool windowactivate --sync "$xmessage_id" 2>/dev/null || true
sleep 0.5
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
above=$(printf '0x%x' "$alarm")
order=$(for id in $stacking; do printf '%d\n' "$id"; done | grep -n -x -e "$alarm" -e "$xmessage_id" | cut -d: -f2 | tr '\n' ' ')
[ "$order" = "$xmessage_id $alarm " ] || fail "the other window ($xmessage_id) covers the alarm ($above): $order"
xprop -id "$alarm" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the alarm box lost the above state"
shot alarm.png "$main" "$xmessage_id" "$alarm"
kill $other 2>/dev/null || true
other=

# "Ja" (Alt+J) hangs up; the session is booked at once.
xdotool windowactivate --sync "$alarm" key alt+j
wait_for 50 grep -q "'MeinProvider' Ende - Dauer" "$work/Application.log" ||
    fail "Ja did not end and book the session"
[ ! -s "$work/state" ] || fail "Ja did not hang up"

kill -TERM $app
status=0
wait $app || status=$?
app=
[ $status -eq 0 ] || fail "exit status $status after SIGTERM"

# The history window, with the session just booked, lies whole on the screen.
"$program" --verlauf &
app=$!
wait_for 100 find_window "Tarifwacht – Verlauf" NORMAL >/dev/null || fail "no history window"
history=$(find_window "Tarifwacht – Verlauf" NORMAL)
sleep 0.5
on_screen "the history window" "$history"
shot verlauf.png "$history"
kill $app
wait $app 2>/dev/null || true
app=
echo "1 passed, 0 failed"
