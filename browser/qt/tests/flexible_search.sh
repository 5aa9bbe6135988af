#!/bin/sh
# The real kelidor on a screen of its own, as a reader uses the flexible search: with the
# settings file saying flexible=true, "רמבם" finds the title with the ASCII quote and
# "תהלים" the pointed one, and Enter in the list opens each; without the file, the same
# texts give the no-result box; a click on the check box writes the file.
#
#   flexible_search.sh <kelidor>
#
# Exit code 77 (skipped) when xvfb-run or xdotool is missing.
set -eu
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || exit 77
export LC_ALL=C.UTF-8
if [ -z "${KELIDOR_OWN_SCREEN:-}" ]; then
  KELIDOR_OWN_SCREEN=1 exec xvfb-run -a -s "-screen 0 1400x900x24" "$0" "$@"
fi

root=$(mktemp -d)
app=
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; rm -rf "$root"' EXIT
fail() {
  printf "FAILED: %s\n" "$*" >&2
  import -window root "${KELIDOR_FAILURE_SHOT:-/dev/null}" 2>/dev/null || true
  cat "$root/stderr.txt" >&2 2>/dev/null || true
  exit 1
}

mkdir -p "$root/app" "$root/books/a" "$root/bin" "$root/config"
cp "$1" "$root/app/kelidor"
# A books folder without a drive letter is a Linux path.
books=$(printf '%s' "$root/books/" | tr / '\\')
# id, title, subfolder, author; sorted by title.
printf '%s\r\n' "$books" \
  "1	אבות	a	רבי נתן" "2	רמב\"ם <משנה תורה>	a	משה בן מימון" "3	תְּהִלִּים	a	דוד" |
  iconv -f UTF-8 -t CP1255 > "$root/app/data.txt"
for book in 1 2 3; do printf '%%PDF-1.4 %s\n' "$book" > "$root/books/a/$book.pdf"; done
record=$root/opened.txt
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' "$record" > "$root/bin/xdg-open"
chmod +x "$root/bin/xdg-open"
export PATH="$root/bin:$PATH" XDG_CONFIG_HOME="$root/config" QT_QPA_PLATFORM=xcb
settings=$root/config/kelidor/kelidor.ini

wait_for_window() { # name pattern, seconds
  tries=$(( $2 * 10 ))
  while [ "$tries" -gt 0 ]; do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1; tries=$((tries - 1))
  done
  return 1
}
wait_gone() { # name pattern, seconds
  tries=$(( $2 * 10 ))
  while xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1; tries=$((tries - 1))
  done
}
start() {
  : > "$root/stderr.txt"
  "$root/app/kelidor" 2>"$root/stderr.txt" &
  app=$!
  window=$(wait_for_window "פתיחת ספרים" 20) || fail "the window did not appear"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  menu=$(( HEIGHT - 562 )) # the client area is the design's 562 pixels high, under the menu bar
  sleep 0.5
}
stop() {
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  app=
}
# A click into the search box (design place 248, 24, 161 x 23), the text typed afresh,
# Enter.
search() {
  xdotool mousemove --window "$window" 330 $(( menu + 35 )) click 1
  sleep 0.3
  xdotool key ctrl+a BackSpace
  xdotool type --delay 100 "$1"
  xdotool key Return
  sleep 0.5
}
# Shift+Tab from the search box to the list, Enter opens its current row: the book named
# must open.
opens() { # pdf
  rm -f "$record"
  xdotool key shift+Tab Return
  tries=100
  while [ ! -s "$record" ] && [ "$tries" -gt 0 ]; do sleep 0.1; tries=$((tries - 1)); done
  seen=$(cat "$record" 2>/dev/null || true)
  [ "$seen" = "$root/books/a/$1" ] || fail "Enter in the list opened '$seen', not $1"
}

# --- flexible=true ---
mkdir -p "$root/config/kelidor"
printf '[search]\nflexible=true\n' > "$settings"
start
search "רמבם"
opens 2.pdf
echo "ok: flexible: רמבם found רמב\"ם <משנה תורה>, Enter opened it"
search "תהלים"
opens 3.pdf
echo "ok: flexible: תהלים found תְּהִלִּים, Enter opened it"
stop
grep -q "לא נמצאה" "$root/stderr.txt" && fail "a box was shown"

# --- no settings file: today's search, the no-result box ---
rm -rf "$root/config/kelidor"
start
for text in "רמבם" "תהלים"; do
  search "$text"
  box=$(wait_for_window '^Ondarel$' 10) || fail "no box after '$text' without the settings file"
  xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
  xdotool key Return
  wait_gone '^Ondarel$' 10 || fail "the box did not close"
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  sleep 0.5
done
[ "$(grep -c "לא נמצאה כל תוצאה" "$root/stderr.txt")" = 2 ] || fail "not two no-result boxes"
[ -e "$settings" ] && fail "the settings file was written without a click"
echo "ok: without the settings file, both texts give the no-result box"

# --- a click on the check box (design place 48, 56, 113 x 17; its square on the right) ---
xdotool mousemove --window "$window" 150 $(( menu + 64 )) click 1
tries=50
while [ ! -s "$settings" ] && [ "$tries" -gt 0 ]; do sleep 0.1; tries=$((tries - 1)); done
[ "$(cat "$settings" 2>/dev/null)" = "$(printf '[search]\nflexible=true')" ] ||
  fail "the click wrote '$(cat "$settings" 2>/dev/null)'"
[ -n "${KELIDOR_SHOT:-}" ] && import -window root "$KELIDOR_SHOT"
search "רמבם"
opens 2.pdf
echo "ok: the click wrote the settings file, and the search folds at once"
stop
echo "all passed"
