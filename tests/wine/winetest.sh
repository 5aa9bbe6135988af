# Sourced first by the scripts of the Windows tests, after "set -eu" and after they set
# "source_tree" to the source tree (and "own_screen=1" for a test that needs a screen of its own,
# larger than the browser's window, where no other test's window takes the keys). It
# checks that the run's Wine prefix is given, sets a UTF-8 locale, starts the script
# again on a virtual screen when it has none (or none of its own), and gives:
#   fail <text>                     prints the failure and ends the test
#   wine <program> [arguments]      a program of the build in the run's Wine prefix
#   register_viewer <C:\...\viewer.exe>
#                                   the stand-in PDF viewer as the program that opens .pdf
#   copy_run_tools <folder name> <kit folder> <copyrun.exe> <host.exe> <viewer.exe>
#                                   for a copy run's test: clears C:\OTZAR, C:\<folder name>
#                                   and the collection's books folder on F: ($books), puts the
#                                   kit's opener and stub with the copy run into $tools/kit,
#                                   the host and the viewer into $tools, and registers the
#                                   viewer; sets drive_c, tools, books and opener
#   wait_for <file> <seconds>       until the file is there and not empty; fails after that long
#   wait_for_window <name> <seconds>
#                                   prints the first visible window of that name once it is up
: "${WINEPREFIX:?}"
export LC_ALL=C.UTF-8
if [ -n "${own_screen:-}" ]; then
  if [ -z "${KELIDOR_OWN_SCREEN:-}" ]; then
    KELIDOR_OWN_SCREEN=1 exec xvfb-run -a -s "-screen 0 1400x900x24" "$0" "$@"
  fi
elif [ -z "${DISPLAY:-}" ]; then
  # Message boxes need a screen.
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

fail() { echo "FAILED: $*" >&2; exit 1; }
wine() { "$source_tree/scripts/wine-run" "$@"; }
register_viewer() {
  wine reg add 'HKCR\.pdf' /ve /d KelidorTestPdf /f >/dev/null 2>&1
  wine reg add 'HKCR\KelidorTestPdf\shell\open\command' /ve /d "\"$1\" \"%1\"" /f >/dev/null 2>&1
}

wait_for() { # file, seconds
  tries=$(( $2 * 20 ))
  while [ ! -s "$1" ] && [ "$tries" -gt 0 ]; do sleep 0.05; tries=$((tries - 1)); done
  [ -s "$1" ]
}
wait_for_window() { # name, seconds
  tries=$(( $2 * 10 ))
  while [ "$tries" -gt 0 ]; do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1; tries=$((tries - 1))
  done
  return 1
}
copy_run_tools() { # folder name, kit folder, copyrun.exe, host.exe, viewer.exe
  drive_c=$WINEPREFIX/drive_c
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
