#pragma once
// Windows-form path text and its native counterpart.
//
// The programs keep paths the way the data holds them: Windows-1255 bytes, "\" as
// separator, an optional drive prefix "X:". Only when a path touches the file system
// or another program does it become native:
//
//   F:\PDFS\12\345.pdf  ->  <drive table entry f:>/PDFS/12/345.pdf
//   G:\PDFS\            ->  nothing, when the drive table has no g:
//   \home\u\x\all.pdf   ->  /home/u/x/all.pdf
//
// The drive table is the folder $WINEPREFIX/dosdevices (WINEPREFIX defaults to
// $HOME/.wine): an entry "f:" there, a link or a folder, is drive F.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The path part up to and including the last "\" or ":"; empty when neither occurs.
std::string_view extractFilePath(std::string_view path);
// The text after the last "\" or ":"; the whole path when neither occurs.
std::string_view extractFileName(std::string_view path);
// True when the path starts with a drive prefix: a letter (either case) and a colon.
bool hasDrivePrefix(std::string_view path);

// Windows tells no ASCII letter from its other case in a name; other bytes stay as they are.
char asciiLower(char c);
char asciiUpper(char c);
std::string asciiLowerCase(std::string_view text);
std::string asciiUpperCase(std::string_view text);
bool equalsIgnoringAsciiCase(std::string_view left, std::string_view right);

// Whether Windows refuses a byte (Windows-1255) in a file name: < > : " / \ | ? * and
// the control bytes 0x00-0x1F.
bool isForbiddenInWindowsName(char c);

// Whether Windows takes a file name (Windows-1255) for a device, whatever follows its
// first dot: CON, PRN, AUX, NUL, COM0-COM9, LPT0-LPT9, COM and LPT with a superscript
// 1, 2 or 3, CONIN$ and CONOUT$, in any letter case, blanks before the dot ignored.
//   "NUL", "nul.txt", "Com1 .pdf", "AUX.x.y" -> true
//   "NULL", "K NUL.exe", "COM10", "CON_"     -> false
bool isWindowsDeviceName(std::string_view fileName);

// Whether a file name (Windows-1255) has the shape of an 8.3 short name that Windows
// or Wine makes for a longer one: a stem of at most 8 characters, without a blank,
// holding "~" followed only by digits or ASCII letters, and an extension of at most 3.
// Such a name may already reach another file of the folder.
//   "K___~IYW.exe", "BOOK~1", "AB12~1.PDF"      -> true
//   "K BOOK~1.exe", "ABCDEFGH~1.exe", "a~b.exe4", "a~.exe", "~-1.exe" -> false
bool hasShortNameShape(std::string_view fileName);

class DriveTable {
public:
    explicit DriveTable(std::filesystem::path dosdevices);
    // $WINEPREFIX/dosdevices, read from the environment at the moment of the call.
    static DriveTable fromEnvironment();

    // Native folder of a drive letter (either case); nothing when there is no entry
    // or the entry leads nowhere.
    std::optional<std::filesystem::path> driveRoot(char letter) const;
    const std::filesystem::path &folder() const { return m_dosdevices; }

private:
    std::filesystem::path m_dosdevices;
};

// True where drive letters are the entries of a drive table's folder (Linux: a Wine
// prefix's dosdevices); false where they are the system's own drives (Windows) and the
// folder is never read.
bool drivesComeFromFolder();

// Windows form -> native (UTF-8). Nothing when the path names a drive that does not exist.
std::optional<std::string> toNativePath(std::string_view windowsPath, const DriveTable &drives);
std::optional<std::string> toNativePath(std::string_view windowsPath);

// The text of a Windows-form path in native form, its drive prefix (if any) left as it is:
// UTF-8, with this system's separator for each "\".
std::string toNativeForm(std::string_view windowsPath);

// Native (UTF-8) -> Windows form: Windows-1255 bytes with "\" separators.
std::string toWindowsPath(std::string_view nativePath);

// A folder exists at a Windows-form path (a trailing "\" is fine; a file does not count).
bool windowsFolderExists(std::string_view windowsPath, const DriveTable &drives);
bool windowsFolderExists(std::string_view windowsPath);

} // namespace platform
