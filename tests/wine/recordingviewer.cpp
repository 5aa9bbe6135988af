// The PDF viewer in the tests, registered for .pdf in the test prefix: it records when
// it started and the one file it was asked to open, in "opened.txt" beside itself, and
// ends. A line: "<start time in 100 ns> <file, UTF-8>".
#include "platform/windows/handle.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

int main()
{
    FILETIME time;
    GetSystemTimePreciseAsFileTime(&time);
    const long long started = (static_cast<long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;

    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::wstring file = arguments && count >= 2 ? arguments[1] : L"";
    std::string line = std::to_string(started) + " ";
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, file.data(), static_cast<int>(file.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, file.data(), static_cast<int>(file.size()), bytes.data(), size, nullptr, nullptr);
    line += bytes + "\n";

    wchar_t own[32768];
    const DWORD length = GetModuleFileNameW(nullptr, own, 32768);
    std::wstring record(own, length);
    record = record.substr(0, record.find_last_of(L'\\') + 1) + L"opened.txt";
    // Written whole in one call, so a reader sees the line complete or not at all.
    const std::string temporary = line;
    const std::wstring part = record + L".part";
    {
        const platform::KernelHandle out(
            CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        WriteFile(out.get(), temporary.data(), static_cast<DWORD>(temporary.size()), &written, nullptr);
    }
    MoveFileExW(part.c_str(), record.c_str(), MOVEFILE_REPLACE_EXISTING);
    return 0;
}
