#!/bin/sh
# The browser as a reader uses it, on a screen of its own: a search typed and Enter, the
# first result opened (xdg-open on Linux, the PDF viewer registered for .pdf on Windows),
# a search that finds nothing (its box, then the nearest title current, its picture
# shown), and a start without data.txt (one box naming the file, exit 0, no window).
# After the box, the keys are back in the search box: Shift+Tab and Enter open the
# nearest title. (The focus given back after a dialog and after a modal window closed
# with Alt+F4 is tested by the window layers' own tests.)
#
#   browser_endtoend.sh linux <kelidor>
#   browser_endtoend.sh windows <kelidor.exe> <viewer.exe> <host.exe>
set -eu
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
edition "$1"
shift
browser_setup kelidor-browser "$@"

mkdir -p "$root/nodata" "$root/books/a" "$root/books/b/thumbs"
cp "$root"/app/kelidor* "$root/nodata/"
# id, title, subfolder, author; sorted by title.
printf '%s\r\n' "$books_line" \
  "1	אבות דרבי נתן	a	רבי נתן" "2	בראשית רבה	a	חז\"ל" "3	גמרא ברכות	b	משה" "4	דברים רבה	b	אהרן" |
  iconv -f UTF-8 -t CP1255 >"$root/app/data.txt"
for book in a/1 a/2 b/3 b/4; do printf '%%PDF-1.4 %s\n' "$book" >"$root/books/$book.pdf"; done
convert -size 60x80 xc:'#FF0000' "$root/books/b/thumbs/3.jpg"

# The keys pressed open a book: it must be the one named.
opened_by() { # keys, book
  rm -f "$record"
  sleep 1.5 # under Wine the window is activated again once the box is off the screen
  # shellcheck disable=SC2086
  xdotool key $1
  wait_for "$record" 10 || fail "'$1' opened nothing"
  seen=$(opened_book)
  [ "$seen" = "$(book_path "$2")" ] || fail "'$1' opened '$seen', not $2"
}
red_pixels() {
  import -window root "$root/shot.png"
  convert "$root/shot.png" -fill black -fuzz 8% +opaque '#FF0000' -fill white -opaque '#FF0000' \
    -format '%[fx:int(mean*w*h)]' info:
}

# --- a search, Enter, the first result opened ---
start_browser
xdotool mousemove --window "$window" 835 80 click 1 # an empty part of the window
sleep 0.5
xdotool key shift
xdotool key Tab # the list has the focus at start; Tab reaches the search box
type_text "ברכות" 150
xdotool key Return
sleep 0.5
opened_by "shift+Tab Return" b/3.pdf # back to the list, its first row current
echo "ok: search, Enter, first result opened -> $seen"

# --- no result: one box, then the nearest title current with its picture, and the
# keys back in the search box ---
# The viewer's start may have taken the activation: the reader clicks into the search box
# (design place 248, 24, 161 x 23).
sleep 1.5
xdotool mousemove --window "$window" 330 $((menu + 35)) click 1
sleep 0.5
xdotool key shift
xdotool key End
xdotool key BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
type_text "בראשיתא" 150
xdotool key Return
box=$(wait_for_window '^Ondarel$' 10) || fail "no box after a search without result"
echo "ok: the no-result box"
close_box "$box"
wait_window_gone '^Ondarel$' 10 || fail "the box did not close"
sleep 0.5
red=$(red_pixels)
# The nearest title, "גמרא ברכות", shows its red picture over the preview (327 x 425).
[ "$red" -gt 100000 ] || fail "the nearest title's picture is not shown ($red red pixels)"
echo "ok: the nearest title current, its picture shown"
opened_by "shift+Tab Return" b/3.pdf
echo "ok: after the box the keys are back in the search box: Shift+Tab and Enter opened the nearest title"
stop_program

# --- no data.txt: one box naming the file, exit 0, no window ---
out=$(start_without_data "$root/nodata")
printf '%s\n' "$out"
printf '%s\n' "$out" | grep -q 'nodata[\\/]data\.txt' || fail "the box does not name data.txt"
printf '%s\n' "$out" | grep -qx "exit 0" || fail "the exit code is not 0"
echo "all passed"
