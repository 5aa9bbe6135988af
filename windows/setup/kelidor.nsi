; The setup program of the Windows edition: Hebrew pages, right to left; installs for
; the current user, without administrator rights, into %LOCALAPPDATA%\Programs\Kelidor.
; makensis -DVERSION=<1.0> -DAPPDIR=<kelidor-app> -DKITDIR=<kit> -DICONDIR=<icons>
;          -DOUTFILE=<kelidor-<version>-setup.exe> kelidor.nsi
Unicode true
; Windows is 64-bit, and so is every program of the edition (a 32-bit setup would also
; see another registry and another Programs folder).
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelidor"
!define BROWSER_LINK "$SMPROGRAMS\פתיחת ספרים.lnk"
!define INSTALLER_LINK "$SMPROGRAMS\העתקת קבצים.lnk"

Name "Kelidor"
Caption "התקנת Kelidor ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Kelidor"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Kelidor ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1037 "ProductName" "Kelidor"
VIAddVersionKey /LANG=1037 "CompanyName" "Kelidor"
VIAddVersionKey /LANG=1037 "FileDescription" "התקנת Kelidor"
VIAddVersionKey /LANG=1037 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1037 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1037 "LegalCopyright" "Kelidor"

!define MUI_ICON "${ICONDIR}\kelidor.ico"
!define MUI_UNICON "${ICONDIR}\kelidor.ico"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; Hebrew: the pages read right to left.
!insertmacro MUI_LANGUAGE "Hebrew"

; A data file the reader may change: the browser corrects its data.txt, a reader edits
; the book list. It is put in place when none is there, or when the one there is still
; the one the last setup put there (its write time as recorded then); a file the reader
; changed stays as it is.
!macro PutDataFile FOLDER NAME SOURCE VALUE
  StrCpy $1 ""
  ${If} ${FileExists} "${FOLDER}\${NAME}"
    ReadRegStr $2 HKCU "${UNINSTALL_KEY}" "${VALUE}"
    GetFileTime "${FOLDER}\${NAME}" $3 $4
    ${If} $2 != "$3:$4"
      StrCpy $1 "kept"
    ${EndIf}
  ${EndIf}
  SetOutPath "${FOLDER}"
  ${If} $1 == "kept"
    DetailPrint "הקובץ ${NAME} שונה ונשמר כפי שהוא"
  ${Else}
    File "/oname=${NAME}" "${SOURCE}"
    GetFileTime "${FOLDER}\${NAME}" $3 $4
    WriteRegStr HKCU "${UNINSTALL_KEY}" "${VALUE}" "$3:$4"
  ${EndIf}
!macroend

; Removed when it is still the file the setup put there.
!macro RemoveDataFile FOLDER NAME VALUE
  ReadRegStr $2 HKCU "${UNINSTALL_KEY}" "${VALUE}"
  GetFileTime "${FOLDER}\${NAME}" $3 $4
  ${If} $2 == "$3:$4"
    Delete "${FOLDER}\${NAME}"
  ${EndIf}
!macroend

Section "Kelidor"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  ; The browser, when the build made it.
  !if /FileExists "${APPDIR}\kelidor.exe"
    File "${APPDIR}\kelidor.exe"
  !endif
  !insertmacro PutDataFile "$INSTDIR" "data.txt" "${APPDIR}\data.txt" "DataFileTime"

  SetOutPath "$INSTDIR\kit"
  File "${KITDIR}\parvolin.exe"
  File "${KITDIR}\K הפעלה.exe"
  File "${KITDIR}\tessum.exe"
  !insertmacro PutDataFile "$INSTDIR\kit" "K נתונים.txt" "${KITDIR}\K נתונים.txt" "BookListTime"

  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ${If} ${FileExists} "$INSTDIR\kelidor.exe"
    CreateShortCut "${BROWSER_LINK}" "$INSTDIR\kelidor.exe" "" "$INSTDIR\kelidor.exe" 0
  ${EndIf}
  ; The copy tool runs from the kit: it takes the files it installs from its own folder.
  SetOutPath "$INSTDIR\kit"
  CreateShortCut "${INSTALLER_LINK}" "$INSTDIR\kit\parvolin.exe" "" "$INSTDIR\kit\parvolin.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Kelidor"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Kelidor"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kit\parvolin.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "${BROWSER_LINK}"
  Delete "${INSTALLER_LINK}"
  Delete "$INSTDIR\kelidor.exe"
  Delete "$INSTDIR\kit\parvolin.exe"
  Delete "$INSTDIR\kit\K הפעלה.exe"
  Delete "$INSTDIR\kit\tessum.exe"
  ; Data files the reader changed stay (and with them their folders).
  !insertmacro RemoveDataFile "$INSTDIR" "data.txt" "DataFileTime"
  !insertmacro RemoveDataFile "$INSTDIR\kit" "K נתונים.txt" "BookListTime"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR\kit"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
