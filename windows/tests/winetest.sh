# Sourced by the scripts of the Windows tests, after they set "windows" to the windows/
# folder of the source tree.
#   wine <program> [arguments]      a program of the build in the run's Wine prefix
#   register_viewer <C:\...\viewer.exe>
#                                   the stand-in PDF viewer as the program that opens .pdf
#   wait_for <file> <seconds>       until the file is there and not empty; fails after that long
#   wait_for_window <name> <seconds>
#                                   prints the first visible window of that name once it is up
wine() { "$windows/wine-run" "$@"; }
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
