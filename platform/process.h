#pragma once
// Starting other programs: no shell in between, no waiting, no zombie left behind.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The first executable file named `name` in the folders of PATH (a name holding "/"
// is taken as it is).
std::optional<std::string> findOnPath(const std::string &name);

// Starts program (a native path) with the arguments, detached: the program is not
// waited for and is never left as a zombie of this process. Returns whether the
// program could be started.
bool startDetached(const std::string &programNative, const std::vector<std::string> &arguments);

// What became of the shell's "open".
enum class ShellOpen {
    Started,     // the program for the file is on its way
    ToldByShell, // Windows: it failed, and the shell itself has told the reader (its box,
                 // its "Open with" choice): nothing for us to add
    FileMissing, // Linux: no file at the path (looked at first; or xdg-open's exit code 2)
    NoProgram,   // Linux: no xdg-open, or it found nothing to open the file with (3, 4)
};

// The shell's "open" with the native path or web address as its one argument:
// ShellExecuteExW on Windows, which shows its own answer when it cannot open the file;
// xdg-open found along PATH on Linux, which says nothing, so its exit code is read. A
// failing xdg-open ends at once; one still running after a moment is running the viewer
// (some desktops do not return before the viewer ends), and it is left to it.
ShellOpen openWithShell(const std::string &nativePathOrAddress);

// The message for a book that could not be opened, when it is ours to tell (FileMissing,
// NoProgram), with shownPath set apart on its own line; empty otherwise. The browser and
// the opener show the same words.
std::string bookOpenFailureText(ShellOpen result, std::string_view shownPath);

} // namespace platform
