#!/bin/sh
# The setup program in the run's Wine prefix, as a reader's machine sees it: a silent
# install puts the programs into %LOCALAPPDATA%\Programs\Kelidor with the two Start-menu
# entries and the uninstall entry; the installed browser starts; a second install keeps
# the data.txt the reader changed; the silent uninstall removes the programs.
#
#   setup.sh <kelidor-<version>-setup.exe> <kelidor-app folder> <kit folder>
set -eu
here=$(cd "$(dirname "$0")" && pwd)
: "${WINEPREFIX:?}"
export LC_ALL=C.UTF-8
# No desktop menu entries on the machine running the test.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"; fi

wine() { "$here/../wine-run" "$@"; }
fail() { echo "FAILED: $*" >&2; exit 1; }
setup=$1 app=$2 kit=$3
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelidor'
profile=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -1)
installed=$profile/AppData/Local/Programs/Kelidor
menu="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
rm -rf "$installed"

wine "$setup" /S || fail "the setup program failed"
for file in data.txt kit/parvolin.exe "kit/K הפעלה.exe" kit/tessum.exe "kit/K נתונים.txt" uninstall.exe; do
  [ -f "$installed/$file" ] || fail "not installed: $file"
done
cmp -s "$app/data.txt" "$installed/data.txt" || fail "data.txt differs"
for file in parvolin.exe "K הפעלה.exe" tessum.exe "K נתונים.txt"; do
  cmp -s "$kit/$file" "$installed/kit/$file" || fail "kit/$file differs"
done
[ -f "$menu/העתקת קבצים.lnk" ] || fail "no Start-menu entry העתקת קבצים"
wine reg query "$key" /v UninstallString | tr -d '\r' | grep -q 'Kelidor\\uninstall.exe' \
  || fail "no uninstall entry"
echo "ok: installed silently, with the Start-menu entry and the uninstall entry"

if [ -f "$app/kelidor.exe" ]; then
  cmp -s "$app/kelidor.exe" "$installed/kelidor.exe" || fail "kelidor.exe differs"
  [ -f "$menu/פתיחת ספרים.lnk" ] || fail "no Start-menu entry פתיחת ספרים"
  # The installed browser starts and stays up, its data.txt beside it.
  # Started directly, so that $! is the program itself and not a shell around it.
  "$here/../wine-run" "$installed/kelidor.exe" &
  browser=$!
  sleep 5
  kill -0 "$browser" 2>/dev/null || fail "the installed browser did not stay up"
  kill "$browser"
  wait "$browser" 2>/dev/null || true
  echo "ok: the installed browser starts"
else
  echo "note: the build has no kelidor.exe; the browser's checks are left out"
fi

# An upgrade keeps the data.txt that the reader changed; an unchanged book list is renewed.
printf 'changed by the reader\r\n' >> "$installed/data.txt"
cp "$installed/data.txt" "$installed.expected-data"
printf 'x' > "$installed/kit/tessum.exe"
wine "$setup" /S || fail "the second install failed"
cmp -s "$installed.expected-data" "$installed/data.txt" || fail "the upgrade replaced the reader's data.txt"
cmp -s "$kit/tessum.exe" "$installed/kit/tessum.exe" || fail "the upgrade did not renew the programs"
cmp -s "$kit/K נתונים.txt" "$installed/kit/K נתונים.txt" || fail "the book list differs after the upgrade"
echo "ok: the upgrade kept the reader's data.txt"

wine "$installed/uninstall.exe" /S || fail "the uninstaller failed"
# The uninstaller runs from a copy of itself: wait for it.
tries=300
while [ -e "$installed/kit/parvolin.exe" ] && [ "$tries" -gt 0 ]; do sleep 0.1; tries=$((tries - 1)); done
sleep 1
for file in kelidor.exe kit/parvolin.exe "kit/K הפעלה.exe" kit/tessum.exe "kit/K נתונים.txt" uninstall.exe; do
  [ ! -e "$installed/$file" ] || fail "left after the uninstall: $file"
done
[ ! -e "$menu/העתקת קבצים.lnk" ] && [ ! -e "$menu/פתיחת ספרים.lnk" ] || fail "a Start-menu entry stayed"
if wine reg query "$key" >/dev/null 2>&1; then fail "the uninstall entry stayed"; fi
cmp -s "$installed.expected-data" "$installed/data.txt" || fail "the uninstall removed the reader's data.txt"
rm -f "$installed.expected-data"
echo "ok: the silent uninstall removed the programs and kept the reader's data.txt"
echo "all passed"
