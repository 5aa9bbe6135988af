# shellcheck shell=sh disable=SC2034,SC2154 # sourced by lib.sh, for a scenario
# The Windows edition of the browser's scenarios: kelidor.exe under Wine on the script's
# own screen, in the run's prefix, books opened through the recording viewer registered
# for .pdf. Sourced by "edition windows"; gives what edition-linux.sh gives:
#   browser_setup <name> <kelidor.exe> <viewer.exe> [host.exe]
#                     C:\<name> ($root) with app\kelidor.exe, books\ and tools\
# The prefix is shared with the run's other tests: the settings file goes at exit.
wine_prefix own

browser_setup() { # name, kelidor.exe, viewer.exe, host.exe
  root=$drive_c/$1
  windows_root="C:\\$1"
  rm -rf "$root"
  mkdir -p "$root/app" "$root/books" "$root/tools"
  cp "$2" "$root/app/kelidor.exe"
  cp "$3" "$root/tools/viewer.exe"
  [ -z "${4:-}" ] || cp "$4" "$root/tools/host.exe"
  register_viewer "$windows_root\\tools\\viewer.exe"
  books_line="$windows_root\\books\\"
  record=$root/tools/opened.txt
  # %APPDATA% as the programs in the prefix see it, as a Unix path.
  appdata=$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')
  case "$appdata" in
  [Cc]:\\*) ;;
  *) fail "no APPDATA in the prefix: '$appdata'" ;;
  esac
  settings_file=$(printf '%s' "$drive_c/${appdata#??}/Kelidor/kelidor.ini" | tr '\\' / | sed 's#//*#/#g')
  on_exit 'rm -rf "$(dirname "$settings_file")"'
}
book_path() { printf '%s\\books\\%s' "$windows_root" "$(printf '%s' "$1" | tr / '\\')"; }
start_browser() { # app folder
  app=${1:-$root/app}
  # The click goes to an empty part of the window.
  start_window "$root/stderr.txt" "פתיחת ספרים" 835 80 "$windows_root\\${app#"$root"/}\\kelidor.exe"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  menu=$((HEIGHT - 562)) # the client area is the design's 562 pixels high, under the menu bar
  sleep 0.5
}
opened_book() { viewer_saw "$record"; }
write_settings() { # lines
  mkdir -p "$(dirname "$settings_file")"
  printf '%s\r\n' "$@" >"$settings_file"
}
close_box() { # box
  sleep 0.5
  xdotool mousemove --window "$1" 20 20 click 1 # into the box, then its OK button by Enter
  sleep 0.3
  xdotool key Return
}
# The host stand-in waits for the box, reads it and presses its button.
start_without_data() { # app folder
  wine "$root/tools/host.exe" box "Ondarel" "$windows_root\\${1#"$root"/}\\kelidor.exe" | tr -d '\r'
}
