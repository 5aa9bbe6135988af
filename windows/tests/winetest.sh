# Sourced by the scripts of the Windows tests, after they set "windows" to the windows/
# folder of the source tree.
#   wine <program> [arguments]      a program of the build in the run's Wine prefix
#   register_viewer <C:\...\viewer.exe>
#                                   the stand-in PDF viewer as the program that opens .pdf
wine() { "$windows/wine-run" "$@"; }
register_viewer() {
  wine reg add 'HKCR\.pdf' /ve /d KelidorTestPdf /f >/dev/null 2>&1
  wine reg add 'HKCR\KelidorTestPdf\shell\open\command' /ve /d "\"$1\" \"%1\"" /f >/dev/null 2>&1
}
