#pragma once
// Files and folders, by native (UTF-8) path: "/..." on Linux, "C:\..." on Windows.
// Every failure is a FileError whose text names the file and the system's reason, ready
// to be shown to the user.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The first words of the common file errors, throwFileError's what.
inline constexpr std::string_view kCannotOpenFile = "לא ניתן לפתוח את הקובץ";
inline constexpr std::string_view kCannotReadFile = "לא ניתן לקרוא את הקובץ";
inline constexpr std::string_view kCannotWriteFile = "לא ניתן לכתוב את הקובץ";
inline constexpr std::string_view kCannotCreateFile = "לא ניתן ליצור את הקובץ";
inline constexpr std::string_view kCannotCreateFolder = "לא ניתן ליצור את התיקיה";

// A path set apart so that it reads left to right inside a right-to-left message.
std::string pathForMessage(std::string_view nativePath);

// "<what, in Hebrew>: <path>\n<the system's reason>"; errorNumber is an errno value on
// Linux and a Windows error code (GetLastError) on Windows.
[[noreturn]] void throwFileError(std::string_view what, std::string_view nativePath, int errorNumber);

// The name under which the file system keeps the file or folder that nativePath
// reaches now (UTF-8); nothing when nothing is there. Windows also reaches a file by its
// 8.3 short name: "C:\kit\K___~IYW.exe" may give "K הפעלה.exe".
std::optional<std::string> storedFileName(const std::string &nativePath);

// A FileError ("<what>: <path>" and the other file's name) when nativePath reaches a
// file kept under another name: a write there would replace that other file. Every
// write below checks it before it touches the target.
void refuseAnotherFilesName(const std::string &nativePath, std::string_view what);

// A FileError with the reason "name too long" when the file's name or the whole path is
// longer than the system takes (on Windows 255 units for a name, 32767 for a path; on
// Linux the folder's NAME_MAX and PATH_MAX), before anything is read or written.
void refuseTooLongName(const std::string &nativePath, std::string_view what);

// Removes the file's name. Gives the system's error, 0 when it went or nothing was there.
int removeFile(const std::string &nativePath);

bool folderExists(const std::string &nativePath);
bool fileExists(const std::string &nativePath); // a regular file, links followed

// The whole file as bytes. Only a regular file is read: a device or a FIFO in its place
// is a FileError at once (it could block or never end).
std::string readWholeFile(const std::string &nativePath);
// The same for a file that may hold at most maxBytes; a larger one is a FileError
// before its bytes are read.
std::string readWholeFileUpTo(const std::string &nativePath, size_t maxBytes);

// Replaces the file at nativePath with bytes, never leaving it half-written: the
// bytes go to a temporary file in the same folder, are flushed to disk, and the
// temporary file is renamed over the old one. On failure the old file is untouched
// and no temporary file stays behind. A new file gets the old file's permissions.
void writeFileAtomically(const std::string &nativePath, std::string_view bytes);

// Copies a regular file's bytes to target (created or replaced), streamed through the
// kernel (copy_file_range where the file systems allow it). The source is opened
// before the target is touched. With atomically, the copy is written to a temporary
// name beside the target and renamed, so a failed copy never leaves a partial target.
enum class CopyMode { Direct, Atomically };
void copyFile(const std::string &sourceNative, const std::string &targetNative, CopyMode mode = CopyMode::Direct);

// Creates the folder and every missing folder above it.
void forceDirectories(const std::string &nativePath);

// Native path of the running executable (/proc/self/exe; GetModuleFileNameW, whole
// however long).
std::string ownExecutablePath();

// Native path of the folder the process runs in.
std::string currentFolder();

} // namespace platform
