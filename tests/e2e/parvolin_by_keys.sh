#!/bin/sh
# parvolin.exe driven as a reader drives it, in the run's Wine prefix: it opens at the
# host library's folder C:\OTZAR\pdf, its about box comes and goes (Alt+F4, then Enter on
# the about button, which has the keys again, and Escape), the reader types the
# collection drive, walks back to the copy button with Shift+Tab and presses Enter; the
# run installs the opener, the list and one stub per book into C:\OTZAR\pdf\kelidor,
# byte for byte; the host stand-in then opens a book through an installed stub. A second
# run over a long list is cancelled in the middle and leaves every file whole.
#
#   parvolin_by_keys.sh <kit folder> <host.exe> <viewer.exe>
set -eu
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
wine_prefix
need xdotool
kit=$1 host=$2 viewer=$3
tools=$drive_c/kelidor-parvolin-test
installed=$drive_c/OTZAR/pdf/kelidor
books=$KELIDOR_WINE_DRIVES/f/kdapp/WebApp/WebApp/App_Data/PDFS
on_failure 'ls -la "$installed" 2>/dev/null | head -20 >&2'
rm -rf "$drive_c/OTZAR" "$tools" "$books"
mkdir -p "$drive_c/OTZAR/pdf" "$tools/small" "$tools/long" "$books/sub/deep"
for folder in small long; do
  cp "$kit/parvolin.exe" "$kit/K הפעלה.exe" "$kit/tessum.exe" "$tools/$folder/"
done
cp "$host" "$tools/host.exe"
cp "$viewer" "$tools/viewer.exe"
record=$tools/opened.txt

# Line 0, then A and בראשית (Windows-1255), CR LF.
printf 'X:\\old\\\r\nA\t11\tsubA\r\n\341\370\340\371\351\372\t22\tsub\\deep\r\n' > "$tools/small/K נתונים.txt"
printf '%%PDF-1.4\n' > "$books/sub/deep/22.pdf"
# 3000 books: a run long enough to be cancelled in the middle.
{ printf 'X:\\old\\\r\n'; seq -f 'book %05g' 3000 | sed 's/$/\t1\tx\r/'; } > "$tools/long/K נתונים.txt"

# Starts parvolin from a kit folder and waits for its window.
start() {
  start_window "$tools/stderr.txt" '^העתקת קבצים$' 300 10 "C:\\kelidor-parvolin-test\\$1\\parvolin.exe"
}
about_gone() { wait_window_gone '^אודות$' 5; }
stubs() { find "$installed" -maxdepth 1 -name 'K book *.exe' | wc -l; }

# 1. The about box comes and goes; then the whole run, with the collection drive typed as F:\.
start small
xdotool mousemove --window "$window" 24 356 click 1
wait_for_window '^אודות$' 15 >/dev/null || fail "no about box"
sleep 0.5
xdotool key alt+F4
about_gone || fail "Alt+F4 did not close the about box"
# The keys are back on the about button: Enter opens the box again, Escape closes it.
xdotool key Return
wait_for_window '^אודות$' 15 >/dev/null || fail "after the about box the keys are not back on its button"
sleep 0.5
xdotool key Escape
about_gone || fail "Escape did not close the about box"
echo "ok: Alt+F4 and Escape close the about box; the keys are back on its button"
xdotool mousemove --window "$window" 300 180 click 1
xdotool key End BackSpace BackSpace BackSpace
xdotool type 'F:\'
# From the drive field back to the copy button: about, sub-folder, list, prefix, copy.
xdotool key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab Return
tries=200
while [ ! -e "$installed/K בראשית.exe" ] && [ "$tries" -gt 0 ]; do sleep 0.1; tries=$((tries - 1)); done
sleep 1
stop_program
[ "$(ls "$installed" | sort)" = "$(printf 'K A.exe\nK בראשית.exe\nK הפעלה.exe\nK נתונים.txt')" ] \
  || fail "the installed files are $(ls "$installed" | tr '\n' ' ')"
cmp -s "$kit/K הפעלה.exe" "$installed/K הפעלה.exe" || fail "the opener differs"
cmp -s "$kit/tessum.exe" "$installed/K A.exe" || fail "stub A differs"
cmp -s "$kit/tessum.exe" "$installed/K בראשית.exe" || fail "stub בראשית differs"
printf 'F:\\kdapp\\WebApp\\WebApp\\App_Data\\PDFS\\\r\nA\t11\tsubA\r\n\341\370\340\371\351\372\t22\tsub\\deep\r\n' \
  | cmp -s - "$installed/K נתונים.txt" || fail "the installed book list"
echo "ok: the run installed the opener, the list and the two stubs"

# 2. The host library opens בראשית through its installed stub.
register_viewer 'C:\kelidor-parvolin-test\viewer.exe'
wine "$tools/host.exe" create 'C:\OTZAR\pdf\kelidor\K בראשית.exe' || fail "the host could not start the stub"
wait_for "$record" 30 || true
seen=$(viewer_saw "$record")
[ "$seen" = 'F:\kdapp\WebApp\WebApp\App_Data\PDFS\sub\deep\22.pdf' ] || fail "the viewer saw '$seen'"
printf "%s\n" "ok: the installed stub opened $seen"

# 3. A long run cancelled in the middle: Enter on the copy button, then Enter on the
# cancel button, which has the focus while the run goes.
rm -rf "$installed"
start long
xdotool key Return
tries=300
while [ "$(stubs)" -lt 20 ] && [ "$tries" -gt 0 ]; do sleep 0.05; tries=$((tries - 1)); done
xdotool key Return
before=-1
while [ "$(stubs)" != "$before" ]; do before=$(stubs); sleep 1; done
stop_program
written=$(stubs)
[ "$written" -ge 20 ] && [ "$written" -lt 3000 ] || fail "the cancelled run wrote $written of 3000 stubs"
for stub in "$installed"/K*book*.exe; do
  cmp -s "$kit/tessum.exe" "$stub" || fail "$stub is not whole"
done
cmp -s "$kit/K הפעלה.exe" "$installed/K הפעלה.exe" || fail "the opener differs after the cancel"
[ -z "$(find "$installed" -name '*.tmp')" ] || fail "a temporary file stayed"
echo "ok: the cancel stopped the run after $written of 3000 stubs, every one whole"
echo "all passed"
