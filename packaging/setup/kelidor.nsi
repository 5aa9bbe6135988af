; The setup program of the Windows edition: Hebrew pages, right to left; installs for
; the current user, without administrator rights, into %LOCALAPPDATA%\Programs\Kelidor.
; makensis -DVERSION=<1.0> -DAPPDIR=<kelidor-app> -DKITDIR=<kit> -DSAMPLEDIR=<staged sample>
;          -DHELPER=<samplelists.exe> -DICONDIR=<icons> -DOUTFILE=<kelidor-<version>-setup.exe>
;          -DTARGET=<x86-unicode> kelidor.nsi
;
; The books: the reader's collection (the page "אוסף הספרים", or /COLLECTION=<folder> with
; /S), whose data.txt and "K נתונים.txt" are taken; without one, the sample collection,
; laid out as a collection drive's folders and installed with data files whose first line
; names where its books lie on this machine. The two data files are one pair: both come
; from the same collection. An upgrade starts on the collection installed before.
;
; Exit codes: 0 installed; 1 the reader cancelled; 2 a wrong option, a collection or an
; install folder that cannot work, or a file that could not be written (a silent setup
; writes why to its error output); 3 a program of the install runs (a silent setup does
; not wait for it).
;
; A 32-bit program (x86-unicode), like every program of the edition: it runs on every
; Windows from 7 on. The x86-64 build made only for the tests takes amd64-unicode.
Unicode true
Target ${TARGET}
RequestExecutionLevel user
ManifestDPIAware true
ManifestSupportedOS all
SetCompressor /SOLID lzma
; A program file that cannot be written stops the setup: never a file skipped in silence.
AllowSkipFiles off

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "nsDialogs.nsh"
!include "${SAMPLEDIR}\files.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelidor"
; The Start-menu entries carry the program's name, so that typing it in the Start menu
; finds them; earlier setups made them without it.
!define BROWSER_LINK "$SMPROGRAMS\פתיחת ספרים - Kelidor.lnk"
!define INSTALLER_LINK "$SMPROGRAMS\העתקת קבצים - Kelidor.lnk"
!define EARLIER_BROWSER_LINK "$SMPROGRAMS\פתיחת ספרים.lnk"
!define EARLIER_INSTALLER_LINK "$SMPROGRAMS\העתקת קבצים.lnk"
!define BOOK_LIST "K נתונים.txt"
; Where a collection drive keeps its books, below its root.
!define BOOKS_TAIL "kdapp\WebApp\WebApp\App_Data\PDFS"
; The longest path a file may have (MAX_PATH less its closing NUL).
!define LONGEST_PATH 259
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

; Which data files go in: "sample", "folder" (the collection in $Collection) or
; "installed" (the data files already installed stay as they are).
Var Choice
Var Collection
; Where the sample goes: the folder that stands for a collection drive's root.
Var SampleFolder
; What the setup tells the reader at the end (kept or saved data files).
Var Notes
Var CollectionDialog
Var SampleChoice
Var OwnChoice
Var InstalledChoice
Var FolderField
Var BrowseButton

!define MUI_ICON "${ICONDIR}\kelidor.ico"
!define MUI_UNICON "${ICONDIR}\kelidor.ico"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryPageLeave
!insertmacro MUI_PAGE_DIRECTORY
Page custom CollectionPage CollectionPageLeave
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "$(MUI_TEXT_FINISH_INFO_TEXT)$Notes"
!define MUI_FINISHPAGE_TEXT_LARGE
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; Hebrew: the pages read right to left.
!insertmacro MUI_LANGUAGE "Hebrew"
; The installer system's Hebrew "Close" (the uninstaller's last button) ends with a bare
; "&", which the button shows as it stands: the key letter goes first, as on the others.
LangString ^CloseBtn ${LANG_HEBREW} "&סגור"
; A program file that cannot be written: the box's buttons are the system's, in its
; language, so the text names what to do, not the buttons.
LangString ^FileError_NoIgnore ${LANG_HEBREW} "לא ניתן לכתוב את הקובץ$\r$\n$\r$\n$0$\r$\n$\r$\nייתכן שתוכנה של Kelidor פתוחה: יש לסגור אותה ולנסות שוב, או לבטל את ההתקנה."

; ---------------------------------------------------------------------------------------
; Telling the reader.

; Writes the text on the top of the stack, and a line break, to the standard output (-11)
; or error output (-12) given under it: to the file or pipe it goes to, in UTF-8, or to
; the console the setup was started from. A silent setup has no other way to say why it
; failed.
!macro WriteOutputFunction PREFIX
Function ${PREFIX}WriteOutput
  Exch $0 ; the text
  Exch
  Exch $1 ; the handle's number
  Push $2
  Push $3
  Push $4
  ; Without the marks that set paths apart on screen: a script or a console reads the text
  ; as it stands, and a path copied from it must work. (Compared by their codes: string
  ; comparisons take these marks for nothing at all.)
  Push $5
  Push $6
  Push $7
  StrCpy $2 $0
  StrCpy $0 ""
  StrLen $5 $2
  IntOp $5 $5 - 1
  ${For} $6 0 $5
    StrCpy $3 $2 1 $6
    System::Call '*(&w1 r3) p.r7'
    System::Call '*$7(&i2 .r4)'
    System::Free $7
    IntOp $4 $4 & 0xFFFF
    ${If} $4 <> 0x200E
    ${AndIf} $4 <> 0x202A
    ${AndIf} $4 <> 0x202C
      StrCpy $0 "$0$3"
    ${EndIf}
  ${Next}
  Pop $7
  Pop $6
  Pop $5
  StrCpy $0 "$0$\r$\n"
  System::Call 'kernel32::GetStdHandle(i r1) p.r1'
  ${If} $1 P= 0
  ${OrIf} $1 P= -1
    System::Call 'kernel32::AttachConsole(i -1) i.r2'
    System::Call 'kernel32::CreateFileW(w "CONOUT$$", i 0x40000000, i 2, p 0, i 3, i 0, p 0) p.r1'
  ${EndIf}
  ${If} $1 P<> 0
  ${AndIf} $1 P<> -1
    StrLen $2 $0
    System::Call 'kernel32::GetConsoleMode(p r1, *i .r3) i.r3'
    ${If} $3 <> 0
      System::Call 'kernel32::WriteConsoleW(p r1, w r0, i r2, *i .r3, p 0)'
    ${Else}
      System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w r0, i r2, p 0, i 0, p 0, p 0) i.r3'
      System::Alloc $3
      Pop $4
      System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w r0, i r2, p r4, i r3, p 0, p 0)'
      System::Call 'kernel32::WriteFile(p r1, p r4, i r3, *i .r2, p 0)'
      System::Free $4
    ${EndIf}
  ${EndIf}
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro WriteOutputFunction ""
!insertmacro WriteOutputFunction "un."

; A path as a message shows it inside Hebrew text: left to right as a whole (LRE ... PDF),
; with a left-to-right mark after every backslash, without which a Hebrew folder's name
; would trade places with its neighbours. From the top of the stack to the top of it.
Function ShownPath
  Exch $0
  Push $1
  Push $2
  StrCpy $1 ""
  ${Do}
    StrLen $2 $0
    ${If} $2 = 0
      ${Break}
    ${EndIf}
    StrCpy $2 $0 1
    StrCpy $1 "$1$2"
    ${If} $2 == "\"
      StrCpy $1 "$1‎"
    ${EndIf}
    StrCpy $0 $0 "" 1
  ${Loop}
  StrCpy $0 "‪$1‬"
  Pop $2
  Pop $1
  Exch $0
FunctionEnd
!macro Shown PATH RESULT
  Push "${PATH}"
  Call ShownPath
  Pop ${RESULT}
!macroend

; Ends the setup with the exit code: the text in a box, or on the error output of a
; silent setup.
!macro Fail TEXT CODE
  Push "${TEXT}"
  Push ${CODE}
  Call Fail
!macroend
Function Fail
  Pop $1
  Pop $0
  ${If} ${Silent}
    Push -12
    Push $0
    Call WriteOutput
  ${Else}
    MessageBox MB_OK|MB_ICONSTOP|MB_RTLREADING|MB_RIGHT "$0"
  ${EndIf}
  SetErrorLevel $1
  Quit
FunctionEnd

; Something the reader should know about the data files: in the details, on the last
; page, and on the standard output of a silent setup.
!macro Note TEXT
  DetailPrint "${TEXT}"
  StrCpy $Notes "$Notes$\r$\n$\r$\n${TEXT}"
  ${If} ${Silent}
    Push -11
    Push "${TEXT}"
    Call WriteOutput
  ${EndIf}
!macroend

; ---------------------------------------------------------------------------------------
; The command line, the collection and the install folder, checked before anything is
; written.

; /COLLECTION=<folder> in the command line: the folder in $R0 without a closing
; backslash, and "yes" in $R1 when the option is there. Every way a Windows command
; line carries it: /COLLECTION=C:\x, /COLLECTION="C:\my coll", "/COLLECTION=C:\my coll",
; "/COLLECTION=\"C:\x\"" (a program quoting the argument /COLLECTION="C:\x"); unquoted,
; the folder runs to the next option (" /") or to the end.
Function GetCollectionOption
  StrCpy $R0 ""
  StrCpy $R1 ""
  ${GetParameters} $0
  StrLen $1 $0
  StrCpy $2 0
  ${Do}
    ${If} $2 >= $1
      Return
    ${EndIf}
    StrCpy $3 $0 12 $2
    ${If} $3 == "/COLLECTION="
      StrCpy $4 '' ; the character before the option
      ${If} $2 > 0
        IntOp $5 $2 - 1
        StrCpy $4 $0 1 $5
      ${EndIf}
      ${If} $2 == 0
      ${OrIf} $4 == " "
      ${OrIf} $4 == '"'
        ${Break}
      ${EndIf}
    ${EndIf}
    IntOp $2 $2 + 1
  ${Loop}
  StrCpy $R1 "yes"
  IntOp $2 $2 + 12
  StrCpy $3 $0 "" $2 ; what follows the "="
  StrCpy $5 $3 1
  StrCpy $6 $3 2
  ${If} $4 == '"'
  ${OrIf} $5 == '"'
  ${OrIf} $6 == '\"'
    ; Quoted: to the closing quote.
    ${If} $5 == '"'
      StrCpy $3 $3 "" 1
    ${EndIf}
    ; A backslash before a quote inside it escapes the quote (as a program's own quoting
    ; writes a quote within an argument): no folder's name holds a quote, so it goes.
    ; Before a blank or the end it is the folder's closing backslash.
    StrCpy $R0 ""
    ${Do}
      StrCpy $5 $3 2
      StrCpy $6 $3 1 2
      ${If} $5 == '\"'
      ${AndIf} $6 != ""
      ${AndIf} $6 != " "
        StrCpy $3 $3 "" 2
        ${Continue}
      ${EndIf}
      StrCpy $5 $3 1
      ${If} $5 == ""
      ${OrIf} $5 == '"'
        ${Break}
      ${EndIf}
      StrCpy $R0 "$R0$5"
      StrCpy $3 $3 "" 1
    ${Loop}
  ${Else}
    StrCpy $R0 ""
    ${Do}
      StrCpy $5 $3 2
      ${If} $5 == " /"
      ${OrIf} $5 == ""
        ${Break}
      ${EndIf}
      StrCpy $5 $3 1
      StrCpy $R0 "$R0$5"
      StrCpy $3 $3 "" 1
    ${Loop}
  ${EndIf}
  ; No blank or backslash at the end (a backslash would escape a closing quote).
  ${Do}
    StrCpy $5 $R0 "" -1
    ${If} $5 != " "
    ${AndIf} $5 != "\"
      ${Break}
    ${EndIf}
    StrCpy $R0 $R0 -1
  ${Loop}
FunctionEnd

; Why the data file at PATH cannot be taken: appended to $R2 (empty: it can). It must be
; a file, not empty, and Windows-1255 text (no byte order mark of UTF-16, no NUL byte at
; its start).
!macro CheckDataFile PATH
  ${If} $R2 == ""
    !insertmacro Shown "${PATH}" $R6
    ${IfNot} ${FileExists} "${PATH}"
      StrCpy $R2 "missing"
    ${ElseIf} ${FileExists} "${PATH}\*.*"
      StrCpy $R2 "$R6 הוא תיקיה, ולא קובץ הנתונים של האוסף."
    ${Else}
      ClearErrors
      FileOpen $7 "${PATH}" r
      ${If} ${Errors}
        StrCpy $R2 "לא ניתן לקרוא את הקובץ $R6."
      ${Else}
        FileReadByte $7 $8
        ${If} ${Errors}
          StrCpy $R2 "הקובץ $R6 ריק."
        ${Else}
          FileReadByte $7 $9
          ${If} $8 = 0xFF
          ${AndIf} $9 = 0xFE
            StrCpy $8 0
          ${ElseIf} $8 = 0xFE
          ${AndIf} $9 = 0xFF
            StrCpy $8 0
          ${EndIf}
          ${For} $6 1 62
            ${If} $8 = 0
            ${OrIf} $9 = 0
              StrCpy $R2 "הקובץ $R6 כתוב בקידוד UTF-16. קובצי הנתונים של אוסף כתובים בקידוד Windows-1255."
              ${Break}
            ${EndIf}
            ClearErrors
            FileReadByte $7 $9
            ${If} ${Errors}
              ${Break}
            ${EndIf}
          ${Next}
        ${EndIf}
        FileClose $7
      ${EndIf}
    ${EndIf}
  ${EndIf}
!macroend

; Whether the folder on the top of the stack holds a collection's two data files as the
; programs read them: the reason why not in $R2, empty when it does.
Function CheckCollection
  Exch $0
  Push $6
  Push $7
  Push $8
  Push $9
  StrCpy $R2 ""
  ${If} $0 == ""
    StrCpy $R2 "missing"
  ${Else}
    !insertmacro CheckDataFile "$0\data.txt"
    !insertmacro CheckDataFile "$0\${BOOK_LIST}"
  ${EndIf}
  ${If} $R2 == "missing"
    !insertmacro Shown "$0" $R6
    StrCpy $R2 "בתיקיה $R6 אין את הקבצים data.txt ו־${BOOK_LIST_SHOWN} של האוסף."
  ${EndIf}
  Pop $9
  Pop $8
  Pop $7
  Pop $6
  Pop $0
FunctionEnd

; Whether every file fits under the install folder: the reason why not in $R2.
Function CheckInstallFolder
  StrCpy $R2 ""
  StrLen $0 "$INSTDIR"
  IntOp $1 $0 + ${SAMPLE_LONGEST_PATH}
  ${If} $1 > ${LONGEST_PATH}
    IntOp $1 ${LONGEST_PATH} - ${SAMPLE_LONGEST_PATH}
    StrCpy $R2 "שם תיקיית ההתקנה ארוך מדי ($0 תווים): Windows לא יוכל לפתוח את הקבצים שבה. יש לבחור תיקיה ששמה קצר מ־$1 תווים."
  ${EndIf}
FunctionEnd

; The programs of the install folder that run now, by name, in $R1 (empty: none).
!macro CheckInUse FILE NAME
  ${If} ${FileExists} "${FILE}"
    ClearErrors
    ; A running program's file cannot be opened for writing.
    FileOpen $0 "${FILE}" a
    ${If} ${Errors}
      ${If} $R1 != ""
        StrCpy $R1 "$R1, "
      ${EndIf}
      StrCpy $R1 "$R1${NAME}"
    ${Else}
      FileClose $0
    ${EndIf}
  ${EndIf}
!macroend
!macro ProgramsInUseFunctions PREFIX DOING
Function ${PREFIX}ProgramsInUse
  StrCpy $R1 ""
  !insertmacro CheckInUse "$INSTDIR\kelidor.exe" "פתיחת ספרים"
  !insertmacro CheckInUse "$INSTDIR\kit\parvolin.exe" "העתקת קבצים"
  !insertmacro CheckInUse "$INSTDIR\kit\K הפעלה.exe" "‪K הפעלה.exe‬"
  !insertmacro CheckInUse "$INSTDIR\kit\tessum.exe" "tessum.exe"
FunctionEnd

; An upgrade or an uninstall waits until the reader has closed the programs, or ends: a
; program that runs cannot be replaced or removed, and a half-renewed install would mix
; two versions. A silent one does not wait: it ends with exit code 3, before writing
; or removing anything.
Function ${PREFIX}WaitForProgramsToClose
  ${Do}
    Call ${PREFIX}ProgramsInUse
    ${If} $R1 == ""
      Return
    ${EndIf}
    StrCpy $R3 "אי אפשר ${DOING} את Kelidor כל עוד התוכנות שלה פתוחות: $R1.$\r$\nיש לסגור אותן ולנסות שוב, או לבטל."
    ${If} ${Silent}
      Push -12
      Push $R3
      Call ${PREFIX}WriteOutput
      SetErrorLevel 3
      Quit
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION|MB_RTLREADING|MB_RIGHT "$R3" IDRETRY retry
    SetErrorLevel 1
    Quit
    retry:
  ${Loop}
FunctionEnd
!macroend
!insertmacro ProgramsInUseFunctions "" "לעדכן"
!insertmacro ProgramsInUseFunctions "un." "להסיר"

; The collection the data files installed now came from: $Choice and $Collection. A
; collection whose folder does not hold its files now (a drive taken away) leaves the
; installed files as they are. An earlier setup recorded only where it put the sample:
; data files that name the sample are the sample's, others a collection whose folder is
; not known, which stay as they are.
Function ChoiceInstalledNow
  StrCpy $Choice "sample"
  StrCpy $Collection ""
  ClearErrors
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "Collection"
  ${IfNot} ${Errors}
    ${If} $0 != "sample"
      StrCpy $Collection $0
      Push $0
      Call CheckCollection
      StrCpy $Choice "folder"
      ${If} $R2 != ""
        StrCpy $Choice "installed"
      ${EndIf}
    ${EndIf}
  ${ElseIf} ${FileExists} "$INSTDIR\data.txt"
    StrCpy $Choice "installed"
    ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "SampleFolder"
    ClearErrors
    FileOpen $2 "$INSTDIR\data.txt" r
    ${IfNot} ${Errors}
      FileRead $2 $3
      FileClose $2
      StrLen $4 $1
      StrCpy $3 $3 $4
      ${If} $1 != ""
      ${AndIf} $3 == $1
        StrCpy $Choice "sample"
      ${EndIf}
    ${EndIf}
  ${EndIf}
FunctionEnd

Function .onInit
  InitPluginsDir
  StrCpy $Notes ""
  Call GetCollectionOption
  ${If} $R1 == "yes"
    StrCpy $Collection $R0
    Push $Collection
    Call CheckCollection
    ${If} $R2 != ""
      !insertmacro Fail "$R2" 2
    ${EndIf}
    StrCpy $Choice "folder"
  ${Else}
    Call ChoiceInstalledNow
  ${EndIf}
  ; A silent setup has no page to choose another folder on.
  ${If} ${Silent}
    Call CheckInstallFolder
    ${If} $R2 != ""
      !insertmacro Fail "$R2" 2
    ${EndIf}
  ${EndIf}
  Call WaitForProgramsToClose
FunctionEnd

Function DirectoryPageLeave
  Call CheckInstallFolder
  ${If} $R2 != ""
    MessageBox MB_OK|MB_ICONEXCLAMATION|MB_RTLREADING|MB_RIGHT "$R2"
    Abort ; stays on the page
  ${EndIf}
FunctionEnd

; ---------------------------------------------------------------------------------------
; The page "אוסף הספרים": the sample, a collection from its folder, or (over an install)
; the data files installed now. It starts on the collection installed now.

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
  StrCpy $InstalledChoice ""
  ${If} ${FileExists} "$INSTDIR\data.txt"
    ${NSD_CreateRadioButton} 0 60u 100% 12u "האוסף שמותקן עכשיו, בלי לשנות את קובצי הנתונים שלו"
    Pop $InstalledChoice
    ${NSD_OnClick} $InstalledChoice CollectionChoiceChanged
  ${ElseIf} $Choice == "installed"
    StrCpy $Choice "sample"
  ${EndIf}
  ${NSD_OnClick} $SampleChoice CollectionChoiceChanged
  ${NSD_OnClick} $OwnChoice CollectionChoiceChanged
  ${NSD_OnClick} $BrowseButton BrowseCollection
  ${If} $Choice == "folder"
    ${NSD_Check} $OwnChoice
    ${NSD_SetFocus} $OwnChoice
  ${ElseIf} $Choice == "installed"
    ${NSD_Check} $InstalledChoice
    ${NSD_SetFocus} $InstalledChoice
  ${Else}
    ${NSD_Check} $SampleChoice
    ${NSD_SetFocus} $SampleChoice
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
  ${If} $InstalledChoice != ""
    ${NSD_GetState} $InstalledChoice $1
    ${If} $1 == ${BST_CHECKED}
      StrCpy $Choice "installed"
      Return
    ${EndIf}
  ${EndIf}
  ${NSD_GetState} $OwnChoice $1
  ${If} $1 != ${BST_CHECKED}
    StrCpy $Choice "sample"
    Return
  ${EndIf}
  ${NSD_GetText} $FolderField $1
  StrCpy $2 $1 "" -1
  ${If} $2 == "\"
    StrCpy $1 $1 -1
  ${EndIf}
  Push $1
  Call CheckCollection
  ${If} $R2 != ""
    MessageBox MB_OK|MB_ICONEXCLAMATION|MB_RTLREADING|MB_RIGHT "$R2"
    Abort ; stays on the page
  ${EndIf}
  StrCpy $Collection $1
  StrCpy $Choice "folder"
FunctionEnd

; ---------------------------------------------------------------------------------------
; The data files.

; Whether the data file differs from the one the last setup put there (its write time as
; recorded then): "yes" or "no" in RESULT; "no" when there is none.
!macro ChangedByReader FOLDER NAME VALUE RESULT
  StrCpy ${RESULT} "no"
  ${If} ${FileExists} "${FOLDER}\${NAME}"
    ReadRegStr $2 HKCU "${UNINSTALL_KEY}" "${VALUE}"
    GetFileTime "${FOLDER}\${NAME}" $3 $4
    ${If} $2 != "$3:$4"
      StrCpy ${RESULT} "yes"
    ${EndIf}
  ${EndIf}
!macroend

; One data file of the pair is to be replaced unless the reader changed it and the same
; collection goes in again (SAME "yes"): then it stays, and the reader is told.
!macro DataFileStays NAME SHOWN CHANGED SAME RESULT
  StrCpy ${RESULT} "no"
  ${If} ${CHANGED} == "yes"
  ${AndIf} ${SAME} == "yes"
    StrCpy ${RESULT} "yes"
    !insertmacro Note "הקובץ ${SHOWN} שונה אחרי ההתקנה הקודמת, ונשאר כפי שהוא."
  ${EndIf}
!macroend

; The new file beside the one it replaces, as <name>.new; on a failure nothing of the
; pair has been replaced yet: the new files go and the setup ends.
!macro StageDataFile FOLDER NAME SOURCE STAYS
  ${If} ${STAYS} != "yes"
    CreateDirectory "${FOLDER}"
    Delete "${FOLDER}\${NAME}.new"
    ClearErrors
    CopyFiles /SILENT "${SOURCE}" "${FOLDER}\${NAME}.new"
    ${If} ${Errors}
      Delete "$INSTDIR\data.txt.new"
      Delete "$INSTDIR\kit\${BOOK_LIST}.new"
      !insertmacro Shown "${SOURCE}" $R6
      !insertmacro Shown "${FOLDER}\${NAME}" $R7
      !insertmacro Fail "לא ניתן להעתיק את $R6 אל $R7." 2
    ${EndIf}
  ${EndIf}
!macroend

; The new file in place; one the reader changed is saved beside as <name>.old first, and
; the reader is told where.
!macro ReplaceDataFile FOLDER NAME SHOWN VALUE CHANGED STAYS
  ${If} ${STAYS} != "yes"
    ${If} ${CHANGED} == "yes"
      Delete "${FOLDER}\${NAME}.old"
      Rename "${FOLDER}\${NAME}" "${FOLDER}\${NAME}.old"
      !insertmacro Shown "${FOLDER}\${NAME}.old" $R6
      !insertmacro Note "הקובץ ${SHOWN} שונה אחרי ההתקנה הקודמת. במקומו בא הקובץ של האוסף שהותקן, והקובץ ששונה שמור עכשיו בשם:$\r$\n$R6"
    ${EndIf}
    Delete "${FOLDER}\${NAME}"
    Rename "${FOLDER}\${NAME}.new" "${FOLDER}\${NAME}"
    GetFileTime "${FOLDER}\${NAME}" $3 $4
    WriteRegStr HKCU "${UNINSTALL_KEY}" "${VALUE}" "$3:$4"
  ${EndIf}
!macroend

; The two data files from one collection: $5 its data.txt, $6 its book list, $7 what
; they are (the collection and the versions of its files), $8 the collection as recorded
; ("sample" or its folder). Data files the reader changed stay only when the same
; collection, unchanged, goes in again: the catalogue and the book list never come from
; two collections.
Function PutDataFiles
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "DataSource"
  StrCpy $9 "no"
  ${If} $0 == $7
    StrCpy $9 "yes"
  ${EndIf}
  !insertmacro ChangedByReader "$INSTDIR" "data.txt" "DataFileTime" $R4
  !insertmacro ChangedByReader "$INSTDIR\kit" "${BOOK_LIST}" "BookListTime" $R5
  !insertmacro DataFileStays "data.txt" "data.txt" $R4 $9 $R8
  !insertmacro DataFileStays "${BOOK_LIST}" "${BOOK_LIST_SHOWN}" $R5 $9 $R9
  ; Both copied before either is replaced: a copy that fails leaves the pair as it was.
  !insertmacro StageDataFile "$INSTDIR" "data.txt" "$5" $R8
  !insertmacro StageDataFile "$INSTDIR\kit" "${BOOK_LIST}" "$6" $R9
  !insertmacro ReplaceDataFile "$INSTDIR" "data.txt" "data.txt" "DataFileTime" $R4 $R8
  !insertmacro ReplaceDataFile "$INSTDIR\kit" "${BOOK_LIST}" "${BOOK_LIST_SHOWN}" "BookListTime" $R5 $R9
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DataSource" "$7"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Collection" "$8"
FunctionEnd

; The sample's data files written for the books folder below $SampleFolder into
; $PLUGINSDIR\lists; $0 is the writer's exit code (2: the folder's name has a character
; that Windows-1255, the data files' code page, cannot hold).
Function WriteSampleLists
  CreateDirectory "$PLUGINSDIR\lists"
  ExecWait '"$PLUGINSDIR\samplelists.exe" "$SampleFolder\${BOOKS_TAIL}" "$PLUGINSDIR\data.txt" "$PLUGINSDIR\lists\data.txt" "$PLUGINSDIR\${BOOK_LIST}" "$PLUGINSDIR\lists\${BOOK_LIST}"' $0
FunctionEnd

; The sample an earlier setup put into FOLDER, in either of its layouts; whatever the
; reader put there stays, and with it its folders.
!macro RemoveSample FOLDER
  !insertmacro RemoveSampleBooks "${FOLDER}"
  !insertmacro RemoveFlatSampleBooks "${FOLDER}"
  RMDir "${FOLDER}"
!macroend

; The sample collection: its books where their folder's name can be written in the data
; files: in the install folder, else in the public documents, else on the system drive.
; $SampleFolder stands for a collection drive's root: the books lie below it, in
; kdapp\WebApp\WebApp\App_Data\PDFS, where the integration tool's stubs look for them.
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
    !insertmacro Fail "לא ניתן לכתוב את קובצי הנתונים של אוסף הדוגמה." 2
  ${EndIf}
  ; A sample that an earlier setup put elsewhere goes; one put here in the earlier
  ; layout, straight into the folder, too.
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "SampleFolder"
  ${If} $1 != ""
  ${AndIf} $1 != $SampleFolder
    !insertmacro RemoveSample $1
  ${EndIf}
  !insertmacro RemoveFlatSampleBooks "$SampleFolder"
  SetOutPath "$SampleFolder"
  File /r "${SAMPLEDIR}\books\*.*"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "SampleFolder" "$SampleFolder"
  !insertmacro Shown "$SampleFolder" $R6
  DetailPrint "אוסף הדוגמה הותקן בתיקיה $R6"
FunctionEnd

; The sample an earlier setup installed, once the programs use the reader's collection.
Function RemoveInstalledSample
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "SampleFolder"
  ${If} $1 != ""
    !insertmacro RemoveSample $1
    ${GetParent} $1 $2
    ${If} $2 != $INSTDIR
      RMDir $2
    ${EndIf}
    DeleteRegValue HKCU "${UNINSTALL_KEY}" "SampleFolder"
  ${EndIf}
FunctionEnd

Section "Kelidor"
  SetShellVarContext current
  ; Checked again: the reader may have started a program, or chosen another folder.
  Call WaitForProgramsToClose
  Call CheckInstallFolder
  ${If} $R2 != ""
    !insertmacro Fail "$R2" 2
  ${EndIf}

  ; The uninstaller first: whatever fails after it, the install can be removed.
  CreateDirectory "$INSTDIR"
  SetOutPath "$INSTDIR"
  ClearErrors
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ${If} ${Errors}
    !insertmacro Shown "$INSTDIR" $R6
    !insertmacro Fail "לא ניתן לכתוב בתיקיה $R6." 2
  ${EndIf}
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Kelidor"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Kelidor"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kit\parvolin.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1

  ; The browser, when the build made it.
  !if /FileExists "${APPDIR}\kelidor.exe"
    File "${APPDIR}\kelidor.exe"
  !endif
  SetOutPath "$INSTDIR\kit"
  File "${KITDIR}\parvolin.exe"
  File "${KITDIR}\K הפעלה.exe"
  File "${KITDIR}\tessum.exe"

  ${If} $Choice == "installed"
  ${AndIfNot} ${FileExists} "$INSTDIR\data.txt"
    StrCpy $Choice "sample"
  ${EndIf}
  ${If} $Choice == "installed"
    !insertmacro Note "קובצי הנתונים שמותקנים כבר נשארו כפי שהם."
  ${ElseIf} $Choice == "sample"
    Call PutSample
    StrCpy $5 "$PLUGINSDIR\lists\data.txt"
    StrCpy $6 "$PLUGINSDIR\lists\${BOOK_LIST}"
    StrCpy $7 "sample ${SAMPLE_HASH} $SampleFolder"
    StrCpy $8 "sample"
    Call PutDataFiles
  ${Else}
    !insertmacro Shown "$Collection" $R6
    DetailPrint "האוסף מהתיקיה $R6"
    StrCpy $5 "$Collection\data.txt"
    StrCpy $6 "$Collection\${BOOK_LIST}"
    GetFileTime $5 $0 $1
    GetFileTime $6 $2 $3
    StrCpy $7 "$Collection $0:$1 $2:$3"
    StrCpy $8 "$Collection"
    Call PutDataFiles
    Call RemoveInstalledSample
  ${EndIf}

  Delete "${EARLIER_BROWSER_LINK}"
  Delete "${EARLIER_INSTALLER_LINK}"
  ${If} ${FileExists} "$INSTDIR\kelidor.exe"
    SetOutPath "$INSTDIR"
    CreateShortCut "${BROWSER_LINK}" "$INSTDIR\kelidor.exe" "" "$INSTDIR\kelidor.exe" 0
  ${EndIf}
  ; The copy tool runs from the kit: it takes the files it installs from its own folder.
  SetOutPath "$INSTDIR\kit"
  CreateShortCut "${INSTALLER_LINK}" "$INSTDIR\kit\parvolin.exe" "" "$INSTDIR\kit\parvolin.exe" 0
SectionEnd

; Removed when it is still the file the setup put there.
!macro RemoveDataFile FOLDER NAME VALUE
  ReadRegStr $2 HKCU "${UNINSTALL_KEY}" "${VALUE}"
  GetFileTime "${FOLDER}\${NAME}" $3 $4
  ${If} $2 == "$3:$4"
    Delete "${FOLDER}\${NAME}"
  ${EndIf}
!macroend

Function un.onInit
  Call un.WaitForProgramsToClose
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  ; Checked again: the reader may have started a program meanwhile.
  Call un.WaitForProgramsToClose
  Delete "${BROWSER_LINK}"
  Delete "${INSTALLER_LINK}"
  Delete "${EARLIER_BROWSER_LINK}"
  Delete "${EARLIER_INSTALLER_LINK}"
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
    !insertmacro RemoveSample $1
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
