; The setup program of the Windows edition: Hebrew pages, right to left; installs for
; the current user, without administrator rights, into %LOCALAPPDATA%\Programs\Kelidor.
; makensis -DVERSION=<1.0> -DAPPDIR=<kelidor-app> -DKITDIR=<kit> -DSAMPLEDIR=<staged sample>
;          -DHELPER=<samplelists.exe> -DICONDIR=<icons> -DOUTFILE=<kelidor-<version>-setup.exe>
;          -DTARGET=<x86-unicode> kelidor.nsi
;
; The books: the reader's collection (the page "אוסף הספרים", or /COLLECTION=<folder> with
; /S), whose data.txt and "K נתונים.txt" are taken; without one, the sample collection,
; installed with data files whose first line names where its books lie on this machine.
;
; A 32-bit program (x86-unicode), like every program of the edition: it runs on every
; Windows from 7 on. The x86-64 build made only for the tests takes amd64-unicode.
Unicode true
Target ${TARGET}
RequestExecutionLevel user
ManifestDPIAware true
ManifestSupportedOS all
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "nsDialogs.nsh"
!include "${SAMPLEDIR}\files.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelidor"
!define BROWSER_LINK "$SMPROGRAMS\פתיחת ספרים.lnk"
!define INSTALLER_LINK "$SMPROGRAMS\העתקת קבצים.lnk"
!define BOOK_LIST "K נתונים.txt"
; The book list's name inside Hebrew text, set apart by LRE ... PDF so that it reads left
; to right as one name.
!define BOOK_LIST_SHOWN "‪K נתונים.txt‬"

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

; The reader's collection folder (empty: the sample), and where the sample goes.
Var Collection
Var SampleFolder
Var CollectionDialog
Var SampleChoice
Var OwnChoice
Var FolderField
Var BrowseButton

!define MUI_ICON "${ICONDIR}\kelidor.ico"
!define MUI_UNICON "${ICONDIR}\kelidor.ico"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
Page custom CollectionPage CollectionPageLeave
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; Hebrew: the pages read right to left.
!insertmacro MUI_LANGUAGE "Hebrew"
; The installer system's Hebrew "Close" (the uninstaller's last button) ends with a bare
; "&", which the button shows as it stands: the key letter goes first, as on the others.
LangString ^CloseBtn ${LANG_HEBREW} "&סגור"

; Whether FOLDER holds a collection's two data files: "yes" or "no" in RESULT.
!macro HoldsCollection FOLDER RESULT
  StrCpy ${RESULT} "no"
  ${If} ${FileExists} "${FOLDER}\data.txt"
  ${AndIf} ${FileExists} "${FOLDER}\${BOOK_LIST}"
    StrCpy ${RESULT} "yes"
  ${EndIf}
!macroend

Function .onInit
  InitPluginsDir
  ; /COLLECTION=<folder>, quoted or not, without a closing backslash.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/COLLECTION=" $1
  ${IfNot} ${Errors}
    StrCpy $2 $1 1
    ${If} $2 == '"'
      StrCpy $1 $1 "" 1
      StrCpy $1 $1 -1
    ${EndIf}
    StrCpy $2 $1 "" -1
    ${If} $2 == "\"
      StrCpy $1 $1 -1
    ${EndIf}
    StrCpy $Collection $1
    !insertmacro HoldsCollection "$Collection" $2
    ${If} $2 != "yes"
      ${IfNot} ${Silent}
        MessageBox MB_OK|MB_ICONSTOP|MB_RTLREADING "בתיקיה ‪$Collection‬ אין את הקבצים data.txt ו־${BOOK_LIST_SHOWN} של האוסף."
      ${EndIf}
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

Function CollectionPage
  !insertmacro MUI_HEADER_TEXT "אוסף הספרים" "באיזה אוסף ספרים יעבדו התוכנות?"
  nsDialogs::Create 1018
  Pop $CollectionDialog
  ${If} $CollectionDialog == error
    Abort
  ${EndIf}
  ; Right to left, as the language says: nsDialogs mirrors its controls only when told.
  nsDialogs::SetRTL $(^RTL)
  ${NSD_CreateRadioButton} 0 0 100% 12u "אוסף הדוגמה, שיותקן עם התוכנות"
  Pop $SampleChoice
  ${NSD_CreateRadioButton} 0 20u 100% 12u "האוסף שלי, מהתיקיה שבה נמצאים קובצי הנתונים שלו:"
  Pop $OwnChoice
  ${NSD_CreateDirRequest} 12u 36u -80u 12u "$Collection"
  Pop $FolderField
  ${NSD_CreateBrowseButton} -64u 35u 64u 14u "עיון..."
  Pop $BrowseButton
  ${NSD_OnClick} $SampleChoice CollectionChoiceChanged
  ${NSD_OnClick} $OwnChoice CollectionChoiceChanged
  ${NSD_OnClick} $BrowseButton BrowseCollection
  ${If} $Collection == ""
    ${NSD_Check} $SampleChoice
    ${NSD_SetFocus} $SampleChoice
  ${Else}
    ${NSD_Check} $OwnChoice
    ${NSD_SetFocus} $OwnChoice
  ${EndIf}
  Push "" ; no control clicked
  Call CollectionChoiceChanged
  nsDialogs::Show
FunctionEnd

Function CollectionChoiceChanged
  Pop $0 ; the control clicked, when called through a click
  ${NSD_GetState} $OwnChoice $1
  ${If} $1 == ${BST_CHECKED}
    EnableWindow $FolderField 1
    EnableWindow $BrowseButton 1
  ${Else}
    EnableWindow $FolderField 0
    EnableWindow $BrowseButton 0
  ${EndIf}
FunctionEnd

Function BrowseCollection
  Pop $0
  ${NSD_GetText} $FolderField $1
  nsDialogs::SelectFolderDialog "התיקיה של האוסף" "$1"
  Pop $1
  ${If} $1 != error
    ${NSD_SetText} $FolderField $1
  ${EndIf}
FunctionEnd

Function CollectionPageLeave
  ${NSD_GetState} $OwnChoice $1
  ${If} $1 != ${BST_CHECKED}
    StrCpy $Collection ""
    Return
  ${EndIf}
  ${NSD_GetText} $FolderField $1
  StrCpy $2 $1 "" -1
  ${If} $2 == "\"
    StrCpy $1 $1 -1
  ${EndIf}
  !insertmacro HoldsCollection "$1" $2
  ${If} $1 == ""
  ${OrIf} $2 != "yes"
    MessageBox MB_OK|MB_ICONEXCLAMATION|MB_RTLREADING "בתיקיה שנבחרה אין את הקבצים data.txt ו־${BOOK_LIST_SHOWN} של האוסף."
    Abort ; stays on the page
  ${EndIf}
  StrCpy $Collection $1
FunctionEnd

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
  ${If} $1 == "kept"
    DetailPrint "הקובץ ${NAME} שונה ונשמר כפי שהוא"
  ${Else}
    CreateDirectory "${FOLDER}"
    ClearErrors
    CopyFiles /SILENT "${SOURCE}" "${FOLDER}\${NAME}"
    ${If} ${Errors}
      MessageBox MB_OK|MB_ICONSTOP|MB_RTLREADING "לא ניתן להעתיק את ${SOURCE} אל ${FOLDER}\${NAME}" /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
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

; The sample's data files written for the books folder $SampleFolder into
; $PLUGINSDIR\lists; $0 is the writer's exit code (2: the folder's name has a character
; that Windows-1255, the data files' code page, cannot hold).
Function WriteSampleLists
  CreateDirectory "$PLUGINSDIR\lists"
  ExecWait '"$PLUGINSDIR\samplelists.exe" "$SampleFolder" "$PLUGINSDIR\data.txt" "$PLUGINSDIR\lists\data.txt" "$PLUGINSDIR\${BOOK_LIST}" "$PLUGINSDIR\lists\${BOOK_LIST}"' $0
FunctionEnd

; The sample collection: its books where their folder's name can be written in the data
; files: in the install folder, else in the public documents, else on the system drive.
Function PutSample
  File "/oname=$PLUGINSDIR\samplelists.exe" "${HELPER}"
  File "/oname=$PLUGINSDIR\data.txt" "${SAMPLEDIR}\data.txt"
  File "/oname=$PLUGINSDIR\${BOOK_LIST}" "${SAMPLEDIR}\${BOOK_LIST}"
  StrCpy $SampleFolder "$INSTDIR\sample"
  Call WriteSampleLists
  ${If} $0 == 2
    SetShellVarContext all
    StrCpy $SampleFolder "$DOCUMENTS\Kelidor\sample"
    SetShellVarContext current
    Call WriteSampleLists
  ${EndIf}
  ${If} $0 == 2
    StrCpy $SampleFolder "$WINDIR" 2
    StrCpy $SampleFolder "$SampleFolder\Kelidor\sample"
    Call WriteSampleLists
  ${EndIf}
  ${If} $0 != 0
    MessageBox MB_OK|MB_ICONSTOP|MB_RTLREADING "לא ניתן לכתוב את קובצי הנתונים של אוסף הדוגמה" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  ; A sample that an earlier setup put elsewhere goes.
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "SampleFolder"
  ${If} $1 != ""
  ${AndIf} $1 != $SampleFolder
    !insertmacro RemoveSampleBooks $1
  ${EndIf}
  SetOutPath "$SampleFolder"
  File /r "${SAMPLEDIR}\books\*.*"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "SampleFolder" "$SampleFolder"
  DetailPrint "אוסף הדוגמה הותקן בתיקיה ‪$SampleFolder‬"
FunctionEnd

Section "Kelidor"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  ; The browser, when the build made it.
  !if /FileExists "${APPDIR}\kelidor.exe"
    File "${APPDIR}\kelidor.exe"
  !endif
  SetOutPath "$INSTDIR\kit"
  File "${KITDIR}\parvolin.exe"
  File "${KITDIR}\K הפעלה.exe"
  File "${KITDIR}\tessum.exe"

  ${If} $Collection == ""
    Call PutSample
    StrCpy $5 "$PLUGINSDIR\lists\data.txt"
    StrCpy $6 "$PLUGINSDIR\lists\${BOOK_LIST}"
  ${Else}
    DetailPrint "האוסף מהתיקיה ‪$Collection‬"
    StrCpy $5 "$Collection\data.txt"
    StrCpy $6 "$Collection\${BOOK_LIST}"
  ${EndIf}
  !insertmacro PutDataFile "$INSTDIR" "data.txt" "$5" "DataFileTime"
  !insertmacro PutDataFile "$INSTDIR\kit" "${BOOK_LIST}" "$6" "BookListTime"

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
  ; Data files the reader changed stay (and with them their folders), and so does
  ; whatever the reader put among the sample's books.
  !insertmacro RemoveDataFile "$INSTDIR" "data.txt" "DataFileTime"
  !insertmacro RemoveDataFile "$INSTDIR\kit" "${BOOK_LIST}" "BookListTime"
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "SampleFolder"
  ${If} $1 != ""
    !insertmacro RemoveSampleBooks $1
    ; The sample's own parent where the setup made one (…\Kelidor\sample).
    ${GetParent} $1 $2
    ${If} $2 != $INSTDIR
      RMDir $2
    ${EndIf}
  ${EndIf}
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR\kit"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
