// The copy run without its window, for the end-to-end tests: the same run and the same
// file operations that parvolin.exe uses, on the folders given, printing what the window
// would show.
//
//   copyrun <tool's own path> <chosen folder> <prefix: 1|0> <sub-folder: 1|0> <drive text>
//   copyrun shortname <path>     prints the 8.3 short name Windows gives the file
//
// Paths as Windows gives them (UTF-16 on the command line). Prints "message <text>" for
// every message and "error <text>" for a failure that ends the run (exit code 1), then
// "written <stubs> of <books>".
#include "integrator/core/copyrun.h"
#include "integrator/core/nativefiles.h"

#include "platform/codec.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

namespace {

std::string win1255(const wchar_t *text)
{
    return platform::utf16ToWin1255(std::u16string(text, text + wcslen(text)));
}

void print(const std::string &line)
{
    const std::string text = line + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

class PrintingObserver final : public integrator::CopyRunObserver {
public:
    void showMessage(const std::string &text) override { print("message " + text); }
    void stubsStarting(std::size_t count) override { books = count; }
    void stubWritten(std::string_view, std::size_t count, std::size_t) override { written = count; }
    std::size_t books = 0, written = 0;
};

} // namespace

int main()
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments && count == 3 && std::wstring_view(arguments[1]) == L"shortname") {
        std::wstring shortPath(32768, L'\0');
        shortPath.resize(GetShortPathNameW(arguments[2], shortPath.data(), static_cast<DWORD>(shortPath.size())));
        if (shortPath.empty())
            return 1;
        print(platform::utf16ToUtf8(std::u16string(
            shortPath.begin() + static_cast<std::ptrdiff_t>(shortPath.rfind(L'\\') + 1), shortPath.end())));
        return 0;
    }
    if (!arguments || count != 6)
        return 2;
    integrator::CopyRunSettings settings;
    settings.ownExecutable = win1255(arguments[1]);
    settings.chosenFolder = win1255(arguments[2]);
    settings.addStubPrefix = arguments[3][0] == L'1';
    settings.intoSubFolder = arguments[4][0] == L'1';
    settings.collectionDrive = win1255(arguments[5]);

    integrator::NativeCopyRunFiles files{platform::DriveTable::fromEnvironment()};
    PrintingObserver observer;
    integrator::CopyRun run(files, observer);
    int code = 0;
    try {
        run.run(settings);
    } catch (const std::exception &error) {
        print(std::string("error ") + error.what());
        code = 1;
    }
    print("written " + std::to_string(observer.written) + " of " + std::to_string(observer.books));
    return code;
}
