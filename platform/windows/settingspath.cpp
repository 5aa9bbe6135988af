// Where the reader's settings file lies on Windows: the roaming application data folder.
#include "platform/settings.h"

#include "platform/windows/wide.h"

#include <windows.h>

#include <shlobj.h>

#include <vector>

namespace platform {

std::optional<std::string> userSettingsPath()
{
    // %APPDATA%, read as UTF-16 whatever the system's code page; the shell's answer when
    // the environment lacks it.
    std::wstring folder;
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", nullptr, 0);
    if (length > 1) {
        std::vector<wchar_t> buffer(length);
        const DWORD copied = GetEnvironmentVariableW(L"APPDATA", buffer.data(), length);
        if (copied > 0 && copied < length)
            folder.assign(buffer.data(), copied);
    }
    if (folder.empty()) {
        wchar_t shellFolder[MAX_PATH] = {};
        if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, shellFolder) != S_OK)
            return std::nullopt;
        folder = shellFolder;
    }
    while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    if (folder.empty())
        return std::nullopt;
    return narrow(folder) + "\\Kelidor\\kelidor.ini";
}

} // namespace platform
