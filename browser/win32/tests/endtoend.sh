#!/bin/sh
# kelidor.exe as a reader uses it, under Wine on a screen of its own: a search typed and
# Enter, the first result opened through the PDF viewer registered for .pdf, a search
# that finds nothing (its box, then the nearest title current, its picture shown), and a
# start without data.txt (one box naming the file, exit 0, no window). After the box,
# the keys are back in the search box: Shift+Tab and Enter open the nearest title. (The
# focus given back after a dialog and after a modal window closed with Alt+F4 is tested
# by the Win32 layer's own tests, which wait for no activation by Wine.)
#
#   endtoend.sh <kelidor.exe> <host.exe> <viewer.exe>
set -eu
source_tree=$(cd "$(dirname "$0")/../../.." && pwd)
own_screen=1
. "$source_tree/tests/wine/winetest.sh"
fail() { printf "FAILED: %s\n" "$*" >&2; import -window root "${KELIDOR_FAILURE_SHOT:-/dev/null}" 2>/dev/null || true; [ -n "${app:-}" ] && kill "$app" 2>/dev/null; exit 1; }

root=$WINEPREFIX/drive_c/kelidor-browser
rm -rf "$root"
mkdir -p "$root/app" "$root/nodata" "$root/tools" "$root/books/a" "$root/books/b/thumbs"
cp "$1" "$root/app/kelidor.exe"
cp "$1" "$root/nodata/kelidor.exe"
cp "$2" "$root/tools/host.exe"
cp "$3" "$root/tools/viewer.exe"
record=$root/tools/opened.txt
register_viewer 'C:\kelidor-browser\tools\viewer.exe'

# id, title, subfolder, author; sorted by title.
printf '%s\r\n' 'C:\kelidor-browser\books\' \
  "1	אבות דרבי נתן	a	רבי נתן" "2	בראשית רבה	a	חז\"ל" "3	גמרא ברכות	b	משה" "4	דברים רבה	b	אהרן" |
  iconv -f UTF-8 -t CP1255 > "$root/app/data.txt"
for book in a/1 a/2 b/3 b/4; do printf '%%PDF-1.4 %s\n' "$book" > "$root/books/$book.pdf"; done
convert -size 60x80 xc:'#FF0000' "$root/books/b/thumbs/3.jpg"

wait_gone() { # name, seconds
  tries=$(( $2 * 10 ))
  while [ -n "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ]; do
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1; tries=$((tries - 1))
  done
}
# The keys pressed open a book through the viewer: it must be the one named.
opened_by() { # keys, expected path
  rm -f "$record"
  sleep 1.5 # the window is activated again once Wine has taken the box off the screen
  # shellcheck disable=SC2086
  xdotool key $1
  wait_for "$record" 10 || true
  seen=$(cut -d' ' -f2- "$record" 2>/dev/null || true)
  [ "$seen" = "$2" ]
}
red_pixels() {
  import -window root "$root/shot.png"
  convert "$root/shot.png" -fill black -fuzz 8% +opaque '#FF0000' -fill white -opaque '#FF0000' \
    -format '%[fx:int(mean*w*h)]' info:
}

# --- a search, Enter, the first result opened ---
# Started directly, so that $! is the program itself.
"$source_tree/scripts/wine-run" 'C:\kelidor-browser\app\kelidor.exe' &
app=$!
window=$(wait_for_window "פתיחת ספרים" 30) || fail "the window did not appear"
# The first key after the window is activated can be lost under Wine.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool mousemove --window "$window" 835 80 click 1 # an empty part of the window
sleep 0.5
xdotool key shift
xdotool key Tab # the list has the focus at start; Tab reaches the search box
xdotool type --delay 150 "ברכות"
xdotool key Return
sleep 0.5
xdotool key shift+Tab # back to the list, its first row current
xdotool key Return
wait_for "$record" 10 || fail "the viewer was not started"
seen=$(cut -d' ' -f2- "$record")
[ "$seen" = 'C:\kelidor-browser\books\b\3.pdf' ] || fail "the viewer saw '$seen'"
printf "%s\n" "ok: search, Enter, first result opened -> $seen"

# --- no result: one box, then the nearest title current with its picture, and the
# keys back in the search box ---
# The viewer's start may have taken the activation: the reader clicks into the search box.
sleep 1.5
xdotool mousemove --window "$window" 330 55 click 1
sleep 0.5
xdotool key shift
xdotool key End
for _ in 1 2 3 4 5 6 7 8; do xdotool key BackSpace; done
xdotool type --delay 150 "בראשיתא"
xdotool key Return
box=$(wait_for_window "Ondarel" 10) || fail "no box after a search without result"
echo "ok: the no-result box"
sleep 0.5
xdotool mousemove --window "$box" 20 20 click 1 # into the box, then its OK button by Enter
sleep 0.3
xdotool key Return
wait_gone "Ondarel" 10 || fail "the box did not close"
red=$(red_pixels)
# The nearest title, "גמרא ברכות", shows its red picture over the preview (327 x 425).
[ "$red" -gt 100000 ] || fail "the nearest title's picture is not shown ($red red pixels)"
echo "ok: the nearest title current, its picture shown"
opened_by "shift+Tab Return" 'C:\kelidor-browser\books\b\3.pdf' || fail "after the box, Shift+Tab and Enter opened '$seen'"
echo "ok: after the box the keys are back in the search box: Shift+Tab and Enter opened the nearest title"

kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
app=

# --- no data.txt: one box naming the file, exit 0, no window ---
out=$(wine "$root/tools/host.exe" box "Ondarel" 'C:\kelidor-browser\nodata\kelidor.exe' | tr -d "\r")
printf "%s\n" "$out"
printf '%s\n' "$out" | grep -q 'nodata\\data.txt' || fail "the box does not name data.txt"
printf '%s\n' "$out" | grep -qx "exit 0" || fail "the exit code is not 0"
echo "all passed"
