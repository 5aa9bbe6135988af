#!/bin/sh
# kelidor.exe's flexible search as a reader uses it, under Wine on a screen of its own:
# with %APPDATA%\Kelidor\kelidor.ini saying flexible=true, "רמבם" finds the title with the
# ASCII quote and "תהלים" the pointed one, a reader's query of each kind (spelling, an
# acronym, a prefix letter, title and author, a typo, whole words first) the meant book
# first, and Enter in the list opens each through the PDF viewer registered for .pdf; without the file the same texts give the no-result box;
# a click on the check box writes the file.
#
#   flexiblesearch.sh <kelidor.exe> <viewer.exe>
set -eu
source_tree=$(cd "$(dirname "$0")/../../.." && pwd)
own_screen=1
. "$source_tree/tests/wine/winetest.sh"
app=
settings=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  # The prefix is shared with the run's other tests: they start without the file.
  [ -n "$settings" ] && rm -rf "$(dirname "$settings")"
}
trap cleanup EXIT
fail() { printf "FAILED: %s\n" "$*" >&2; import -window root "${KELIDOR_FAILURE_SHOT:-/dev/null}" 2>/dev/null || true; exit 1; }

root=$WINEPREFIX/drive_c/kelidor-flexible
rm -rf "$root"
mkdir -p "$root/app" "$root/tools" "$root/books/a"
cp "$1" "$root/app/kelidor.exe"
cp "$2" "$root/tools/viewer.exe"
record=$root/tools/opened.txt
register_viewer 'C:\kelidor-flexible\tools\viewer.exe'

# id, title, subfolder, author; sorted by title.
printf '%s\r\n' 'C:\kelidor-flexible\books\' \
  "1	אבות	a	רבי נתן" "9	בית יוסף	a	ר' יוסף קארו" "10	בית שמואל	a	ר' שמואל בן אורי שרגא פייבוש" \
  "6	כף החיים	a	ר' יעקב חיים סופר" "8	נודע ביהודה	a	ר' יחזקאל לנדא" "5	פרי מגדים	a	ר' יוסף תאומים" \
  "7	ציץ אליעזר	a	ר' אליעזר יהודה וולדנברג" "2	רמב\"ם <משנה תורה>	a	משה בן מימון" \
  "4	שולחן ערוך	a	ר' יוסף קארו" "3	תְּהִלִּים	a	דוד" |
  iconv -f UTF-8 -t CP1255 > "$root/app/data.txt"
for book in 1 2 3 4 5 6 7 8 9 10; do printf '%%PDF-1.4 %s\n' "$book" > "$root/books/a/$book.pdf"; done

# %APPDATA% as the programs in the prefix see it, as a Unix path.
appdata=$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')
case "$appdata" in
  [Cc]:\\*) ;;
  *) fail "no APPDATA in the prefix: '$appdata'" ;;
esac
settings=$WINEPREFIX/drive_c/$(printf '%s' "${appdata#??}" | tr '\\' /)/Kelidor/kelidor.ini
settings=$(printf '%s' "$settings" | sed 's#//*#/#g')

wait_gone() { # name, seconds
  tries=$(( $2 * 10 ))
  while [ -n "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ]; do
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1; tries=$((tries - 1))
  done
}
start() {
  "$source_tree/scripts/wine-run" 'C:\kelidor-flexible\app\kelidor.exe' &
  app=$!
  window=$(wait_for_window "פתיחת ספרים" 30) || fail "the window did not appear"
  # The first key after the window is activated can be lost under Wine.
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  eval "$(xdotool getwindowgeometry --shell "$window")"
  menu=$(( HEIGHT - 562 )) # the client area is the design's 562 pixels high, under the menu bar
}
stop() {
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  app=
}
# A click into the search box (design place 248, 24, 161 x 23), the text typed afresh,
# Enter. The click also takes the activation back from a viewer or a box.
search() {
  sleep 1
  xdotool mousemove --window "$window" 330 $(( menu + 35 )) click 1
  sleep 0.5
  xdotool key shift
  xdotool key End
  xdotool key --delay 20 $(for _ in $(seq 30); do printf 'BackSpace '; done)
  xdotool type --delay 150 "$1"
  xdotool key Return
  sleep 0.5
}
# Shift+Tab from the search box to the list, Enter opens its current row: the viewer
# must see that book.
opens() { # pdf
  rm -f "$record"
  xdotool key shift+Tab
  xdotool key Return
  wait_for "$record" 10 || fail "the viewer was not started for $1"
  seen=$(cut -d' ' -f2- "$record")
  [ "$seen" = "C:\\kelidor-flexible\\books\\a\\$1" ] || fail "the viewer saw '$seen', not $1"
}

# --- flexible=true ---
mkdir -p "$(dirname "$settings")"
printf '[search]\r\nflexible=true\r\n' > "$settings"
start
search "רמבם"
opens 2.pdf
echo "ok: flexible: רמבם found רמב\"ם <משנה תורה>, Enter opened it"
search "תהלים"
opens 3.pdf
echo "ok: flexible: תהלים found תְּהִלִּים, Enter opened it"
# A reader's query of each kind: the meant book first, Enter opens it.
for query in "שלחן ערוך:4" "פמ\"ג:5" "הכף החיים:6" "ציץ אליעזר וולדנברג:7" "נודא ביהודה:8" "בית שמואל:10" \
  "busg chvusv:8" "בעל השולחן ערוך:9"; do
  search "${query%:*}"
  opens "${query##*:}.pdf"
  echo "ok: flexible: ${query%:*} found book ${query##*:} first, Enter opened it"
done
stop

# --- no settings file: today's search, the no-result box ---
rm -f "$settings"
start
for text in "רמבם" "תהלים"; do
  search "$text"
  box=$(wait_for_window "Ondarel" 10) || fail "no box after '$text' without the settings file"
  sleep 0.5
  xdotool mousemove --window "$box" 20 20 click 1 # into the box, then its OK button by Enter
  sleep 0.3
  xdotool key Return
  wait_gone "Ondarel" 10 || fail "the box did not close"
done
[ -e "$settings" ] && fail "the settings file was written without a click"
echo "ok: without the settings file, both texts give the no-result box"

# --- a click on the check box (design place 48, 56, 113 x 17; its square on the right) ---
sleep 1
xdotool mousemove --window "$window" 150 $(( menu + 64 )) click 1
wait_for "$settings" 10 || fail "the click wrote no settings file"
[ "$(tr -d '\r' < "$settings")" = "$(printf '[search]\nflexible=true')" ] ||
  fail "the click wrote '$(cat "$settings")'"
[ -n "${KELIDOR_SHOT:-}" ] && import -window root "$KELIDOR_SHOT"
search "רמבם"
opens 2.pdf
echo "ok: the click wrote the settings file, and the search folds at once"
stop
echo "all passed"
