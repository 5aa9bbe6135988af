# shellcheck shell=sh disable=SC2034,SC2154 # sourced by lib.sh, for a scenario
# The Linux edition of the browser's scenarios: kelidor of the Qt build on the script's own
# screen, its settings under a scratch XDG_CONFIG_HOME, books opened through a recording
# xdg-open. Sourced by "edition linux"; the scenario then calls:
#   browser_setup <name> <kelidor>
#                     a scratch folder ($root) with app/kelidor, books/ and the opener;
#                     sets books_line (data.txt's first line, naming books/)
#   book_path <a/1.pdf>
#                     that book as the opener is given it
#   start_browser [app folder]
#                     starts it (app/ by default), waits for its window ($window) and
#                     gives it the keys; menu is the height of the menu bar
#   opened_book       the book the opener was last given
#   settings_file     where the reader's settings are; write_settings <lines> writes them
#   close_box <box>   Enter on the box's button
#   start_without_data <app folder>
#                     the program without data.txt: one box naming the file, no window,
#                     exit code 0; prints what the box said
own_screen 1400x900
export QT_QPA_PLATFORM=xcb

browser_setup() { # name, kelidor
  root=$(mktemp -d)
  on_exit 'rm -rf "$root"'
  mkdir -p "$root/app" "$root/books" "$root/config"
  cp "$2" "$root/app/kelidor"
  # A books folder without a drive letter is a Linux path.
  books_line=$(printf '%s' "$root/books/" | tr / '\\')
  record=$root/opened.txt
  recording_opener "$root/bin" "$record"
  export PATH="$root/bin:$PATH" XDG_CONFIG_HOME="$root/config"
  settings_file=$root/config/kelidor/kelidor.ini
}
book_path() { printf '%s' "$root/books/$1"; }
start_browser() { # app folder
  start_program "$root/stderr.txt" "${1:-$root/app}/kelidor"
  window=$(wait_for_window "פתיחת ספרים" 20) || fail "the window did not appear"
  focus_window "$window"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  menu=$((HEIGHT - 562)) # the client area is the design's 562 pixels high, under the menu bar
  sleep 0.5
}
opened_book() { cat "$record" 2>/dev/null || true; }
write_settings() { # lines
  mkdir -p "$(dirname "$settings_file")"
  printf '%s\n' "$@" >"$settings_file"
}
close_box() { # box
  focus_window "$1"
  xdotool key Return
}
start_without_data() { # app folder
  start_program "$root/nodata.txt" "$1/kelidor"
  box=$(wait_for_window '^Ondarel$' 20) || fail "no box without data.txt"
  [ -z "$(xdotool search --onlyvisible --name "פתיחת ספרים" 2>/dev/null)" ] || fail "a window beside the box"
  close_box "$box"
  status=0
  wait "$program_pid" || status=$?
  program_pid=
  cat "$root/nodata.txt"
  echo "exit $status"
}
