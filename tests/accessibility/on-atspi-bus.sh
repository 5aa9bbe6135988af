#!/bin/sh
# Runs a program as a screen reader's user runs it: on an X display of its own (Xvfb),
# with a private D-Bus session and the accessibility bus launched in it, and Qt's
# accessibility on. The session, the bus and the display end with the program.
#   on-atspi-bus.sh PROGRAM [ARGUMENTS...]
set -eu
# shellcheck source-path=SCRIPTDIR source=../e2e/lib.sh
. "$(dirname "$0")/../e2e/lib.sh"
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || fail "at-spi2-core is missing ($launcher)"
own_screen 1400x900
status=0
# shellcheck disable=SC2016 # the inner shell expands them
dbus-run-session -- sh -c '
  "$0" --launch-immediately &
  launcher=$!
  trap "kill $launcher 2>/dev/null || true" EXIT
  # The accessibility bus answers once its launcher has registered it.
  for i in $(seq 1 50); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
    sleep 0.1
  done
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
' "$launcher" "$@" || status=$?
exit "$status"
