# shellcheck shell=sh disable=SC2154 # sourced after lib.sh
# The Wine part of the end-to-end scripts, sourced after lib.sh by the Windows edition and
# by the scripts only that edition has. The prefix is the run's own ($WINEPREFIX, made by
# scripts/make-wine-prefix; in it F: leads to $KELIDOR_WINE_DRIVES/f). Gives:
#   wine <program> [arguments]  a program of the build in the run's prefix
#   drive_c                     the prefix's C: as a Unix path
#   register_viewer <C:\...\viewer.exe>
#                               the recording viewer (tests/wine/recordingviewer.cpp) as
#                               the program that opens .pdf; it writes "opened.txt" beside
#                               itself
#   start_window <log> <window name> <x> <y> <program> [arguments]
#                               starts a program of the build (as start_program does:
#                               stop_program ends it), waits for its window ($window),
#                               clicks into it at x, y and presses a harmless Shift: the
#                               first key after a window comes up can be lost under Wine
#   write_book_list             after copy_run_tools: the book names on standard input, one
#                               a line (UTF-8), as the kit's list: line 0 on a drive this
#                               machine lacks, then "name TAB id TAB s" sorted by
#                               Windows-1255 bytes, CR LF ($tools/books.1255 holds these
#                               lines); book i's PDF is s\i.pdf in $books
#   viewer_saw <record>         the file the viewer was asked to open, as Windows named it
#   copy_run_tools <folder name> <kit folder> <copyrun.exe> <host.exe> <viewer.exe>
#                               for a copy run's test: clears C:\OTZAR, C:\<folder name>
#                               and the collection's books folder on F: ($books), puts the
#                               kit's opener and stub with the copy run into $tools/kit,
#                               the host and the viewer into $tools, and registers the
#                               viewer; sets tools, books and opener
: "${WINEPREFIX:?no Wine prefix given}" "${KELIDOR_WINE_DRIVES:?no drive folders given}"
drive_c=$WINEPREFIX/drive_c

wine() { "$source_tree/scripts/wine-run" "$@"; }
start_window() { # log, window name, x, y, program, arguments
  log=$1 name=$2 x=$3 y=$4
  shift 4
  # wine-run itself, not the wine function: the process must be the program, so that
  # stop_program ends it (a Windows program left running keeps the prefix's wineserver,
  # and the test, alive).
  start_program "$log" "$source_tree/scripts/wine-run" "$@"
  window=$(wait_for_window "$name" 30) || fail "no window named $name"
  sleep 1
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool mousemove --window "$window" "$x" "$y" click 1
  sleep 0.5
  xdotool key shift
}
write_book_list() {
  awk '{ printf "%s\t%d\ts\n", $0, NR }' | iconv -f UTF-8 -t CP1255 | LC_ALL=C sort | sed 's/$/\r/' >"$tools/books.1255"
  { printf 'X:\\old\\\r\n'; cat "$tools/books.1255"; } >"$tools/kit/K נתונים.txt"
  for i in $(seq "$(wc -l <"$tools/books.1255")"); do printf '%%PDF-1.4\n' >"$books/s/$i.pdf"; done
}
register_viewer() {
  wine reg add 'HKCR\.pdf' /ve /d KelidorTestPdf /f >/dev/null 2>&1
  wine reg add 'HKCR\KelidorTestPdf\shell\open\command' /ve /d "\"$1\" \"%1\"" /f >/dev/null 2>&1
}
# A line of the record: "<start time> <file>".
viewer_saw() { cut -d' ' -f2- "$1" 2>/dev/null || true; }

copy_run_tools() { # folder name, kit folder, copyrun.exe, host.exe, viewer.exe
  tools=$drive_c/$1
  books=$KELIDOR_WINE_DRIVES/f/kdapp/WebApp/WebApp/App_Data/PDFS
  opener='K הפעלה.exe'
  rm -rf "$drive_c/OTZAR" "$tools" "$books"
  mkdir -p "$tools/kit" "$books/s"
  cp "$2/$opener" "$2/tessum.exe" "$tools/kit/"
  cp "$3" "$tools/kit/copyrun.exe"
  cp "$4" "$tools/host.exe"
  cp "$5" "$tools/viewer.exe"
  register_viewer "C:\\$1\\viewer.exe"
}
