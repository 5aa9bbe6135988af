// Benchmark of the Win32 window (prints figures; not a test): the list's refill with all
// rows of a large catalogue, and the preview's decode of a large JPEG at reduced scale
// against a decode at full size.
//
//   kelidor_win_bench <data.txt> <picture.jpg> [search text, UTF-8]
#include "browser/win32/browserwindow.h"
#include "browser/win32/picture.h"

#include "platform/codec.h"
#include "platform/windows/wide.h"

#include <objbase.h>
#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Runs work `rounds` times and returns the median in milliseconds; rounds must be at least 1. With
// 9 rounds that is the fifth smallest time, so an outlier at either end does not move it.
template <typename Work> double medianMs(int rounds, Work work)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Dispatches every queued message without waiting, so the window's showing and first paint finish
// before any timing starts.
void pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace

int main()
{
    int count = 0;
    // The count includes the program's own name, so the two required file arguments make count 3.
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count < 3) {
        std::fprintf(stderr, "usage: kelidor_win_bench <data.txt> <picture.jpg> [search text]\n");
        return 2;
    }
    const std::string dataPath = platform::narrow(arguments[1]);
    const std::string picturePath = platform::narrow(arguments[2]);
    // The search text is typed as UTF-8 on the command line, and searchPressed takes code page
    // bytes.
    const std::string searchText = count >= 4 ? platform::utf8ToWin1255(platform::narrow(arguments[3])) : "";
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    browser::DataFile dataFile(dataPath);
    // Default services have empty callbacks, so showMessage and the dialogs do nothing and the
    // benchmark never blocks on a box.
    browser::win32::BrowserWindowServices quiet;
    browser::win32::BrowserWindow window(dataFile, quiet);
    window.showCentred();
    pump();
    const int rows = dataFile.catalogue().entryCount();
    const HWND list = window.control(browser::win32::IdBookList);
    // Each refill is drawn before the clock stops.
    const double allBooks = medianMs(9, [&] {
        window.presenter().allBooksPressed();
        // UpdateWindow paints the list at once, so the drawing is inside the timed work.
        UpdateWindow(list);
    });
    std::printf("list refill, all %d books: %.2f ms (median of 9)\n", rows, allBooks);
    if (!searchText.empty()) {
        const double search = medianMs(9, [&] {
            window.presenter().searchPressed(searchText, browser::SearchField::Titles);
            UpdateWindow(list);
        });
        std::printf("search that finds %zu books, with the refill: %.2f ms (median of 9)\n",
                    window.presenter().rows().size(), search);
    }

    // One full decode first gives the picture's size for the report, and stops the run early if
    // the file cannot be decoded.
    const auto full = browser::win32::decodePicture(picturePath);
    if (!full) {
        std::fprintf(stderr, "the picture could not be decoded\n");
        return 1;
    }
    const double fullMs = medianMs(5, [&] { (void)browser::win32::decodePicture(picturePath); });
    const int areaWidth = window.previewWidth(), areaHeight = window.previewHeight();
    // Decoded for the preview area's size. The printed ratio is reduced over full, so a value
    // below 1 means the reduced decode is faster.
    const double reducedMs =
        medianMs(5, [&] { (void)browser::win32::decodePicture(picturePath, areaWidth, areaHeight); });
    std::printf("picture %d x %d: full decode %.1f ms, preview decode for %d x %d %.1f ms (%.2f x)\n", full->width,
                full->height, fullMs, areaWidth, areaHeight, reducedMs, reducedMs / fullMs);
    CoUninitialize();
    return 0;
}
