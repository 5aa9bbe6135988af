#pragma once
// Native paths as this system writes them: parts separated by "/" on Linux, by "\" on
// Windows (which takes "/" as well).
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The separator this system writes between the parts of a path.
char nativeSeparator();
// Every character that ends a part of a native path: "/" on Linux, "\" and "/" on Windows.
std::string_view nativeSeparators();

// The last part of a native path, after its last separator; the whole path when it has none.
std::string_view nativeFileName(std::string_view nativePath);

// The path of the file `name` in the folder of nativePath, the folder "." when the path
// has none: "/opt/kelidor/kelidor" + "data.txt" -> "/opt/kelidor/data.txt". A program
// finds its data files this way, beside its own file.
std::string nativePathBeside(std::string_view nativePath, std::string_view name);

// A program's title, its file's name without the extension, as its boxes are captioned:
// "C:\k\parvolin.exe" -> "parvolin", ".../kit/K הפעלה.exe" -> "K הפעלה",
// "/usr/bin/parvolin" -> "parvolin"; a name whose only dot is its first is kept whole.
std::string programTitle(std::string_view nativePath);

// Where a native path leads now, links (on Windows junctions too) resolved, so that two
// paths to the same place give the same text: "/..." on Linux; "C:\..." on Windows,
// without the "\\?\" prefix and with its ASCII letters in upper case (Windows tells no
// ASCII letter from its other case). Nothing when nothing is there.
std::optional<std::string> realPath(const std::string &nativePath);

// Whether realPath is realFolder or lies below it (both as realPath gives them); every
// path lies below a root, "/" or "C:\".
bool isInsideFolder(std::string_view realPath, std::string_view realFolder);

} // namespace platform
