#!/bin/sh
# A copy run over book names that Windows cannot take as they stand, beside ordinary
# ones, in the run's Wine prefix, once with the "K " prefix into C:\OTZAR\pdf\kelidor and
# once without it into a deeper folder: the installed opener stays the kit's, every book
# gets one stub, every stub's whole path is at most 259 characters, and the host
# stand-in starting each stub makes the PDF viewer open that stub's own book, each book
# exactly once.
#
#   hostile_names.sh <kit folder> <copyrun.exe> <host.exe> <viewer.exe>
set -eu
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
wine_prefix
copy_run_tools kelidor-hostile-test "$@"
kit=$1

# The book names, one a line (UTF-8; \001 a control byte).
long_latin=$(printf '%0300d' 0 | tr 0 L)
long_hebrew=$(printf '%0130d' 0 | sed 's/0/ב/g')
longer_hebrew=$(printf '%0200d' 0 | sed 's/0/ש/g')
names=$(printf '%s\n' A NUL nul.txt CON AUX.x COM1 lpt1 'abc:zz' zz 'a<b' 'a>b' 'a"b' 'a|b' 'a?b' 'a*b' 'a\b' \
  'a/b' "$(printf 'x\001y')" 'abc.' 'abc ' 'הפעלה' 'K הפעלה' 'k הפעלה' 'K abc' abc ABC 'נתונים.txt' \
  "$long_latin" "$long_hebrew" "$longer_hebrew" 'תורה' 'ספר רגיל' 'ספר.')
count=$(printf '%s\n' "$names" | wc -l)
printf '%s\n' "$names" | write_book_list

deep=$(printf '%0120d' 0 | tr 0 d)
for run in prefix:1:'C:\OTZAR\pdf' bare:0:"C:\\OTZAR\\$deep"; do
  label=${run%%:*} rest=${run#*:}
  prefix=${rest%%:*} chosen=${rest#*:}
  target_windows="$chosen\\kelidor\\"
  target=$drive_c/$(printf '%s' "${chosen#C:\\}" | tr '\\' /)/kelidor
  out=$(wine "$tools/kit/copyrun.exe" 'C:\kelidor-hostile-test\kit\parvolin.exe' "$chosen" "$prefix" 1 'F:\' | tr -d '\r')
  printf '%s\n' "$out"
  printf '%s\n' "$out" | grep -qx "written $count of $count" || fail "$label: not every book got its stub"
  printf '%s\n' "$out" | grep -q '^message\|^error' && fail "$label: the run told of a failure"
  cmp -s "$kit/$opener" "$target/$opener" || fail "$label: the installed opener is not the kit's"
  stubs=$(cd "$target" && ls | grep '\.exe$' | grep -vx "$opener")
  [ "$(printf '%s\n' "$stubs" | wc -l)" -eq "$count" ] || fail "$label: $(printf '%s\n' "$stubs" | wc -l) stubs for $count books"

  # Every stub started by the host stand-in in one Wine start: those whose path is long
  # also through the shell, whose path limits are other than CreateProcessW's.
  : > "$tools/ids"
  : > "$tools/starts.txt"
  printf '%s\n' "$stubs" | while IFS= read -r stub; do
    path="$target_windows$stub"
    length=$(printf '%s' "$path" | wc -m)
    [ "$length" -le 259 ] || fail "$label: '$path' is $length characters"
    printf 'create\t%s\n' "$path" >> "$tools/starts.txt"
    if [ "$length" -gt 200 ]; then printf 'shell\t%s\n' "$path" >> "$tools/starts.txt"; fi
  done
  said=$(wine "$tools/host.exe" each 'C:\kelidor-hostile-test\opened.txt' 'C:\kelidor-hostile-test\starts.txt' \
    | tr -d '\r')
  [ "$(printf '%s\n' "$said" | wc -l)" -eq "$(wc -l < "$tools/starts.txt")" ] || fail "$label: host: $said"
  tab=$(printf '\t')
  printf '%s\n' "$said" | while IFS=$tab read -r way path seen; do
    stub=${path##*\\}
    [ -n "$seen" ] || fail "$label: $way '$stub': the viewer was not started"
    id=${seen##*\\}
    [ "$seen" = "F:\\kdapp\\WebApp\\WebApp\\App_Data\\PDFS\\s\\$id" ] || fail "$label: '$stub' opened '$seen'"
    [ "$way" = create ] && printf '%s\n' "${id%.pdf}" >> "$tools/ids"
    printf 'ok: %s %s (%d characters) -> %s\n' "$way" "$stub" "$(printf '%s' "$path" | wc -m)" "$id"
  done
  [ "$(sort -n "$tools/ids" | tr '\n' ' ')" = "$(seq "$count" | tr '\n' ' ')" ] \
    || fail "$label: the books opened are $(sort -n "$tools/ids" | tr '\n' ' ')"
  echo "ok: $label: $count stubs, each its own book, each book once, the opener whole"
done
echo "all passed"
