#!/bin/sh
# Book names that are the 8.3 short names of files already in the target folder (Windows
# and Wine give "K הפעלה.exe" one such as K___~IYW.EXE): a copy run without the "K "
# prefix into C:\OTZAR\pdf leaves the opener byte for byte, tells no failure, gives every
# book a stub of its own, and the host stand-in starting each stub makes the PDF viewer
# open that stub's own book.
#
#   short_names.sh <kit folder> <copyrun.exe> <host.exe> <viewer.exe>
set -eu
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
wine_prefix
copy_run_tools kelidor-shortname-test "$@"
kit=$1
target=$drive_c/OTZAR/pdf
mkdir -p "$target"
record=$tools/opened.txt

write_list() { printf '%s\n' "$@" | write_book_list; }
copy_run() {
  wine "$tools/kit/copyrun.exe" 'C:\kelidor-shortname-test\kit\parvolin.exe' 'C:\OTZAR\pdf' 0 0 'F:\' | tr -d '\r'
}
short_name() {
  wine "$tools/kit/copyrun.exe" shortname "C:\\OTZAR\\pdf\\$1" | tr -d '\r'
}

# A first run puts the opener and a stub with a long name in place.
write_list 'Long book name'
copy_run
opener_short=$(short_name "$opener")
stub_short=$(short_name 'Long book name.exe')
echo "short names: $opener_short, $stub_short"
[ "${opener_short%.*}" != "${opener%.*}" ] || skip "this prefix makes no 8.3 names"

# Then the books named as those short names, beside ordinary ones.
set -- "${opener_short%.*}" "${stub_short%.*}" 'Long book name' Plain 'בראשית'
write_list "$@"
out=$(copy_run)
printf '%s\n' "$out"
printf '%s\n' "$out" | grep -qx "written $# of $#" || fail "not every book got its stub"
printf '%s\n' "$out" | grep -q '^message\|^error' && fail "the run told of a failure"
cmp -s "$kit/$opener" "$target/$opener" || fail "the opener was written over"
stubs=$(cd "$target" && ls | grep '\.exe$' | grep -vx "$opener")
[ "$(printf '%s\n' "$stubs" | wc -l)" -eq $# ] || fail "$(printf '%s\n' "$stubs" | wc -l) stubs for $# books"

: > "$tools/ids"
printf '%s\n' "$stubs" | while IFS= read -r stub; do
  rm -f "$record"
  said=$(wine "$tools/host.exe" create "C:\\OTZAR\\pdf\\$stub" 2>&1) || fail "host '$stub': $said"
  wait_for "$record" 30 || fail "'$stub': the viewer was not started"
  seen=$(viewer_saw "$record")
  id=${seen##*\\}
  printf '%s\n' "${id%.pdf}" >> "$tools/ids"
  printf 'ok: %s -> %s\n' "$stub" "$id"
done
[ "$(sort -n "$tools/ids" | tr '\n' ' ')" = "$(seq $# | tr '\n' ' ')" ] \
  || fail "the books opened are $(sort -n "$tools/ids" | tr '\n' ' ')"
echo "all passed: $# stubs, each its own book, the opener whole"
