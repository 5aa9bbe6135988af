#!/bin/sh
# The setup program in the run's Wine prefix, as a reader's machine sees it. After every
# install the catalogue (data.txt) and the book list (kit\K נתונים.txt) are compared: they
# must list the same books, from the collection the step put in.
#  1. A silent install without a collection puts the programs into
#     %LOCALAPPDATA%\Programs\Kelidor with the two Start-menu entries (named with
#     "Kelidor") and the uninstall entry, and the sample laid out as a collection drive's
#     folders, its data files naming its books folder; the installed browser opens a
#     sample book and shows its thumbnail.
#  2. While the browser runs, an upgrade changes nothing: a silent one ends with exit code
#     3 and says why on its error output; an interactive one asks in a box of its own
#     (cancelled here: exit code 1). A silent uninstall is refused the same way. Once the
#     browser is closed, the upgrade renews the programs.
#  3. The installed integration tool starts at the sample's folder: its copy run on the
#     sample installs stubs that open the sample's books.
#  4. The data files as a pair: an upgrade keeps the data.txt the reader changed and says
#     so; a collection named over a changed data.txt replaces both files and keeps the
#     reader's as data.txt.old; an upgrade, silent or through the pages, stays on the
#     installed collection; a newer version of the collection replaces both files again;
#     without the collection's folder an upgrade leaves both as they are.
#     The uninstaller removes what the setup put down and keeps what the reader changed.
#  5. Options that cannot work are refused with exit code 2, a reason on the error
#     output, and nothing installed: a collection without its data files, whose data.txt
#     is a folder or UTF-16 text, an install folder too long for its files. The quoted
#     forms of /COLLECTION work as a Windows command line carries them.
#  6. An install folder whose name Windows-1255 cannot hold: the sample goes to the public
#     documents, and the data files name that folder.
#  7. Neither the zip nor the sample carries a file that names this machine's build folder.
#
#   setup.sh <kelidor-<version>-setup.exe> <kelidor-app folder> <kit folder> <staged sample> <viewer.exe>
#            <zip> <host.exe>
set -eu
# No desktop menu entries on the machine running the test.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
wine_prefix own
setup=$1 app=$2 kit=$3 sample=$4 viewer=$5 zip=$6 host=$7
build=$(cd "$(dirname "$setup")" && pwd)
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelidor'
profile=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -1)
user=$(basename "$profile")
installed=$profile/AppData/Local/Programs/Kelidor
menu="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
public=$WINEPREFIX/drive_c/users/Public/Documents/Kelidor
tools=$WINEPREFIX/drive_c/kelidor-setup-test
otzar=$WINEPREFIX/drive_c/OTZAR
record=$tools/opened.txt
tail='kdapp\WebApp\WebApp\App_Data\PDFS\'
rm -rf "$installed" "$public" "$tools" "$otzar"
mkdir -p "$tools"
cp "$viewer" "$tools/viewer.exe"
cp "$host" "$tools/host.exe"
cp "$setup" "$tools/setup.exe"
version=$(basename "$setup" -setup.exe)
version=${version#kelidor-}
register_viewer 'C:\kelidor-setup-test\viewer.exe'

# The first line of a Windows-1255 data file, as UTF-8.
first_line() { head -n 1 "$1" | tr -d '\r\n' | iconv -f CP1255 -t UTF-8; }
# The file less its first line.
rest_of() { tail -n +2 "$1"; }
# The books of a catalogue (id, folder) and of a book list (name, id, folder), one
# "id<TAB>folder" a line, sorted.
catalogue_books() { rest_of "$1" | tr -d '\r' | cut -f1,3 | sort; }
list_books() { rest_of "$1" | tr -d '\r' | awk -F '\t' '{ print $2 "\t" $3 }' | sort; }
# The installed catalogue and book list list the same books, and those of the given
# collection's catalogue (a data.txt).
same_pair() { # step, the collection's data.txt
  catalogue_books "$installed/data.txt" > "$tools/catalogue.books"
  list_books "$installed/kit/K נתונים.txt" > "$tools/list.books"
  cmp -s "$tools/catalogue.books" "$tools/list.books" \
    || fail "$1: the catalogue and the book list differ: $(diff "$tools/catalogue.books" "$tools/list.books" | head -4)"
  catalogue_books "$2" | cmp -s - "$tools/catalogue.books" || fail "$1: the books are not the collection's"
}
# The reader's change to a data file, as the browser makes it when the collection's drive
# letter changed: its first line.
change_first_line() {
  sed '1s/^.*$/G:\\PDFS\\\r/' "$1" > "$1.new" && mv "$1.new" "$1"
}
# Waits for the uninstaller, which runs from a copy of itself and removes its own file
# last but for the folders.
wait_gone() {
  tries=300
  while [ -e "$1" ] && [ "$tries" -gt 0 ]; do sleep 0.1; tries=$((tries - 1)); done
  sleep 1
}
uninstall() {
  wine "$installed/uninstall.exe" /S || fail "the uninstaller failed"
  wait_gone "$installed/uninstall.exe"
}
# Every sample file is in folder (a native path).
has_sample() {
  (cd "$sample/books" && find . -type f) | while IFS= read -r file; do
    cmp -s "$sample/books/$file" "$1/$file" || { echo "$file"; return 1; }
  done
}
# A silent setup with the arguments given, its output in $tools/out and $tools/err, its
# exit code in $status.
silent() {
  status=0
  wine "$setup" /S "$@" >"$tools/out" 2>"$tools/err" || status=$?
}
# The same with a tail as a Windows command line holds it (Wine would quote it).
silent_line() {
  status=0
  wine "$tools/host.exe" run 'C:\kelidor-setup-test\setup.exe' "/S $1" >"$tools/out" 2>"$tools/err" || status=$?
}

# --- 1. a silent install without a collection ---
silent; [ "$status" = 0 ] || fail "the setup program failed: $(cat "$tools/err")"
for file in data.txt kit/parvolin.exe "kit/K הפעלה.exe" kit/tessum.exe "kit/K נתונים.txt" uninstall.exe; do
  [ -f "$installed/$file" ] || fail "not installed: $file"
done
for file in parvolin.exe "K הפעלה.exe" tessum.exe; do
  cmp -s "$kit/$file" "$installed/kit/$file" || fail "kit/$file differs"
done
[ -f "$menu/העתקת קבצים - Kelidor.lnk" ] || fail "no Start-menu entry העתקת קבצים - Kelidor: $(ls "$menu")"
wine reg query "$key" /v UninstallString | tr -d '\r' | grep -q 'Kelidor\\uninstall.exe' \
  || fail "no uninstall entry"
echo "ok: installed silently, with the Start-menu entry and the uninstall entry"

missing=$(has_sample "$installed/sample") || fail "sample file not installed: $missing"
sampleRoot="C:\\users\\$user\\AppData\\Local\\Programs\\Kelidor\\sample\\"
folder="$sampleRoot$tail"
for list in data.txt "kit/K נתונים.txt"; do
  [ "$(first_line "$installed/$list")" = "$folder" ] || fail "$list names '$(first_line "$installed/$list")', not $folder"
done
rest_of "$sample/data.txt" > "$tools/sample-data.txt"
rest_of "$installed/data.txt" | cmp -s - "$tools/sample-data.txt" || fail "data.txt's books differ from the sample's"
same_pair "the sample" "$sample/data.txt"
printf "%s\n" "ok: the sample installed as a collection drive's folders, its data files naming $folder"

[ -f "$app/kelidor.exe" ] || fail "the build has no kelidor.exe"
cmp -s "$app/kelidor.exe" "$installed/kelidor.exe" || fail "kelidor.exe differs"
[ -f "$menu/פתיחת ספרים - Kelidor.lnk" ] || fail "no Start-menu entry פתיחת ספרים - Kelidor"
# The installed browser: the second book made current (its thumbnail shown) and opened
# with Enter through the viewer registered for .pdf. The click goes to an empty part of
# the window.
start_window "$tools/browser.txt" 'פתיחת ספרים' 835 80 "$installed/kelidor.exe"
xdotool key Down # the list has the focus at start
sleep 1
import -window root "$tools/shot.png"
xdotool key Return
wait_for "$record" 10 || fail "the viewer was not started"
seen=$(viewer_saw "$record")
case "$seen" in
  "$folder"*.pdf) ;;
  *) fail "the viewer saw '$seen', not a book of the sample" ;;
esac
book=$(printf '%s' "${seen#"$folder"}" | tr '\\' /)
books=$installed/sample/kdapp/WebApp/WebApp/App_Data/PDFS
[ -f "$books/$book" ] || fail "the book opened, $book, is not there"
# Its thumbnail, by its commonest colour, over much of the preview (327 x 425).
thumb=$books/$(dirname "$book")/thumbs/$(basename "$book" .pdf).jpg
colour=$(convert "$thumb" -format %c histogram:info:- | sort -rn | head -1 | grep -o '#[0-9A-Fa-f]\{6\}')
pixels=$(convert "$tools/shot.png" -fill black -fuzz 4% +opaque "$colour" -fill white -opaque "$colour" \
  -format '%[fx:int(mean*w*h)]' info:)
[ "$pixels" -gt 20000 ] || fail "the thumbnail of $book is not shown ($pixels pixels of $colour)"
printf "%s\n" "ok: the installed browser opened $seen and showed its thumbnail"

# --- 2. an upgrade while the browser runs ---
printf 'x' > "$installed/kit/tessum.exe"
silent; [ "$status" = 3 ] || fail "a silent upgrade beside the running browser: exit code $status, not 3"
grep -q 'פתיחת ספרים' "$tools/err" || fail "the silent upgrade did not say why: '$(cat "$tools/err")'"
[ "$(cat "$installed/kit/tessum.exe")" = x ] || fail "the refused upgrade wrote the programs"
answer=$(wine "$tools/host.exe" answer "התקנת Kelidor $version" 2 'C:\kelidor-setup-test\setup.exe' | tr -d '\r') # 2: cancel
case "$answer" in
  *"text אי אפשר לעדכן את Kelidor"*"פתיחת ספרים"*"exit 1") ;;
  *) fail "the interactive upgrade beside the running browser: '$answer'" ;;
esac
[ "$(cat "$installed/kit/tessum.exe")" = x ] || fail "the cancelled upgrade wrote the programs"
# The uninstaller alike (run in place, as "_?=" asks, so that its exit code is its own).
status=0
wine "$installed/uninstall.exe" /S "_?=C:\\users\\$user\\AppData\\Local\\Programs\\Kelidor" 2>"$tools/err" || status=$?
[ "$status" = 3 ] || fail "a silent uninstall beside the running browser: exit code $status, not 3"
grep -q 'אי אפשר להסיר' "$tools/err" || fail "the silent uninstall did not say why: '$(cat "$tools/err")'"
for file in data.txt kit/parvolin.exe "kit/K נתונים.txt" uninstall.exe; do
  [ -f "$installed/$file" ] || fail "the refused uninstall removed $file"
done
stop_program
sleep 1
silent; [ "$status" = 0 ] || fail "the upgrade after the browser closed: $(cat "$tools/err")"
cmp -s "$kit/tessum.exe" "$installed/kit/tessum.exe" || fail "the upgrade did not renew the programs"
same_pair "the upgrade" "$sample/data.txt"
echo "ok: beside the running browser a silent upgrade or uninstall ends with code 3 and says why, the setup's own box lets the reader cancel, nothing written or removed; then the upgrade goes"

# --- 3. the integration tool's copy run on the sample ---
mkdir -p "$otzar/pdf"
start_window "$tools/parvolin.txt" '^העתקת קבצים$' 300 10 "$installed/kit/parvolin.exe"
xdotool key Return # the copy button has the focus at start
stubs=$otzar/pdf/kelidor
wait_for "$stubs/K נתונים.txt" 30 || fail "the copy run wrote no book list"
stub_count() { find "$stubs" -name 'K *.exe' | wc -l; }
before=-1
while [ "$(stub_count)" != "$before" ]; do before=$(stub_count); sleep 1; done
stop_program
[ "$(first_line "$stubs/K נתונים.txt")" = "$folder" ] \
  || fail "the copy run's book list names '$(first_line "$stubs/K נתונים.txt")', not $folder"
# Three stubs started as the host starts them: each opens a book of the installed sample.
find "$stubs" -name 'K *.exe' ! -name 'K הפעלה.exe' | sort | head -3 | while IFS= read -r stub; do
  printf 'create\tC:\\OTZAR\\pdf\\kelidor\\%s\n' "$(basename "$stub")"
done > "$tools/stubs.txt"
wine "$tools/host.exe" each 'C:\kelidor-setup-test\opened.txt' 'C:\kelidor-setup-test\stubs.txt' | tr -d '\r' > "$tools/opened-by-stubs.txt"
[ "$(wc -l < "$tools/opened-by-stubs.txt")" = 3 ] || fail "the host started $(wc -l < "$tools/opened-by-stubs.txt") stubs, not 3"
while IFS="$(printf '\t')" read -r _ stub opened; do
  case "$opened" in
    "$folder"*.pdf) [ -f "$books/$(printf '%s' "${opened#"$folder"}" | tr '\\' /)" ] || fail "$stub opened $opened, which is not there" ;;
    *) fail "$stub opened '$opened', not a book of the sample" ;;
  esac
done < "$tools/opened-by-stubs.txt"
rm -rf "$otzar"
echo "ok: the integration tool started at the sample; its stubs open the sample's books"

# --- 4. the data files as a pair ---
change_first_line "$installed/data.txt"
cp "$installed/data.txt" "$tools/expected-data"
silent; [ "$status" = 0 ] || fail "the second install failed"
cmp -s "$tools/expected-data" "$installed/data.txt" || fail "the upgrade replaced the reader's data.txt"
grep -q 'data.txt.*ונשאר כפי שהוא' "$tools/out" || fail "the upgrade did not say that it kept data.txt: '$(cat "$tools/out")'"
echo "ok: the upgrade kept the reader's data.txt and said so"

collection=$tools/collection
mkdir -p "$collection"
printf 'F:\\PDFS\\\r\n1\tספר\t2\tמחבר\r\n3\tעוד ספר\t4\tמחבר\r\n' | iconv -f UTF-8 -t CP1255 > "$collection/data.txt"
printf 'F:\\PDFS\\\r\nספר\t1\t2\r\nעוד ספר\t3\t4\r\n' | iconv -f UTF-8 -t CP1255 > "$collection/K נתונים.txt"
silent '/COLLECTION=C:\kelidor-setup-test\collection'; [ "$status" = 0 ] || fail "the setup with a collection failed"
cmp -s "$collection/data.txt" "$installed/data.txt" || fail "a collection named over a changed data.txt: data.txt is not the collection's"
cmp -s "$collection/K נתונים.txt" "$installed/kit/K נתונים.txt" || fail "the book list is not the collection's"
cmp -s "$tools/expected-data" "$installed/data.txt.old" || fail "the reader's data.txt was not kept as data.txt.old"
grep -qF 'Kelidor\data.txt.old' "$tools/out" || fail "the setup did not say where the reader's data.txt went: '$(cat "$tools/out")'"
[ ! -e "$installed/sample" ] || fail "the sample stayed beside the reader's collection: $(find "$installed/sample" | head -3)"
same_pair "a collection named" "$collection/data.txt"

silent; [ "$status" = 0 ] || fail "a silent upgrade over the collection failed"
same_pair "a silent upgrade over the collection" "$collection/data.txt"
[ ! -e "$installed/sample" ] || fail "a silent upgrade put the sample back"
# Through the pages: the collection page starts on the installed collection; Enter on
# every page takes what it offers.
change_first_line "$installed/data.txt"
cp "$installed/data.txt" "$tools/expected-data"
start_window "$tools/pages.txt" '^התקנת Kelidor' 10 10 "$setup"
for _ in welcome folder collection files finish; do
  sleep 1.5
  xdotool key Return
done
tries=100
while kill -0 "$program_pid" 2>/dev/null && [ "$tries" -gt 0 ]; do sleep 0.1; tries=$((tries - 1)); done
kill "$program_pid" 2>/dev/null && fail "the setup's pages did not end with Enter on each"
program_pid=
cmp -s "$tools/expected-data" "$installed/data.txt" || fail "the upgrade through the pages did not keep the reader's data.txt"
same_pair "the upgrade through the pages" "$collection/data.txt"
[ ! -e "$installed/sample" ] || fail "the upgrade through the pages put the sample in"

# The collection's next version, over the changed data.txt: both files anew.
printf '5\tספר חדש\t6\tמחבר\r\n' | iconv -f UTF-8 -t CP1255 >> "$collection/data.txt"
printf 'ספר חדש\t5\t6\r\n' | iconv -f UTF-8 -t CP1255 >> "$collection/K נתונים.txt"
silent; [ "$status" = 0 ] || fail "the upgrade with the collection's next version failed"
cmp -s "$collection/data.txt" "$installed/data.txt" || fail "the collection's next version did not replace data.txt"
cmp -s "$tools/expected-data" "$installed/data.txt.old" || fail "the reader's data.txt was not kept as data.txt.old"
same_pair "the collection's next version" "$collection/data.txt"
# The collection's folder gone (its drive taken away): an upgrade leaves the data files.
mv "$collection" "$tools/away"
cp "$installed/data.txt" "$tools/before-data"
silent; [ "$status" = 0 ] || fail "the upgrade without the collection's folder failed: $(cat "$tools/err")"
cmp -s "$tools/before-data" "$installed/data.txt" || fail "the upgrade without the collection's folder changed data.txt"
same_pair "the upgrade without the collection's folder" "$tools/away/data.txt"
grep -q 'נשארו כפי שהם' "$tools/out" || fail "the upgrade did not say that it left the data files: '$(cat "$tools/out")'"
mv "$tools/away" "$collection"
echo "ok: the catalogue and the book list always from one collection; upgrades stay on it; the reader's changes kept or saved, and said"

printf 'changed\r\n' >> "$installed/kit/K נתונים.txt"
cp "$installed/kit/K נתונים.txt" "$tools/expected-list"
uninstall
for file in kelidor.exe kit/parvolin.exe "kit/K הפעלה.exe" kit/tessum.exe data.txt uninstall.exe; do
  [ ! -e "$installed/$file" ] || fail "left after the uninstall: $file"
done
if ls "$menu" | grep -q Kelidor; then fail "a Start-menu entry stayed"; fi
if wine reg query "$key" >/dev/null 2>&1; then fail "the uninstall entry stayed"; fi
cmp -s "$tools/expected-list" "$installed/kit/K נתונים.txt" || fail "the uninstall removed the reader's book list"
cmp -s "$tools/expected-data" "$installed/data.txt.old" || fail "the uninstall removed the reader's data.txt.old"
[ -f "$collection/data.txt" ] || fail "the uninstall touched the collection"
rm -rf "$installed"
echo "ok: the silent uninstall removed what the setup put down and kept the reader's files"

# --- 5. what cannot work is refused, and nothing is installed ---
bad=$tools/bad
mkdir -p "$bad/folder/data.txt" "$bad/utf16" "$bad/none" "$tools/my coll"
cp "$collection/K נתונים.txt" "$bad/folder/"
cp "$collection/K נתונים.txt" "$bad/utf16/"
printf 'F:\\PDFS\\\r\n1\tA\t2\tB\r\n' | iconv -f UTF-8 -t UTF-16 > "$bad/utf16/data.txt"
cp "$collection/data.txt" "$collection/K נתונים.txt" "$tools/my coll/"
long='C:\kelidor-setup-test\'$(printf '%0290d' 0)
longFolder=$tools/$(printf '%0290d' 0)
while IFS='|' read -r option said; do
  silent_line "$option"; [ "$status" = 2 ] || fail "$option: exit code $status, not 2"
  grep -q "$said" "$tools/err" || fail "$option: the reason is '$(cat "$tools/err")'"
  # As it stands, without the marks that set a path apart on screen (LRM, LRE, PDF).
  ! grep -q "$(printf '\342\200\216\|\342\200\252\|\342\200\254')" "$tools/err" \
    || fail "$option: the reason carries direction marks"
  [ ! -e "$installed" ] || fail "$option: installed something: $(find "$installed" | head -3)"
  [ ! -e "$longFolder" ] || fail "$option: wrote into the long folder"
done <<EOF
/COLLECTION=C:\kelidor-setup-test\bad\none|אין את הקבצים
/COLLECTION=C:\kelidor-setup-test\bad\folder|הוא תיקיה
/COLLECTION="C:\kelidor-setup-test\bad\utf16"|UTF-16
/D=$long|ארוך מדי
EOF
for option in '/COLLECTION="C:\kelidor-setup-test\my coll"' '"/COLLECTION=C:\kelidor-setup-test\my coll\"' \
  '/COLLECTION=C:\kelidor-setup-test\my coll'; do
  silent_line "$option"; [ "$status" = 0 ] || fail "$option: exit code $status: $(cat "$tools/err")"
  same_pair "$option" "$collection/data.txt"
  cmp -s "$collection/K נתונים.txt" "$installed/kit/K נתונים.txt" || fail "$option: the book list is not the collection's"
  uninstall
  [ ! -e "$installed" ] || fail "left after the uninstall: $(find "$installed" | head -3)"
done
echo "ok: a collection without its data files, a data.txt that is a folder or UTF-16 text and a too long install folder are refused with a reason; the quoted forms of /COLLECTION install"

# --- 6. an install folder that Windows-1255 cannot name: the sample in the public documents ---
wine "$setup" /S '/D=C:\kelidor-setup-test\Программы' || fail "the setup into a Cyrillic folder failed"
cyrillic=$tools/Программы
[ -f "$cyrillic/kit/K הפעלה.exe" ] || fail "not installed into the Cyrillic folder"
missing=$(has_sample "$public/sample") || fail "sample file not in the public documents: $missing"
publicFolder='C:\users\Public\Documents\Kelidor\sample\'$tail
for list in data.txt "kit/K נתונים.txt"; do
  [ "$(first_line "$cyrillic/$list")" = "$publicFolder" ] || fail "$list names '$(first_line "$cyrillic/$list")'"
done
wine "$cyrillic/uninstall.exe" /S || fail "the uninstaller failed"
wait_gone "$cyrillic/uninstall.exe"
[ ! -e "$public" ] || fail "the sample stayed in the public documents: $(find "$public" | head -3)"
printf "%s\n" "ok: the sample went to $publicFolder, and went again with the uninstall"

# --- 7. nothing names the build folder ---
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
