#include "platform/process.h"

#include "com.h"
#include "handle.h"
#include "shellopen.h"
#include "wide.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

namespace platform {
namespace {

// One argument quoted the way programs split their command line (CommandLineToArgvW):
// backslashes are literal unless they come before a quote.
void appendQuoted(std::wstring &line, const std::wstring &argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"')
            line.append(backslashes * 2 + 1, L'\\');
        else
            line.append(backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

} // namespace

std::optional<std::string> findOnPath(const std::string &name)
{
    if (name.empty())
        return std::nullopt;
    const std::wstring wideName = widen(name);
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            SearchPathW(nullptr, wideName.c_str(), L".exe", static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
        if (length == 0)
            return std::nullopt;
        if (length < buffer.size()) {
            buffer.resize(length);
            return narrow(buffer);
        }
        buffer.resize(length + 1);
    }
}

bool startDetached(const std::string &programNative, const std::vector<std::string> &arguments)
{
    const std::wstring program = widen(programNative);
    std::wstring line;
    appendQuoted(line, program);
    for (const auto &argument : arguments) {
        line += L' ';
        appendQuoted(line, widen(argument));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    // Not waited for: the handles go, the program runs on.
    const KernelHandle thread(process.hThread), started(process.hProcess);
    return true;
}

ShellOpen openWithShell(const std::string &nativePathOrAddress, ShellExecuteFunction shellExecute)
{
    const std::wstring target = widen(nativePathOrAddress);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // The shell's own answer when it cannot open the file: its "Open with" choice when
    // no program is registered for the type, its box when the file is missing. No
    // SEE_MASK_FLAG_NO_UI. NOASYNC: the opener ends right after the call.
    info.fMask = SEE_MASK_NOASYNC;
    // The shell's windows belong to ours (the browser's, when the reader pressed a key
    // in it); the opener has none.
    info.hwnd = GetActiveWindow();
    info.lpVerb = L"open";
    info.lpFile = target.c_str();
    info.nShow = SW_SHOWNORMAL;
    // The shell's handlers may be COM objects that want a single-threaded apartment.
    const ComApartment com;
    return shellExecute(&info) != FALSE ? ShellOpen::Started : ShellOpen::ToldByShell;
}

ShellOpen openWithShell(const std::string &nativePathOrAddress)
{
    return openWithShell(nativePathOrAddress, &ShellExecuteExW);
}

} // namespace platform
