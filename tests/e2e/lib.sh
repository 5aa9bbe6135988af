# shellcheck shell=sh
# What the end-to-end scripts share. Sourced first, after "set -eu", by every script in
# this folder:
#
#   . "$(dirname "$0")/lib.sh"
#
# It sets source_tree, a UTF-8 locale and one exit trap (add to it with on_exit, never
# with trap), and gives:
#   fail <text>                 prints the failure, the screen (a PNG beside the test's
#                               working folder, or $KELIDOR_FAILURE_SHOT) and the log
#                               named by $program_log, runs the failure and exit hooks,
#                               ends the test with 1
#   skip <text>                 ends the test as skipped (77)
#   on_exit <command>           run when the script ends, the last added first
#   on_failure <command>        run by fail before the exit hooks
#   need <command>...           skips the test when one is missing
#   own_screen [WxH]            an Xvfb of the script's own on a display no other server
#                               holds (the server picks it); DISPLAY names it; it ends
#                               with the script
#   any_screen                  the screen the test was given, or one of its own when it
#                               has none (message boxes need one)
#   start_program <log> <command> [arguments]
#                               starts it in the background, its error output in the log;
#                               program_pid is its process id, ended at exit or by
#                               stop_program
#   wait_for <file> <seconds>   until the file is there and not empty; false after that
#   wait_for_window <name> <seconds>
#                               prints the first visible window whose name matches
#   wait_window_gone <name> <seconds>
#   focus_window <window>       gives the window the keys (then "xdotool key", never
#                               "key --window", which a program may ignore)
#   type_text <text> [delay ms] types it as a keyboard would, Hebrew too
#   recording_opener <bin folder> <record>
#                               an xdg-open in the folder that writes the one file it is
#                               asked to open into the record, whole or not at all
#   wine_prefix [own]           the run's Wine prefix and what wine.sh gives, on the screen
#                               the test was given ("own": on one of its own)
#   edition <linux|windows>     sources edition-<name>.sh: how the program starts there,
#                               and how the book it opened is seen
source_tree=$(cd "$(dirname "$0")/../.." && pwd)
export LC_ALL=C.UTF-8

test_name=$(basename "$0" .sh)
program_log=
program_pid=
e2e_exit_hooks=
e2e_failure_hooks=

e2e_run_hooks() { # commands, one a line
  while IFS= read -r hook; do
    [ -z "$hook" ] || eval "$hook" </dev/null || true
  done <<HOOKS
$1
HOOKS
}
on_exit() { e2e_exit_hooks="$1
$e2e_exit_hooks"; }
on_failure() { e2e_failure_hooks="$1
$e2e_failure_hooks"; }
e2e_at_exit() {
  status=$?
  set +e
  e2e_run_hooks "$e2e_exit_hooks"
  exit "$status"
}
trap e2e_at_exit EXIT
trap 'exit 130' INT TERM

fail() {
  printf 'FAILED: %s\n' "$*" >&2
  if [ -n "${DISPLAY:-}" ] && command -v import >/dev/null; then
    shot=${KELIDOR_FAILURE_SHOT:-$PWD/$test_name-failure.png}
    import -window root "$shot" 2>/dev/null && printf 'The screen at the failure: %s\n' "$shot" >&2
  fi
  if [ -n "$program_log" ] && [ -s "$program_log" ]; then
    printf 'The program said:\n' >&2
    cat "$program_log" >&2
  fi
  set +e
  e2e_run_hooks "$e2e_failure_hooks"
  exit 1
}
skip() {
  printf 'SKIPPED: %s\n' "$*"
  exit 77
}
need() {
  for command in "$@"; do
    command -v "$command" >/dev/null || skip "$command is not installed"
  done
}

own_screen() { # [WIDTHxHEIGHT]
  need Xvfb xdotool
  e2e_display_file=$(mktemp)
  on_exit 'rm -f "$e2e_display_file"'
  # -displayfd: the server takes the first display number that is free and writes it
  # once it answers, so two tests started at once never share a screen. -noreset: a
  # server that resets when its last client leaves refuses the next one for a moment.
  Xvfb -displayfd 9 -noreset -screen 0 "${1:-1400x900}x24" -nolisten tcp 9>"$e2e_display_file" >/dev/null 2>&1 &
  # shellcheck disable=SC2034 # ended by the hook
  e2e_screen_pid=$!
  on_exit 'kill "$e2e_screen_pid" 2>/dev/null; wait "$e2e_screen_pid" 2>/dev/null'
  wait_for "$e2e_display_file" 20 || fail "Xvfb did not start"
  DISPLAY=:$(head -n 1 "$e2e_display_file")
  export DISPLAY
}

any_screen() {
  [ -n "${DISPLAY:-}" ] || own_screen 1024x768
}

start_program() { # log, command, arguments
  program_log=$1
  shift
  : >"$program_log"
  "$@" 2>"$program_log" &
  program_pid=$!
}
stop_program() {
  [ -n "$program_pid" ] || return 0
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=
}
on_exit stop_program

wait_for() { # file, seconds
  tries=$(($2 * 20))
  while [ ! -s "$1" ] && [ "$tries" -gt 0 ]; do
    sleep 0.05
    tries=$((tries - 1))
  done
  [ -s "$1" ]
}
wait_for_window() { # name, seconds
  tries=$(($2 * 10))
  while [ "$tries" -gt 0 ]; do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$found" ] && {
      echo "$found"
      return 0
    }
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}
wait_window_gone() { # name, seconds
  tries=$(($2 * 10))
  while [ -n "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ]; do
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
    tries=$((tries - 1))
  done
}
focus_window() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" 2>/dev/null || true
}
type_text() { # text, delay in ms
  xdotool type --delay "${2:-100}" "$1"
}

recording_opener() { # bin folder, record
  mkdir -p "$1"
  printf '#!/bin/sh\nprintf "%%s\\n" "$*" > "%s.part" && mv "%s.part" "%s"\n' "$2" "$2" "$2" >"$1/xdg-open"
  chmod +x "$1/xdg-open"
}

wine_prefix() { # [own]
  if [ "${1:-}" = own ]; then own_screen 1400x900; else any_screen; fi
  # shellcheck source=wine.sh
  . "$source_tree/tests/e2e/wine.sh"
}

edition() { # linux | windows
  case "$1" in
  linux | windows) ;;
  *) fail "no edition '$1' (linux or windows)" ;;
  esac
  # shellcheck source=edition-linux.sh
  . "$source_tree/tests/e2e/edition-$1.sh"
  test_name=$test_name-$1
}
