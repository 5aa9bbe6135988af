// Reads a list-view's rows from another process as a screen reader does: the item and
// its text buffer allocated in the list's process, LVM_GETITEMTEXT sent, the text read
// back. Prints each row's text as a line of UTF-8.
//
//   browser_list_reader <list window handle, decimal> <first row> <rows>
#include "platform/windows/handle.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <string>

int main(int argc, char *argv[])
{
    if (argc != 4)
        return 2;
    const auto list = reinterpret_cast<HWND>(static_cast<INT_PTR>(std::strtoll(argv[1], nullptr, 10)));
    const int first = std::atoi(argv[2]);
    const int rows = std::atoi(argv[3]);
    DWORD processId = 0;
    GetWindowThreadProcessId(list, &processId);
    const platform::KernelHandle owner(
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId));
    if (!owner)
        return 3;
    const HANDLE process = owner.get();
    constexpr int kChars = 1024;
    auto *remote = static_cast<char *>(VirtualAllocEx(process, nullptr, sizeof(LVITEMW) + kChars * sizeof(wchar_t),
                                                      MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!remote)
        return 4;
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    for (int row = first; row < first + rows; ++row) {
        LVITEMW item{};
        item.iSubItem = 0;
        item.cchTextMax = kChars;
        item.pszText = reinterpret_cast<wchar_t *>(remote + sizeof(LVITEMW));
        WriteProcessMemory(process, remote, &item, sizeof(item), nullptr);
        const LRESULT length =
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote));
        wchar_t text[kChars] = {};
        ReadProcessMemory(process, item.pszText, text, sizeof(text), nullptr);
        text[std::min<LRESULT>(std::max<LRESULT>(length, 0), kChars - 1)] = L'\0';
        char utf8[kChars * 3 + 2];
        int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof(utf8) - 1, nullptr, nullptr);
        bytes = bytes > 0 ? bytes - 1 : 0;
        utf8[bytes++] = '\n';
        DWORD written = 0;
        WriteFile(out, utf8, static_cast<DWORD>(bytes), &written, nullptr);
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    return 0;
}
