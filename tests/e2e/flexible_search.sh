#!/bin/sh
# The browser's flexible search as a reader uses it, on a screen of its own: with the
# reader's settings file saying flexible=true, "רמבם" finds the title with the ASCII
# quote and "תהלים" the pointed one, a reader's query of each kind (spelling, an acronym,
# a prefix letter, title and author, a typo, keys typed in the Latin layout, whole words
# first) the meant book first, and Enter in the list opens each; without the file the
# same texts give the no-result box; a click on the check box writes the file, and the
# search folds at once.
#
#   flexible_search.sh linux <kelidor>
#   flexible_search.sh windows <kelidor.exe> <viewer.exe>
set -eu
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
edition "$1"
shift
browser_setup kelidor-flexible "$@"

mkdir -p "$root/books/a"
# id, title, subfolder, author; sorted by title.
printf '%s\r\n' "$books_line" \
  "1	אבות	a	רבי נתן" "9	בית יוסף	a	ר' יוסף קארו" "10	בית שמואל	a	ר' שמואל בן אורי שרגא פייבוש" \
  "6	כף החיים	a	ר' יעקב חיים סופר" "8	נודע ביהודה	a	ר' יחזקאל לנדא" "5	פרי מגדים	a	ר' יוסף תאומים" \
  "7	ציץ אליעזר	a	ר' אליעזר יהודה וולדנברג" "2	רמב\"ם <משנה תורה>	a	משה בן מימון" \
  "4	שולחן ערוך	a	ר' יוסף קארו" "3	תְּהִלִּים	a	דוד" |
  iconv -f UTF-8 -t CP1255 >"$root/app/data.txt"
for book in 1 2 3 4 5 6 7 8 9 10; do printf '%%PDF-1.4 %s\n' "$book" >"$root/books/a/$book.pdf"; done

# A click into the search box (design place 248, 24, 161 x 23), the text typed afresh,
# Enter. The click also takes the activation back from a viewer or a box.
search() {
  sleep 1
  xdotool mousemove --window "$window" 330 $((menu + 35)) click 1
  sleep 0.5
  xdotool key shift
  xdotool key End
  # shellcheck disable=SC2046
  xdotool key --delay 20 $(for _ in $(seq 30); do printf 'BackSpace '; done)
  type_text "$1" 150
  xdotool key Return
  sleep 0.5
}
# Shift+Tab from the search box to the list, Enter opens its current row: the book named
# must open.
opens() { # pdf
  rm -f "$record"
  xdotool key shift+Tab
  xdotool key Return
  wait_for "$record" 10 || fail "nothing was opened for $1"
  seen=$(opened_book)
  [ "$seen" = "$(book_path "a/$1")" ] || fail "Enter in the list opened '$seen', not $1"
}
no_result_boxes() { grep -c "לא נמצאה כל תוצאה" "$root/stderr.txt" || true; }

# --- flexible=true ---
write_settings '[search]' 'flexible=true'
start_browser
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
stop_program
! grep -q "לא נמצאה" "$root/stderr.txt" || fail "a box was shown"

# --- no settings file: today's search, the no-result box ---
rm -f "$settings_file"
start_browser
for text in "רמבם" "תהלים"; do
  search "$text"
  box=$(wait_for_window '^Ondarel$' 10) || fail "no box after '$text' without the settings file"
  close_box "$box"
  wait_window_gone '^Ondarel$' 10 || fail "the box did not close"
done
[ "$(no_result_boxes)" = 2 ] || fail "not two no-result boxes"
[ ! -e "$settings_file" ] || fail "the settings file was written without a click"
echo "ok: without the settings file, both texts give the no-result box"

# --- a click on the check box (design place 48, 56, 113 x 17; its square on the right) ---
sleep 1
xdotool mousemove --window "$window" 150 $((menu + 64)) click 1
wait_for "$settings_file" 10 || fail "the click wrote no settings file"
[ "$(tr -d '\r' <"$settings_file")" = "$(printf '[search]\nflexible=true')" ] ||
  fail "the click wrote '$(cat "$settings_file")'"
[ -z "${KELIDOR_SHOT:-}" ] || import -window root "$KELIDOR_SHOT"
search "רמבם"
opens 2.pdf
echo "ok: the click wrote the settings file, and the search folds at once"
stop_program
echo "all passed"
