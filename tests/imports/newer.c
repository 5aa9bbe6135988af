/* A program that imports a call of Windows 10 1607 directly (its own declaration, as a
 * program may write it): the import check must refuse it. */
#include <windows.h>

__declspec(dllimport) UINT WINAPI GetDpiForWindow(HWND window);

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR line, int show)
{
    (void)instance;
    (void)previous;
    (void)line;
    (void)show;
    return (int)GetDpiForWindow(GetDesktopWindow());
}
