#!/bin/sh
# The real parvolin driven as a user would, on a screen of its own: it starts in the
# host library folder C:\OTZAR\pdf of a scratch drive table, its about box comes with
# its caption and size and goes with Escape, the copy button is clicked, and the run
# installs the opener, the list and one stub per book, byte for byte; then one installed
# stub is started and must open its book's PDF.
#
#   parvolin_clicked.sh <parvolin> <opener> <stub> [screenshot folder]
set -eu
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
parvolin=$1 opener=$2 stub=$3 shots=${4:-}
for file in "$parvolin" "$opener" "$stub"; do
  [ -x "$file" ] || fail "missing: $file (build parvolin, book and tessum first)"
done
own_screen 1400x900
shot() { [ -z "$shots" ] || import -window root "$shots/$1.png"; }

root=$(mktemp -d)
on_exit 'rm -rf "$root"'
books=$root/g/kdapp/WebApp/WebApp/App_Data/PDFS
installed=$root/drive_c/OTZAR/pdf/kelidor
mkdir -p "$root/kit" "$root/wine/dosdevices" "$root/drive_c/OTZAR/pdf" "$books/sub/deep"
ln -s ../../drive_c "$root/wine/dosdevices/c:"
ln -s ../../g "$root/wine/dosdevices/g:"
cp "$parvolin" "$root/kit/parvolin"
cp "$opener" "$root/kit/K הפעלה.exe"
cp "$stub" "$root/kit/tessum.exe"
# Line 0, then A and בראשית (in Windows-1255), sorted by bytes.
printf 'X:\\old\\\r\nA\t11\tsubA\r\n\341\370\340\371\351\372\t22\tsub\\deep\r\n' >"$root/kit/K נתונים.txt"
: >"$books/sub/deep/22.pdf"
recording_opener "$root/bin" "$root/opened"
export WINEPREFIX="$root/wine"
on_failure 'ls -la "$installed" >&2'

cd "$root"
start_program "$root/stderr.txt" "$root/kit/parvolin"
window=$(wait_for_window 'העתקת קבצים' 20) || fail "no window captioned העתקת קבצים"
sleep 0.5
shot parvolin-start

# The about button: the box comes up with its caption and its size.
xdotool mousemove --window "$window" 24 356 click 1
about=$(wait_for_window '^אודות$' 10) || fail "no about box"
xdotool getwindowgeometry "$about" | grep -q 'Geometry: 233x236' ||
  fail "the about box is $(xdotool getwindowgeometry "$about" | grep Geometry)"
shot parvolin-about
focus_window "$about"
xdotool key Escape
wait_window_gone '^אודות$' 5 || fail "Escape did not close the about box"

# The copy button.
xdotool mousemove --window "$window" 269 36 click 1
wait_for "$installed/K בראשית.exe" 10 || fail "the copy run installed no stub for בראשית"
sleep 0.5
shot parvolin-after-copy
stop_program

[ "$(ls "$installed" | sort)" = "$(printf 'K A.exe\nK בראשית.exe\nK הפעלה.exe\nK נתונים.txt')" ] ||
  fail "the installed files are $(ls "$installed" | tr '\n' ' ')"
cmp -s "$opener" "$installed/K הפעלה.exe" || fail "the opener differs"
cmp -s "$stub" "$installed/K A.exe" || fail "stub A differs"
cmp -s "$stub" "$installed/K בראשית.exe" || fail "stub בראשית differs"
[ -x "$installed/K בראשית.exe" ] || fail "the stub is not executable"
printf 'G:\\kdapp\\WebApp\\WebApp\\App_Data\\PDFS\\\r\nA\t11\tsubA\r\n\341\370\340\371\351\372\t22\tsub\\deep\r\n' |
  cmp -s - "$installed/K נתונים.txt" || fail "the installed book list"
echo "ok: parvolin installed the opener, the list and the two stubs"

# The reader picks the book in the host library: its stub opens the PDF.
PATH=$root/bin:$PATH "$installed/K בראשית.exe"
wait_for "$root/opened" 10 || fail "the stub opened nothing"
[ "$(cat "$root/opened")" = "$books/sub/deep/22.pdf" ] || fail "the stub opened '$(cat "$root/opened")'"
echo "ok: the stub opened $books/sub/deep/22.pdf"
echo "all passed"
