// The host library in the tests: a tiny Windows program that starts programs the way the
// host does, and finds, reads and closes message boxes.
//
//   host create <program>                 CreateProcessW("<program>"), no wait
//   host shell <program>                  ShellExecuteW "open" on the program
//   host box <caption> <program> [tail]   starts "<program>" tail, waits for the box with
//                                         that caption, prints its text, presses OK, waits
//                                         for the program and prints "exit <code>"
//   host answer <caption> <button id> <program> [tail]
//                                         the same, pressing the button of that id
//   host run <program> <tail>             starts "<program>" tail, the tail as the command
//                                         line holds it (Wine would quote an argument that
//                                         holds quotes or blanks), with this program's
//                                         output; its exit code is this one's
//   host each <record> <list>             for each line "create|shell TAB program" of the
//                                         list (UTF-8): the program started that way, then
//                                         the viewer's record awaited; prints "way TAB
//                                         program TAB the file the viewer opened" (empty
//                                         when no viewer came within 30 s): one Wine
//                                         start for a whole run of stubs
//   host bench <rounds> <record> <stub> <viewer> <pdf> [stub tail]
//                                         from CreateProcessW to the viewer's start: the
//                                         stub's road against the viewer started directly
#include "platform/windows/handle.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring &text)
{
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

void print(const std::string &text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

using platform::KernelHandle;

// The started program's handle. Wine starts a Linux program too but hands back no
// handle for it (a null one, and success): that counts as started.
KernelHandle start(const std::wstring &program, const std::wstring &tail, bool *started = nullptr,
                   bool withOutput = false)
{
    std::wstring line = L"\"" + program + L"\"";
    if (!tail.empty())
        line += L" " + tail;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (withOutput) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    }
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, withOutput, 0, nullptr, nullptr, &startup,
                        &process)) {
        print("CreateProcessW failed: " + std::to_string(GetLastError()) + "\n");
        return KernelHandle();
    }
    if (started)
        *started = true;
    const KernelHandle thread(process.hThread);
    return KernelHandle(process.hProcess);
}

int run(const std::wstring &program, const std::wstring &tail)
{
    bool started = false;
    const KernelHandle process = start(program, tail, &started, true);
    if (!process)
        return 250;
    WaitForSingleObject(process.get(), INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    return static_cast<int>(code);
}

int box(const std::wstring &caption, const std::wstring &program, const std::wstring &tail, WPARAM button = IDOK)
{
    const KernelHandle owner = start(program, tail);
    if (!owner)
        return 2;
    const HANDLE process = owner.get();
    HWND window = nullptr;
    for (int i = 0; i < 600 && !window; ++i) {
        window = FindWindowW(L"#32770", caption.c_str());
        if (!window)
            Sleep(50);
    }
    if (!window) {
        print("no box captioned " + utf8(caption) + "\n");
        TerminateProcess(process, 99);
        return 3;
    }
    wchar_t text[4096] = {};
    GetDlgItemTextW(window, 0xFFFF, text, 4096); // a message box's text
    print("text " + utf8(text) + "\n");
    PostMessageW(window, WM_COMMAND, button, 0);
    if (WaitForSingleObject(process, 20000) != WAIT_OBJECT_0) {
        print("the program did not end\n");
        TerminateProcess(process, 99);
        return 4;
    }
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    print("exit " + std::to_string(code) + "\n");
    return 0;
}

std::wstring wide(const std::string &text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

// The whole of a small file, or nothing when it cannot be opened.
std::string readSmallFile(const std::wstring &path)
{
    const KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        0, nullptr));
    if (!file)
        return {};
    std::string bytes;
    char chunk[4096];
    DWORD n = 0;
    while (ReadFile(file.get(), chunk, sizeof chunk, &n, nullptr) && n > 0)
        bytes.append(chunk, n);
    return bytes;
}

// The program started as the host starts it: "create" (CreateProcessW) or "shell"
// (ShellExecuteW "open"), no wait; a failure printed.
bool startAs(const std::wstring &way, const std::wstring &program)
{
    if (way == L"shell") {
        const auto result = reinterpret_cast<INT_PTR>(
            ShellExecuteW(nullptr, L"open", program.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
        if (result <= 32)
            print("ShellExecuteW failed: " + std::to_string(result) + "\n");
        return result > 32;
    }
    bool started = false;
    start(program, L"", &started);
    return started;
}

int each(const std::wstring &record, const std::wstring &list)
{
    const std::string lines = readSmallFile(list);
    size_t from = 0;
    while (from < lines.size()) {
        size_t end = lines.find('\n', from);
        if (end == std::string::npos)
            end = lines.size();
        const std::string line = lines.substr(from, end - from);
        from = end + 1;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        const std::string way = line.substr(0, tab);
        const std::string program = line.substr(tab + 1);
        DeleteFileW(record.c_str());
        std::string seen;
        if (startAs(wide(way), wide(program))) {
            // The viewer writes its line whole: "<time> <file>\n".
            for (int i = 0; i < 3000 && seen.empty(); ++i) {
                const std::string written = readSmallFile(record);
                const size_t space = written.find(' ');
                if (space != std::string::npos && !written.empty() && written.back() == '\n')
                    seen = written.substr(space + 1, written.size() - space - 2);
                else
                    Sleep(10);
            }
        }
        print(way + "\t" + program + "\t" + seen + "\n");
    }
    return 0;
}

long long now100ns()
{
    FILETIME time;
    GetSystemTimePreciseAsFileTime(&time);
    return (static_cast<long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The start time the viewer wrote into the record, once it is there.
long long waitForRecord(const std::wstring &record)
{
    for (int i = 0; i < 200000; ++i) {
        const KernelHandle file(CreateFileW(record.c_str(), GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
        if (file) {
            char bytes[64] = {};
            DWORD n = 0;
            ReadFile(file.get(), bytes, sizeof bytes - 1, &n, nullptr);
            if (n > 0 && std::find(bytes, bytes + n, ' ') != bytes + n)
                return std::atoll(bytes);
        }
        Sleep(1);
    }
    return -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

int bench(int rounds, const std::wstring &record, const std::wstring &stub, const std::wstring &viewer,
          const std::wstring &pdf, const std::wstring &stubTail)
{
    std::vector<double> throughStub, direct;
    for (int round = 0; round < rounds; ++round) {
        for (int way = 0; way < 2; ++way) {
            DeleteFileW(record.c_str());
            const long long started = now100ns();
            const KernelHandle process = way == 0 ? start(stub, stubTail) : start(viewer, L"\"" + pdf + L"\"");
            if (!process)
                return 2;
            const long long seen = waitForRecord(record);
            WaitForSingleObject(process.get(), 10000);
            if (seen < 0) {
                print("the viewer never started\n");
                return 3;
            }
            (way == 0 ? throughStub : direct).push_back(static_cast<double>(seen - started) / 10000.0);
            Sleep(300); // the opener ends before the next round
        }
    }
    char line[256];
    std::snprintf(line, sizeof line,
                  "stub to viewer: median %.1f ms; viewer directly: median %.1f ms; ratio %.2f (%d rounds)\n",
                  median(throughStub), median(direct), median(throughStub) / median(direct), rounds);
    print(line);
    return 0;
}

} // namespace

int main()
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count < 3)
        return 2;
    const std::wstring mode = arguments[1];
    if (mode == L"create" || mode == L"shell")
        return startAs(mode, arguments[2]) ? 0 : 1;
    if (mode == L"box" && count >= 4)
        return box(arguments[2], arguments[3], count >= 5 ? arguments[4] : L"");
    if (mode == L"answer" && count >= 5)
        return box(arguments[2], arguments[4], count >= 6 ? arguments[5] : L"",
                   static_cast<WPARAM>(_wtoi(arguments[3])));
    if (mode == L"run" && count >= 4)
        return run(arguments[2], arguments[3]);
    if (mode == L"each" && count >= 4)
        return each(arguments[2], arguments[3]);
    if (mode == L"bench" && count >= 7)
        return bench(_wtoi(arguments[2]), arguments[3], arguments[4], arguments[5], arguments[6],
                     count >= 8 ? arguments[7] : L"");
    return 2;
}
