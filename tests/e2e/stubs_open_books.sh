#!/bin/sh
# The road every reader takes, in the run's Wine prefix: the host stand-in starts stubs
# in C:\OTZAR\pdf\kelidor, and the PDF viewer registered for .pdf must see exactly the
# book's file; with the Windows kit, the opener's boxes for a book not in the list, a
# missing PDF and a missing list; with the Linux kit under the same host, xdg-open gets
# the book.
#
#   stubs_open_books.sh windows <opener.exe> <tessum.exe> <host.exe> <viewer.exe>
#   stubs_open_books.sh linux-kit <Linux kit folder> <host.exe>
#
# WINEPREFIX is the run's prefix; in it F: leads to $KELIDOR_WINE_DRIVES/f and E:, G:,
# H: are unset (make-wine-prefix).
set -eu
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
wine_prefix

mode=$1
shift
kit=$drive_c/OTZAR/pdf/kelidor
tools=$drive_c/kelidor-test
books=$KELIDOR_WINE_DRIVES/f/PDFS
windowsKit='C:\OTZAR\pdf\kelidor'
opener='K הפעלה.exe'
rm -rf "$drive_c/OTZAR" "$tools" "$books"
mkdir -p "$kit" "$tools" "$books"

# The books: name, id, subfolder (Windows form). Hebrew, Latin, quotes (gershayim and
# an apostrophe: a Windows file name holds no '"'), blanks, a blank in a subfolder.
books_table='בראשית	101	תורה\1
Book One	7	latin
תשע״ה א'"'"'	33	שונות\ב ג
ספר  שני רווחים	8	x'

# The book list as a reader might have it: line 0 on drive G:, which this machine does
# not have (the books are on F:), lines ending in LF alone, sorted by Windows-1255 bytes.
printf '%s\n' "$books_table" | iconv -f UTF-8 -t CP1255 | LC_ALL=C sort > "$tools/books.1255"
{ printf 'G:\\PDFS\\\n'; cat "$tools/books.1255"; } > "$kit/K נתונים.txt"
printf '%s\n' "$books_table" | while IFS='	' read -r name id sub; do
  folder="$books/$(printf '%s' "$sub" | tr '\\' /)"
  mkdir -p "$folder"
  printf '%%PDF-1.4\n' > "$folder/$id.pdf"
done

# The host stand-in starts the opener with the stub's path, reads the box captioned so
# and presses its button; box_says finds a line of what it printed (grep's options too).
opener_box() { # caption, opener, stub
  box=$(wine "$tools/host.exe" box "$1" "$2" "$3" | tr -d '\r')
  printf '%s\n' "$box"
}
box_says() { printf '%s\n' "$box" | grep -q "$@"; }

case "$mode" in
windows)
  cp "$1" "$kit/$opener"
  cp "$3" "$tools/host.exe"
  cp "$4" "$tools/viewer.exe"
  record=$tools/opened.txt
  register_viewer 'C:\kelidor-test\viewer.exe'

  first=yes
  printf '%s\n' "$books_table" | while IFS='	' read -r name id sub; do
    cp "$2" "$kit/K $name.exe"
    for way in create shell; do
      rm -f "$record"
      wine "$tools/host.exe" "$way" "$windowsKit\\K $name.exe" || fail "host $way 'K $name.exe'"
      wait_for "$record" 30 || fail "$way 'K $name.exe': the viewer was not started"
      seen=$(viewer_saw "$record")
      [ "$seen" = "F:\\PDFS\\$sub\\$id.pdf" ] || fail "$way 'K $name.exe': the viewer saw '$seen'"
      printf "%s\n" "ok: $way 'K $name.exe' -> $seen"
      if [ "$first" = yes ]; then
        # Line 0 corrected to the drive that has the books, every line now ending in CR LF.
        sleep 1
        { printf 'F:\\PDFS\\\n'; cat "$tools/books.1255"; } | sed 's/$/\r/' > "$tools/expected-list"
        cmp "$tools/expected-list" "$kit/K נתונים.txt" || fail "the book list was not written back as F:\\PDFS\\ with CR LF"
        printf "%s\n" "ok: line 0 corrected to F:\\PDFS\\ and written back with CR LF"
        first=no
      fi
    done
  done

  # A stub whose name is not in the list: the box captioned "שגיאה", exit code 1, no PDF.
  rm -f "$record"
  cp "$2" "$kit/K לא קיים.exe"
  opener_box "שגיאה" "$windowsKit\\$opener" "$windowsKit\\K לא קיים.exe"
  box_says "^text הספר לא נמצא!" || fail "no 'book not found' box"
  box_says "שם הספר: לא קיים" || fail "the box does not name the book"
  box_says -x "exit 1" || fail "the exit code is not 1"
  [ ! -e "$record" ] || fail "a PDF was opened for a book not in the list"

  # A book whose PDF is missing: the shell's own box (Wine's is captioned "Error"), no box
  # of ours after it, exit 0.
  rm -f "$record"
  rm "$books/latin/7.pdf"
  opener_box "Error" "$windowsKit\\$opener" "$windowsKit\\K Book One.exe"
  box_says "^text " || fail "no box of the shell's for a missing PDF"
  ! box_says "הספר" || fail "a box of ours where the shell speaks"
  box_says -x "exit 0" || fail "the opener did not end with 0 after the shell's box"
  [ ! -e "$record" ] || fail "a viewer was started for a missing PDF"

  # No list beside the opener: the error report, captioned with the program's name, exit 0.
  mkdir -p "$drive_c/OTZAR/nolist"
  cp "$1" "$drive_c/OTZAR/nolist/$opener"
  opener_box "K הפעלה" "C:\\OTZAR\\nolist\\$opener" "C:\\OTZAR\\nolist\\K בראשית.exe"
  box_says "לא ניתן לפתוח את הקובץ" || fail "no error report for the missing list"
  box_says -x "exit 0" || fail "the exit code is not 0"
  ;;
linux-kit)
  # The Linux kit under a Windows host: Wine starts the Linux stub, the Linux opener
  # finds F: through the prefix's drive table, and xdg-open gets the book.
  linuxKit=$1
  [ -x "$linuxKit/$opener" ] && [ -x "$linuxKit/tessum.exe" ] || skip "no Linux kit at $linuxKit"
  cp "$2" "$tools/host.exe"
  cp "$linuxKit/$opener" "$kit/$opener"
  record=$tools/xdg-opened.txt
  recording_opener "$tools/bin" "$record"
  printf '%s\n' "$books_table" | while IFS='	' read -r name id sub; do
    cp "$linuxKit/tessum.exe" "$kit/K $name.exe"
    for way in create shell; do
      rm -f "$record"
      PATH="$tools/bin:$PATH" wine "$tools/host.exe" "$way" "$windowsKit\\K $name.exe" || fail "host $way 'K $name.exe'"
      wait_for "$record" 30 || fail "$way 'K $name.exe' (Linux kit): xdg-open was not started"
      seen=$(cat "$record")
      expected="$books/$(printf '%s' "$sub" | tr '\\' /)/$id.pdf"
      [ "$seen" = "$expected" ] || fail "$way 'K $name.exe' (Linux kit): xdg-open got '$seen', not '$expected'"
      printf "%s\n" "ok: Linux kit, $way 'K $name.exe' -> $seen"
    done
  done
  ;;
*) fail "usage: stubs_open_books.sh windows|linux-kit ..." ;;
esac
echo "all passed"
