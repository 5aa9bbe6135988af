#!/bin/sh
# The setup program in the run's Wine prefix, as a reader's machine sees it.
#  1. A silent install without a collection puts the programs into
#     %LOCALAPPDATA%\Programs\Kelidor with the two Start-menu entries and the uninstall
#     entry, and the sample collection with data files whose first line names where its
#     books lie; the installed browser opens a sample book and shows its thumbnail.
#  2. An upgrade keeps the data.txt the reader changed and renews the programs; the
#     uninstaller removes what the setup put down and keeps what the reader changed.
#  3. An install folder whose name Windows-1255 cannot hold: the sample goes to the
#     public documents, and the data files name that folder.
#  4. /COLLECTION=<folder>: the collection's own data files, no sample; a folder without
#     them: exit code 2, nothing installed.
#  5. Neither the setup program nor the zip carries a file that names this machine's
#     build folder.
#
#   setup.sh <kelidor-<version>-setup.exe> <kelidor-app folder> <kit folder> <staged sample> <viewer.exe> <zip>
set -eu
# No desktop menu entries on the machine running the test.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
source_tree=$(cd "$(dirname "$0")/../.." && pwd)
own_screen=1
. "$source_tree/tests/wine/winetest.sh"
browser=""
fail() {
  echo "FAILED: $*" >&2
  import -window root "${KELIDOR_FAILURE_SHOT:-/dev/null}" 2>/dev/null || true
  [ -n "$browser" ] && kill "$browser" 2>/dev/null
  exit 1
}
setup=$1 app=$2 kit=$3 sample=$4 viewer=$5 zip=$6
build=$(cd "$(dirname "$setup")" && pwd)
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelidor'
profile=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -1)
user=$(basename "$profile")
installed=$profile/AppData/Local/Programs/Kelidor
menu="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
public=$WINEPREFIX/drive_c/users/Public/Documents/Kelidor
tools=$WINEPREFIX/drive_c/kelidor-setup-test
record=$tools/opened.txt
rm -rf "$installed" "$public" "$tools"
mkdir -p "$tools"
cp "$viewer" "$tools/viewer.exe"
register_viewer 'C:\kelidor-setup-test\viewer.exe'

# The first line of a Windows-1255 data file, as UTF-8.
first_line() { head -n 1 "$1" | tr -d '\r\n' | iconv -f CP1255 -t UTF-8; }
# The file less its first line.
rest_of() { tail -n +2 "$1"; }
# Waits for the uninstaller, which runs from a copy of itself.
wait_gone() {
  tries=300
  while [ -e "$1" ] && [ "$tries" -gt 0 ]; do sleep 0.1; tries=$((tries - 1)); done
  sleep 1
}
# Every sample file is in folder (a native path).
has_sample() {
  (cd "$sample/books" && find . -type f) | while IFS= read -r file; do
    cmp -s "$sample/books/$file" "$1/$file" || { echo "$file"; return 1; }
  done
}

# --- 1. a silent install without a collection ---
wine "$setup" /S || fail "the setup program failed"
for file in data.txt kit/parvolin.exe "kit/K הפעלה.exe" kit/tessum.exe "kit/K נתונים.txt" uninstall.exe; do
  [ -f "$installed/$file" ] || fail "not installed: $file"
done
for file in parvolin.exe "K הפעלה.exe" tessum.exe; do
  cmp -s "$kit/$file" "$installed/kit/$file" || fail "kit/$file differs"
done
[ -f "$menu/העתקת קבצים.lnk" ] || fail "no Start-menu entry העתקת קבצים"
wine reg query "$key" /v UninstallString | tr -d '\r' | grep -q 'Kelidor\\uninstall.exe' \
  || fail "no uninstall entry"
echo "ok: installed silently, with the Start-menu entry and the uninstall entry"

missing=$(has_sample "$installed/sample") || fail "sample file not installed: $missing"
folder="C:\\users\\$user\\AppData\\Local\\Programs\\Kelidor\\sample\\"
for list in data.txt "kit/K נתונים.txt"; do
  [ "$(first_line "$installed/$list")" = "$folder" ] || fail "$list names '$(first_line "$installed/$list")', not $folder"
done
rest_of "$sample/data.txt" > "$tools/data.lines"
rest_of "$installed/data.txt" | cmp -s - "$tools/data.lines" || fail "data.txt's books differ from the sample's"
rest_of "$sample/K נתונים.txt" > "$tools/list.lines"
rest_of "$installed/kit/K נתונים.txt" | cmp -s - "$tools/list.lines" || fail "the book list's books differ from the sample's"
printf "%s\n" "ok: the sample installed, its data files naming $folder"

if [ -f "$app/kelidor.exe" ]; then
  cmp -s "$app/kelidor.exe" "$installed/kelidor.exe" || fail "kelidor.exe differs"
  [ -f "$menu/פתיחת ספרים.lnk" ] || fail "no Start-menu entry פתיחת ספרים"
  # The installed browser: the second book made current (its thumbnail shown) and opened
  # with Enter through the viewer registered for .pdf. Started directly, so that $! is
  # the program itself.
  "$source_tree/scripts/wine-run" "$installed/kelidor.exe" &
  browser=$!
  window=$(wait_for_window 'פתיחת ספרים' 30) || fail "the installed browser shows no window"
  # The first key after the window is activated can be lost under Wine.
  sleep 1
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool mousemove --window "$window" 835 80 click 1 # an empty part of the window
  sleep 0.5
  xdotool key shift
  xdotool key Down # the list has the focus at start
  sleep 1
  import -window root "$tools/shot.png"
  xdotool key Return
  wait_for "$record" 10 || fail "the viewer was not started"
  seen=$(cut -d' ' -f2- "$record")
  case "$seen" in
    "$folder"*.pdf) ;;
    *) fail "the viewer saw '$seen', not a book of the sample" ;;
  esac
  book=$(printf '%s' "${seen#"$folder"}" | tr '\\' /)
  [ -f "$installed/sample/$book" ] || fail "the book opened, $book, is not there"
  # Its thumbnail, by its commonest colour, over much of the preview (327 x 425).
  thumb=$installed/sample/$(dirname "$book")/thumbs/$(basename "$book" .pdf).jpg
  colour=$(convert "$thumb" -format %c histogram:info:- | sort -rn | head -1 | grep -o '#[0-9A-Fa-f]\{6\}')
  pixels=$(convert "$tools/shot.png" -fill black -fuzz 4% +opaque "$colour" -fill white -opaque "$colour" \
    -format '%[fx:int(mean*w*h)]' info:)
  [ "$pixels" -gt 20000 ] || fail "the thumbnail of $book is not shown ($pixels pixels of $colour)"
  kill "$browser"
  wait "$browser" 2>/dev/null || true
  browser=""
  printf "%s\n" "ok: the installed browser opened $seen and showed its thumbnail"
else
  echo "note: the build has no kelidor.exe; the browser's checks are left out"
fi

# --- 2. the upgrade keeps the data.txt that the reader changed; the uninstall ---
printf 'changed by the reader\r\n' >> "$installed/data.txt"
cp "$installed/data.txt" "$tools/expected-data"
cp "$installed/kit/K נתונים.txt" "$tools/expected-list"
printf 'x' > "$installed/kit/tessum.exe"
wine "$setup" /S || fail "the second install failed"
cmp -s "$tools/expected-data" "$installed/data.txt" || fail "the upgrade replaced the reader's data.txt"
cmp -s "$kit/tessum.exe" "$installed/kit/tessum.exe" || fail "the upgrade did not renew the programs"
cmp -s "$tools/expected-list" "$installed/kit/K נתונים.txt" || fail "the book list differs after the upgrade"
echo "ok: the upgrade kept the reader's data.txt"

printf 'notes\r\n' > "$installed/sample/my notes.txt"
wine "$installed/uninstall.exe" /S || fail "the uninstaller failed"
wait_gone "$installed/kit/parvolin.exe"
for file in kelidor.exe kit/parvolin.exe "kit/K הפעלה.exe" kit/tessum.exe "kit/K נתונים.txt" uninstall.exe; do
  [ ! -e "$installed/$file" ] || fail "left after the uninstall: $file"
done
left=$(cd "$installed/sample" && find . -type f ! -name 'my notes.txt' | head -3)
[ -z "$left" ] || fail "sample files left after the uninstall: $left"
[ ! -e "$menu/העתקת קבצים.lnk" ] && [ ! -e "$menu/פתיחת ספרים.lnk" ] || fail "a Start-menu entry stayed"
if wine reg query "$key" >/dev/null 2>&1; then fail "the uninstall entry stayed"; fi
cmp -s "$tools/expected-data" "$installed/data.txt" || fail "the uninstall removed the reader's data.txt"
[ -f "$installed/sample/my notes.txt" ] || fail "the uninstall removed the reader's file among the sample's books"
rm -rf "$installed"
echo "ok: the silent uninstall removed what the setup put down and kept the reader's files"

# --- 3. an install folder that Windows-1255 cannot name: the sample in the public documents ---
wine "$setup" /S '/D=C:\kelidor-setup-test\Программы' || fail "the setup into a Cyrillic folder failed"
cyrillic=$tools/Программы
[ -f "$cyrillic/kit/K הפעלה.exe" ] || fail "not installed into the Cyrillic folder"
missing=$(has_sample "$public/sample") || fail "sample file not in the public documents: $missing"
publicFolder='C:\users\Public\Documents\Kelidor\sample\'
for list in data.txt "kit/K נתונים.txt"; do
  [ "$(first_line "$cyrillic/$list")" = "$publicFolder" ] || fail "$list names '$(first_line "$cyrillic/$list")'"
done
wine "$cyrillic/uninstall.exe" /S || fail "the uninstaller failed"
wait_gone "$cyrillic/kit/parvolin.exe"
[ ! -e "$public" ] || fail "the sample stayed in the public documents: $(find "$public" | head -3)"
printf "%s\n" "ok: the sample went to $publicFolder, and went again with the uninstall"

# --- 4. the reader's collection ---
collection=$tools/collection
mkdir -p "$collection"
printf 'F:\\PDFS\\\r\n1\tספר\t2\tמחבר\r\n' | iconv -f UTF-8 -t CP1255 > "$collection/data.txt"
printf 'F:\\PDFS\\\r\nספר\t1\t2\r\n' | iconv -f UTF-8 -t CP1255 > "$collection/K נתונים.txt"
wine "$setup" /S '/COLLECTION=C:\kelidor-setup-test\collection' || fail "the setup with a collection failed"
cmp -s "$collection/data.txt" "$installed/data.txt" || fail "data.txt is not the collection's"
cmp -s "$collection/K נתונים.txt" "$installed/kit/K נתונים.txt" || fail "the book list is not the collection's"
[ ! -e "$installed/sample" ] || fail "the sample was installed beside the reader's collection"
wine "$installed/uninstall.exe" /S || fail "the uninstaller failed"
wait_gone "$installed/kit/parvolin.exe"
[ ! -e "$installed" ] || fail "left after the uninstall: $(find "$installed" | head -3)"
[ -f "$collection/data.txt" ] || fail "the uninstall touched the collection"
status=0
wine "$setup" /S '/COLLECTION=C:\kelidor-setup-test' || status=$?
[ "$status" -eq 2 ] || fail "a folder without the data files: exit code $status, not 2"
[ ! -e "$installed" ] || fail "installed from a folder without the data files"
echo "ok: /COLLECTION takes the collection's data files, and refuses a folder without them"

# --- 5. nothing names the build folder ---
mkdir -p "$tools/zip"
(cd "$tools/zip" && cmake -E tar xf "$zip") || fail "the zip could not be read"
[ -f "$tools/zip/Kelidor/README.txt" ] && [ -f "$tools/zip/Kelidor/kit/K הפעלה.exe" ] || fail "the zip lacks its read-me or the kit"
[ -z "$(find "$tools/zip" -name '*.txt' ! -name README.txt)" ] || fail "the zip carries a data file"
# The build folders lie in the source tree: none of its names, in either form.
tree=$(dirname "$build")
for place in "$tools/zip" "$sample"; do
  if grep -rlaF -e "$tree" -e "$(printf '%s' "$tree" | tr / '\\')" "$place"; then
    fail "a file that goes out names the build folder $tree"
  fi
done
echo "ok: neither the zip nor the sample names the build folder"
rm -rf "$tools"
echo "all passed"
