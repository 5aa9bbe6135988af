/* The declarations of every system DLL the edition may import (windows/CMakeLists.txt
 * names them), read twice by newerfunctions.cmake: once as for Windows 7 SP1 and once as
 * for the newest Windows 10/11. What only the second declares, Windows 7 lacks. */
#include <windows.h>
#include <bcrypt.h>
#include <commctrl.h>
#include <commdlg.h>
#include <objbase.h>
#include <ole2.h>
#include <oleauto.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <uxtheme.h>
#include <wincodec.h>
#include <winternl.h>
