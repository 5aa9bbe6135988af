/* tessum on Windows, the per-book stub, installed once per book as "K <book name>.exe"
 * beside the book opener "K הפעלה.exe". It starts the opener with the command line
 * "<folder>K הפעלה.exe" <own path> and ends at once with exit code 0: it shows
 * nothing, waits for nothing, and fails silently when the opener cannot be started.
 *
 * Plain C without the C runtime (own entry point, -nostdlib), importing kernel32 and
 * shell32 alone, so that each of the many copies stays a few kilobytes. */
#include <windows.h>
#include <shellapi.h>
#include <stddef.h>

/* "K הפעלה.exe" */
static const WCHAR openerName[] = L"K \x05D4\x05E4\x05E2\x05DC\x05D4.exe";
#define OPENER_NAME_LENGTH (sizeof openerName / sizeof openerName[0] - 1)

/* Without the C runtime the compiler's own calls for clearing and copying land here. */
void *memset(void *destination, int value, size_t count)
{
    volatile unsigned char *d = destination; /* volatile: not turned back into a memset call */
    while (count--)
        *d++ = (unsigned char)value;
    return destination;
}

void *memcpy(void *destination, const void *source, size_t count)
{
    volatile unsigned char *d = destination;
    const unsigned char *s = source;
    while (count--)
        *d++ = *s++;
    return destination;
}

static WCHAR *allocate(SIZE_T characters)
{
    return HeapAlloc(GetProcessHeap(), 0, characters * sizeof(WCHAR));
}

/* The stub's full path, without the 260-character cut: the buffer grows until the path
 * fits (Windows paths end at 32767 characters). */
static WCHAR *ownPath(DWORD *length)
{
    DWORD size = MAX_PATH;
    for (;;) {
        WCHAR *buffer = allocate(size);
        if (!buffer)
            return 0;
        *length = GetModuleFileNameW(0, buffer, size);
        if (*length == 0)
            return 0;
        if (*length < size)
            return buffer;
        HeapFree(GetProcessHeap(), 0, buffer);
        if (size >= 65536)
            return 0;
        size *= 2;
    }
}

void tessumStart(void)
{
    DWORD length = 0;
    WCHAR *own = ownPath(&length);
    if (!own)
        ExitProcess(0);
    DWORD folderLength = length;
    while (folderLength > 0 && own[folderLength - 1] != L'\\' && own[folderLength - 1] != L'/')
        --folderLength;

    /* "<folder>K הפעלה.exe" and the command line that starts with it in quotes. */
    WCHAR *opener = allocate(folderLength + OPENER_NAME_LENGTH + 1);
    WCHAR *line = allocate(folderLength + OPENER_NAME_LENGTH + length + 4);
    if (!opener || !line)
        ExitProcess(0);
    memcpy(opener, own, folderLength * sizeof(WCHAR));
    memcpy(opener + folderLength, openerName, sizeof openerName);

    WCHAR *at = line;
    *at++ = L'"';
    memcpy(at, opener, (folderLength + OPENER_NAME_LENGTH) * sizeof(WCHAR));
    at += folderLength + OPENER_NAME_LENGTH;
    *at++ = L'"';
    *at++ = L' ';
    memcpy(at, own, length * sizeof(WCHAR));
    at[length] = 0;

    STARTUPINFOW startup;
    PROCESS_INFORMATION process;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    if (CreateProcessW(opener, line, 0, 0, FALSE, 0, 0, 0, &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        ExitProcess(0);
    }

    /* Where CreateProcessW is refused (a policy, a program that needs elevation), the
     * shell may still start it. */
    SHELLEXECUTEINFOW info;
    memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = opener;
    info.lpParameters = own;
    info.nShow = SW_SHOWNORMAL;
    ShellExecuteExW(&info);
    ExitProcess(0);
}
