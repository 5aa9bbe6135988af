// The Win32 main window driven through its controls, found by their ids: events reach
// the presenter, and what the presenter asks shows in the controls.
#include "browser/win32/browserwindow.h"

#include "browser/core/desktopsystem.h"
#include "browser/core/layout.h"
#include "platform/codec.h"
#include "platform/settings.h"
#include "platform/win32/controls.h"
#include "platform/windows/dpi.h"
#include "platform/windows/handle.h"
#include "platform/windows/wide.h"
#include "tests/support/win32/modal.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

using namespace browser;
using namespace browser::win32;
namespace fs = std::filesystem;

namespace {

struct Shown {
    std::string caption, text;
    MessageIcon icon = MessageIcon::None;
};

std::string readBytes(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const fs::path &path, const std::string &bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A plain-coloured JPEG, written by the system's encoder.
void writeJpeg(const fs::path &path, int width, int height, std::uint32_t rgb)
{
    using Microsoft::WRL::ComPtr;
    fs::create_directories(path.parent_path());
    ComPtr<IWICImagingFactory> factory;
    ASSERT_HRESULT_SUCCEEDED(
        CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory)));
    ComPtr<IWICStream> stream;
    ASSERT_HRESULT_SUCCEEDED(factory->CreateStream(&stream));
    ASSERT_HRESULT_SUCCEEDED(stream->InitializeFromFilename(path.wstring().c_str(), GENERIC_WRITE));
    ComPtr<IWICBitmapEncoder> encoder;
    ASSERT_HRESULT_SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatJpeg, nullptr, &encoder));
    ASSERT_HRESULT_SUCCEEDED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache));
    ComPtr<IWICBitmapFrameEncode> frame;
    ASSERT_HRESULT_SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr));
    ASSERT_HRESULT_SUCCEEDED(frame->Initialize(nullptr));
    ASSERT_HRESULT_SUCCEEDED(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height)));
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    ASSERT_HRESULT_SUCCEEDED(frame->SetPixelFormat(&format));
    ASSERT_TRUE(IsEqualGUID(format, GUID_WICPixelFormat24bppBGR));
    const UINT stride = static_cast<UINT>(width) * 3;
    std::vector<BYTE> pixels(size_t{stride} * static_cast<UINT>(height));
    for (size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = static_cast<BYTE>(rgb & 0xFF);
        pixels[i + 1] = static_cast<BYTE>((rgb >> 8) & 0xFF);
        pixels[i + 2] = static_cast<BYTE>((rgb >> 16) & 0xFF);
    }
    ASSERT_HRESULT_SUCCEEDED(
        frame->WritePixels(static_cast<UINT>(height), stride, static_cast<UINT>(pixels.size()), pixels.data()));
    ASSERT_HRESULT_SUCCEEDED(frame->Commit());
    ASSERT_HRESULT_SUCCEEDED(encoder->Commit());
}

bool closeTo(std::uint32_t pixel, std::uint32_t rgb)
{
    for (int shift : {0, 8, 16}) {
        if (std::abs(int((pixel >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > 24)
            return false;
    }
    return true;
}

void pumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

std::string toBytes(const char *utf8)
{
    return platform::utf8ToWin1255(utf8);
}

class BrowserWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        m_folder = fs::path(base)
            / (L"kelidor-win-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++s_count));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "books");
        m_services.showMessage = [this](HWND, const std::string &caption, const std::string &text, MessageIcon icon) {
            m_shown.push_back({caption, text, icon});
        };
        m_services.askSaveFile = [this](HWND, const std::optional<std::string> &, const std::string &name) {
            m_proposedName = name;
            return m_saveAnswer;
        };
        // The files on disk; the reader's choices in the test's own file, not the reader's.
        m_settings = std::make_unique<platform::SettingsFile>(platform::narrow((m_folder / "kelidor.ini").wstring()));
        m_services.system = &m_system;
        m_services.settings = m_settings.get();
    }
    void TearDown() override
    {
        m_window.reset();
        m_dataFile.reset();
        fs::remove_all(m_folder);
        CoUninitialize();
    }

    std::string booksFolder() const
    {
        return platform::utf8ToWin1255(platform::narrow((m_folder / "books").wstring())) + "\\";
    }

    // data.txt with the books folder and the entries (id, title, subfolder, author; UTF-8).
    void start(const std::vector<std::array<std::string, 4>> &entries)
    {
        std::string data = booksFolder() + "\r\n";
        for (const auto &entry : entries)
            data += entry[0] + "\t" + toBytes(entry[1].c_str()) + "\t" + entry[2] + "\t" + toBytes(entry[3].c_str())
                + "\r\n";
        writeBytes(m_folder / "data.txt", data);
        m_dataFile = std::make_unique<DataFile>(platform::narrow((m_folder / "data.txt").wstring()));
        m_window = std::make_unique<BrowserWindow>(*m_dataFile, m_services);
    }

    HWND control(int id) const
    {
        const HWND inWindow = m_window->control(id);
        return inWindow ? inWindow : GetDlgItem(m_window->control(IdPreviewPanel), id);
    }
    int rowCount() const { return ListView_GetItemCount(control(IdBookList)); }
    int caret() const { return ListView_GetNextItem(control(IdBookList), -1, LVNI_FOCUSED); }
    // The button's own notification to the window. (BM_CLICK would focus the button and
    // so activate the hidden window, taking the keyboard from other tests on the screen.)
    void click(int id)
    {
        const HWND button = control(id);
        if ((GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
            SendMessageW(button, BM_SETCHECK, BST_CHECKED, 0);
            return;
        }
        SendMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    }
    void typeSearch(const char *utf8) { SetWindowTextW(control(IdSearchBox), platform::widen(utf8).c_str()); }
    void key(int id, WPARAM virtualKey)
    {
        SendMessageW(control(id), WM_KEYDOWN, virtualKey, 0);
        SendMessageW(control(id), WM_KEYUP, virtualKey, 0xC0000001);
    }

    static inline int s_count = 0;
    fs::path m_folder;
    DesktopSystem m_system;
    std::unique_ptr<platform::SettingsFile> m_settings;
    BrowserWindowServices m_services;
    std::vector<Shown> m_shown;
    std::optional<std::string> m_saveAnswer;
    std::string m_proposedName;
    std::unique_ptr<DataFile> m_dataFile;
    std::unique_ptr<BrowserWindow> m_window;
};

const std::vector<std::array<std::string, 4>> kBooks = {
    {"1", "אבות", "a", "משה"},
    {"2", "בראשית", "a", "יוסף"},
    {"3", "גמרא", "b", "משה רבנו"},
    {"4", "דברים", "b", "אהרן"},
};

TEST_F(BrowserWindowTest, ControlsAsDesignedAndRightToLeft)
{
    start(kBooks);
    const HWND window = m_window->handle();
    EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    wchar_t caption[64];
    GetWindowTextW(window, caption, 64);
    EXPECT_EQ(platform::narrow(caption), "פתיחת ספרים");
    RECT client;
    GetClientRect(window, &client);
    const UINT dpi = platform::windowDpi(window);
    RECT frame;
    GetWindowRect(window, &frame);
    // Wine keeps a window within a smaller screen; there the client is smaller too.
    if (frame.right - frame.left < GetSystemMetrics(SM_CXSCREEN)
        && frame.bottom - frame.top < GetSystemMetrics(SM_CYSCREEN)) {
        EXPECT_EQ(client.right, MulDiv(1238, int(dpi), 96));
        EXPECT_EQ(client.bottom, MulDiv(562, int(dpi), 96));
    }
    EXPECT_FALSE(GetWindowLongW(control(IdOpenButton), GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(GetWindowLongW(control(IdAboutButton), GWL_STYLE) & WS_VISIBLE);
    const LONG listStyle = GetWindowLongW(control(IdBookList), GWL_STYLE);
    // A virtual list-view of one column without a header, many rows selectable.
    wchar_t listClass[32] = {};
    GetClassNameW(control(IdBookList), listClass, 32);
    EXPECT_STREQ(listClass, L"SysListView32");
    constexpr LONG kListStyles = LVS_REPORT | LVS_OWNERDATA | LVS_OWNERDRAWFIXED | LVS_NOCOLUMNHEADER | WS_TABSTOP;
    EXPECT_EQ(listStyle & (kListStyles | LVS_SINGLESEL), kListStyles);
    EXPECT_FALSE(GetWindowLongW(control(IdBooksFolderEdit), GWL_STYLE) & WS_TABSTOP);
    // The list stands at design left 80 from the client's left edge, though mirrored.
    RECT list;
    GetWindowRect(control(IdBookList), &list);
    POINT corner{0, 0};
    ClientToScreen(window, &corner); // the mirrored client's origin is its right edge
    EXPECT_EQ(list.left - (corner.x - client.right), MulDiv(80, int(dpi), 96));
    // Started: the books folder, all books listed, row 0 current, nothing selected.
    EXPECT_EQ(rowCount(), 4);
    EXPECT_EQ(caret(), 0);
    EXPECT_EQ(ListView_GetSelectedCount(control(IdBookList)), 0u);
    wchar_t folder[MAX_PATH];
    GetWindowTextW(control(IdBooksFolderEdit), folder, MAX_PATH);
    EXPECT_EQ(platform::utf8ToWin1255(platform::narrow(folder)), booksFolder());
    EXPECT_TRUE(m_shown.empty());
}

TEST_F(BrowserWindowTest, SearchLocateAndNoResult)
{
    start(kBooks);
    // The search button and Enter in the search box search; the radio picks the field.
    typeSearch("משה");
    click(IdSearchTitles);
    click(IdSearchButton);
    EXPECT_EQ(m_shown.size(), 1u); // no title holds it
    EXPECT_EQ(m_shown.at(0).caption, "Ondarel");
    EXPECT_EQ(m_shown.at(0).text, "לא נמצאה כל תוצאה");
    EXPECT_EQ(rowCount(), 4);

    SendMessageW(control(IdSearchTitles), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(control(IdSearchAuthors), BM_SETCHECK, BST_CHECKED, 0);
    key(IdSearchBox, VK_RETURN);
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(m_window->presenter().entryAt(1), 2);
    click(IdAllBooksButton);
    EXPECT_EQ(rowCount(), 4);

    // Locate as you type: the key's release moves to the nearest title.
    typeSearch("ד");
    key(IdSearchBox, 'A');
    EXPECT_EQ(caret(), 3);
    EXPECT_EQ(m_shown.size(), 1u);
}

// The flexible search's check box: under the radio buttons, reached by Tab after them.
// (Its state and the settings file are the presenter's, driven end to end.)
TEST_F(BrowserWindowTest, TheFlexibleSearchBoxFollowsTheRadioButtons)
{
    start(kBooks);
    const HWND box = control(IdFlexibleSearch);
    ASSERT_NE(box, nullptr);
    wchar_t text[32];
    GetWindowTextW(box, text, 32);
    EXPECT_EQ(platform::narrow(text), "חיפוש גמיש");
    const LONG style = GetWindowLongW(box, GWL_STYLE);
    EXPECT_EQ(style & BS_TYPEMASK, BS_AUTOCHECKBOX);
    EXPECT_TRUE(style & WS_TABSTOP);
    RECT radio, boxPlace;
    GetWindowRect(control(IdSearchAuthors), &radio);
    GetWindowRect(box, &boxPlace);
    EXPECT_EQ(boxPlace.left, radio.left);
    EXPECT_EQ(boxPlace.top - radio.top, MulDiv(16, int(platform::windowDpi(m_window->handle())), 96));
    const HWND window = m_window->handle();
    EXPECT_EQ(GetNextDlgTabItem(window, control(IdSearchTitles), FALSE), box);
    EXPECT_EQ(GetNextDlgTabItem(window, box, FALSE), control(IdAllBooksButton));
    EXPECT_EQ(GetNextDlgTabItem(window, box, TRUE), control(IdSearchTitles));
}

// The box shows the choice of the settings the window is given, and a click keeps the
// new one there.
TEST_F(BrowserWindowTest, TheFlexibleSearchBoxReadsAndKeepsTheGivenSettings)
{
    m_settings->setFlag("search", "flexible", true);
    start(kBooks);
    const HWND box = control(IdFlexibleSearch);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageW(box, BM_SETCHECK, BST_UNCHECKED, 0);
    click(IdFlexibleSearch);
    EXPECT_EQ(m_settings->flag("search", "flexible"), false);
}

// Tab goes through the design's order, passing over the unchecked radio button and the
// hidden controls; the cancel button comes after the save button while it is shown.
TEST_F(BrowserWindowTest, TheTabKeyGoesThroughTheDesignsOrder)
{
    start(kBooks);
    const HWND window = m_window->handle();
    const auto walk = [&] {
        std::vector<int> ids;
        HWND at = control(IdBookList);
        do {
            ids.push_back(GetDlgCtrlID(at));
            at = GetNextDlgTabItem(window, at, FALSE);
        } while (at && at != control(IdBookList) && ids.size() < 20);
        return ids;
    };
    std::vector<int> order = {IdBookList,       IdSearchBox,      IdSearchButton, IdSearchTitles,
                              IdFlexibleSearch, IdAllBooksButton, IdSaveButton};
    EXPECT_EQ(walk(), order);
    ShowWindow(control(IdCancelSaveButton), SW_SHOW);
    order.push_back(IdCancelSaveButton);
    EXPECT_EQ(walk(), order);
}

TEST_F(BrowserWindowTest, PreviewPictureAndNotice)
{
    start(kBooks);
    writeJpeg(m_folder / "books" / "a" / "thumbs" / "2.jpg", 1200, 1600, 0x0000FF); // blue
    const int w = m_window->previewWidth(), h = m_window->previewHeight();
    EXPECT_EQ(m_window->previewPixel(w / 2, h / 2), 0xFFFFFFu); // white until a row is picked

    key(IdBookList, VK_DOWN); // row 1: its picture, stretched over the whole area
    ASSERT_EQ(caret(), 1);
    for (const auto &[x, y] : {std::pair{0, 0}, {w - 1, h - 1}, {w / 2, h / 2}})
        EXPECT_TRUE(closeTo(m_window->previewPixel(x, y), 0x0000FF))
            << x << "," << y << " " << std::hex << m_window->previewPixel(x, y);

    key(IdBookList, VK_DOWN); // row 2 has no picture: red notice on white
    int red = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            red += closeTo(m_window->previewPixel(x, y), 0xFF0000);
    EXPECT_GT(red, 50);
    EXPECT_EQ(m_window->previewPixel(0, 0), 0xFFFFFFu);

    // A damaged file is no picture either.
    writeBytes(m_folder / "books" / "b" / "thumbs" / "4.jpg", std::string("\xFF\xD8\xFF\xE0 broken", 11));
    key(IdBookList, VK_DOWN);
    EXPECT_EQ(m_window->previewPixel(0, 0), 0xFFFFFFu);
    EXPECT_FALSE(closeTo(m_window->previewPixel(w / 2, h / 2), 0x0000FF));
}

TEST_F(BrowserWindowTest, FortyThousandBooksAndOneBox)
{
    std::vector<std::array<std::string, 4>> many;
    for (int i = 0; i < 40003; ++i)
        many.push_back({std::to_string(i), "ספר " + std::to_string(100000 + i), "s", "מחבר"});
    start(many);
    EXPECT_EQ(rowCount(), 40000);
    // Told once the window's messages run, as it shows.
    EXPECT_TRUE(m_shown.empty());
    testsupport::pumpUntil([&] { return !m_shown.empty(); });
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_NE(m_shown[0].text.find(" 3 "), std::string::npos) << m_shown[0].text;
}

TEST_F(BrowserWindowTest, SavesThreeSelectedBooksByteForByte)
{
    start(kBooks);
    const std::string contents[] = {std::string("%PDF-1 a\0b", 10), "%PDF-2", "%PDF-3 \r\n\x1A end"};
    writeBytes(m_folder / "books" / "a" / "1.pdf", contents[0]);
    writeBytes(m_folder / "books" / "b" / "3.pdf", contents[1]);
    writeBytes(m_folder / "books" / "b" / "4.pdf", contents[2]);
    fs::create_directories(m_folder / "out");
    m_saveAnswer = platform::narrow((m_folder / "out" / "all.pdf").wstring());
    const HWND list = control(IdBookList);
    for (const int row : {0, 2, 3})
        ListView_SetItemState(list, row, LVIS_SELECTED, LVIS_SELECTED);
    click(IdSaveButton);
    EXPECT_EQ(m_proposedName, "all.pdf");
    for (int i = 0; i < 500 && !IsWindowEnabled(control(IdSaveButton)); ++i) {
        pumpMessages();
        Sleep(10);
    }
    pumpMessages();
    ASSERT_TRUE(IsWindowEnabled(control(IdSaveButton)));
    EXPECT_TRUE(m_shown.empty()) << (m_shown.empty() ? "" : m_shown[0].text);
    EXPECT_EQ(readBytes(m_folder / "out" / platform::widen("אבות.pdf")), contents[0]);
    EXPECT_EQ(readBytes(m_folder / "out" / platform::widen("גמרא.pdf")), contents[1]);
    EXPECT_EQ(readBytes(m_folder / "out" / platform::widen("דברים.pdf")), contents[2]);
    EXPECT_FALSE(fs::exists(m_folder / "out" / platform::widen("בראשית.pdf")));
    // The end is shown where the progress was, and said.
    EXPECT_TRUE(IsWindowVisible(control(IdSaveOutcome))
                || (GetWindowLongW(control(IdSaveOutcome), GWL_STYLE) & WS_VISIBLE));
    EXPECT_EQ(platform::narrow(platform::win32::textOf(control(IdSaveOutcome))), "השמירה הסתיימה: נשמרו 3 ספרים");
    EXPECT_EQ(platform::narrow(platform::win32::textOf(control(IdSpokenStatus))), "השמירה הסתיימה: נשמרו 3 ספרים");
    // The window is not the active one: the keys it takes back are the save button's,
    // not those of the cancel button that the run gave them to and that is hidden now.
    EXPECT_FALSE(IsWindowVisible(control(IdCancelSaveButton)));
    EXPECT_EQ(static_cast<const platform::win32::Window &>(*m_window).focusedControl(), control(IdSaveButton));
    size_t files = 0;
    for ([[maybe_unused]] const auto &file : fs::directory_iterator(m_folder / "out"))
        ++files;
    EXPECT_EQ(files, 3u); // no temporary file left
}

} // namespace

namespace {

RECT screenRect(HWND control)
{
    RECT box{};
    GetWindowRect(control, &box);
    return box;
}

// How many pixels of the control, as shown on the screen, are close to rgb.
int pixelsLike(HWND control, COLORREF rgb)
{
    UpdateWindow(control);
    RECT client{};
    GetClientRect(control, &client);
    const HDC dc = GetDC(control);
    int count = 0;
    for (int y = 0; y < client.bottom; y += 2)
        for (int x = 0; x < client.right; x += 2) {
            const COLORREF pixel = GetPixel(dc, x, y);
            count += std::abs(GetRValue(pixel) - GetRValue(rgb)) < 40
                && std::abs(GetGValue(pixel) - GetGValue(rgb)) < 40 && std::abs(GetBValue(pixel) - GetBValue(rgb)) < 40;
        }
    ReleaseDC(control, dc);
    return count;
}

} // namespace

TEST_F(BrowserWindowTest, PanelControlsAndHeadingsAtTheirDesignPlaces)
{
    start(kBooks);
    const HWND window = m_window->handle();
    const int dpi = static_cast<int>(platform::windowDpi(window));
    const auto at = [dpi](int designPixels) { return MulDiv(designPixels, dpi, 96); };
    RECT client{};
    GetClientRect(window, &client);
    POINT corner{0, 0};
    ClientToScreen(window, &corner); // the mirrored client's origin is its right edge
    const int clientLeft = corner.x - client.right;
    const WindowLayout layout = layoutForClientSize(MulDiv(client.right, 96, dpi), MulDiv(client.bottom, 96, dpi));
    const RECT panel = screenRect(control(IdPreviewPanel));
    struct Case {
        const char *name;
        long shown;
        int designed;
    };
    const Case cases[] = {
        // Inside the panel, counted from its left edge as designed, not mirrored.
        {"PaintBox1 left", screenRect(control(IdPreviewBox)).left - panel.left, at(places::previewArea.left)},
        {"Edit1 left", screenRect(control(IdBooksFolderEdit)).left - panel.left, at(places::booksFolderEdit.left)},
        {"Edit1 width", screenRect(control(IdBooksFolderEdit)).right - screenRect(control(IdBooksFolderEdit)).left,
         at(places::booksFolderEdit.width)},
        // The folder label widens to the left of its right edge.
        {"Label3 right", screenRect(control(IdBooksFolderLabel)).right - panel.left,
         at(places::booksFolderLabel.left + places::booksFolderLabel.width)},
        // The headings keep their left edges over the quarters of the list.
        {"Label1 left", screenRect(control(IdTitleHeading)).left - clientLeft, at(layout.titleHeadingLeft)},
        {"Label2 left", screenRect(control(IdAuthorHeading)).left - clientLeft, at(layout.authorHeadingLeft)},
    };
    for (const Case &place : cases)
        EXPECT_NEAR(place.shown, place.designed, 1) << place.name;
}

// Dragged smaller, the window stops at the size where the preview still stands clear of
// the search controls (the least size a drag can give; a program's own SetWindowPos is
// not held to it).
TEST_F(BrowserWindowTest, TheWindowKeepsItsMinimumSize)
{
    start(kBooks);
    const HWND window = m_window->handle();
    ShowWindow(window, SW_SHOW);
    const int dpi = static_cast<int>(platform::windowDpi(window));
    MINMAXINFO limits{};
    SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    SetWindowPos(window, nullptr, 0, 0, limits.ptMinTrackSize.x, limits.ptMinTrackSize.y,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_NEAR(MulDiv(client.right, 96, dpi), minimumClientArea.width, 1);
    EXPECT_NEAR(MulDiv(client.bottom, 96, dpi), minimumClientArea.height, 1);
    const RECT panel = screenRect(control(IdPreviewPanel));
    // The controls stand where the design puts them: the panel right of the search controls.
    EXPECT_GE(panel.left, screenRect(control(IdAllBooksButton)).right);
    EXPECT_GE(panel.left, screenRect(control(IdSearchBox)).right);
}

TEST_F(BrowserWindowTest, ViewMenuFontWithEffectsAndBackground)
{
    FontChoice offered;
    int fontDialogs = 0;
    std::optional<FontChoice> fontAnswer;
    m_services.chooseFont = [&](HWND, UINT, const FontChoice &current) {
        ++fontDialogs;
        offered = current;
        return fontAnswer;
    };
    std::optional<COLORREF> colourAnswer;
    m_services.chooseColour = [&](HWND, COLORREF) { return colourAnswer; };
    start(kBooks);
    ShowWindow(m_window->handle(), SW_SHOW);
    const HWND list = control(IdBookList);
    const FontChoice before = m_window->listFont();
    const auto menu = [&](int id) { SendMessageW(m_window->handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0); };

    menu(IdFontMenu); // cancelled: nothing changes
    EXPECT_EQ(fontDialogs, 1);
    EXPECT_EQ(std::memcmp(&offered.font, &before.font, sizeof(LOGFONTW)), 0);
    EXPECT_EQ(std::memcmp(&m_window->listFont().font, &before.font, sizeof(LOGFONTW)), 0);

    // Face, size, effects and colour come as one choice; the rows take them at once.
    FontChoice chosen = before;
    chosen.font.lfHeight = before.font.lfHeight * 2;
    chosen.font.lfUnderline = TRUE;
    chosen.font.lfStrikeOut = TRUE;
    chosen.colour = RGB(255, 0, 0);
    fontAnswer = chosen;
    const auto rowHeightOf = [list] {
        RECT row{};
        ListView_GetItemRect(list, 0, &row, LVIR_BOUNDS);
        return row.bottom - row.top;
    };
    const LONG rowHeight = rowHeightOf();
    menu(IdFontMenu);
    EXPECT_EQ(m_window->listFont().colour, RGB(255, 0, 0));
    EXPECT_TRUE(m_window->listFont().font.lfUnderline && m_window->listFont().font.lfStrikeOut);
    EXPECT_GT(rowHeightOf(), rowHeight);
    InvalidateRect(list, nullptr, TRUE);
    EXPECT_GT(pixelsLike(list, RGB(255, 0, 0)), 20) << "the rows are not drawn in the chosen colour";
    // The next dialog opens at what the list has now.
    menu(IdFontMenu);
    EXPECT_EQ(offered.colour, RGB(255, 0, 0));

    colourAnswer.reset();
    menu(IdBackgroundMenu);
    EXPECT_EQ(m_window->listColour(), GetSysColor(COLOR_WINDOW));
    colourAnswer = RGB(0, 128, 0);
    menu(IdBackgroundMenu);
    EXPECT_EQ(m_window->listColour(), RGB(0, 128, 0));
    InvalidateRect(list, nullptr, TRUE);
    EXPECT_GT(pixelsLike(list, RGB(0, 128, 0)), 1000);
}

TEST_F(BrowserWindowTest, ADpiChangeScalesTheWindowAndDrawsThePreviewAgain)
{
    start(kBooks);
    writeJpeg(m_folder / "books" / "a" / "thumbs" / "2.jpg", 300, 400, 0x0000FF); // blue
    const HWND window = m_window->handle();
    ShowWindow(window, SW_SHOW);
    testsupport::pumpUntil([] { return false; }, 200);
    key(IdBookList, VK_DOWN); // row 1 and its picture
    const int dpi = static_cast<int>(platform::windowDpi(window));
    const int higher = dpi * 3 / 2;
    RECT frame{};
    GetWindowRect(window, &frame);
    RECT suggested{frame.left, frame.top, frame.left + MulDiv(frame.right - frame.left, higher, dpi),
                   frame.top + MulDiv(frame.bottom - frame.top, higher, dpi)};
    const LONG listFontHeight = m_window->listFont().font.lfHeight;
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(higher, higher), reinterpret_cast<LPARAM>(&suggested));

    EXPECT_EQ(m_window->listFont().font.lfHeight, MulDiv(listFontHeight, higher, dpi));
    EXPECT_EQ(m_window->previewWidth(), MulDiv(places::previewArea.width, higher, 96));
    EXPECT_EQ(m_window->previewHeight(), MulDiv(places::previewArea.height, higher, 96));
    // The picture is drawn again at the new size.
    EXPECT_TRUE(closeTo(m_window->previewPixel(m_window->previewWidth() - 1, m_window->previewHeight() - 1), 0x0000FF));
    RECT list{}, client{};
    GetWindowRect(control(IdBookList), &list);
    GetClientRect(window, &client);
    POINT corner{0, 0};
    ClientToScreen(window, &corner);
    EXPECT_NEAR(list.left - (corner.x - client.right), MulDiv(places::bookList.left, higher, 96), 1);
    EXPECT_TRUE(GetUpdateRect(window, nullptr, FALSE)) << "nothing is drawn again";
}

TEST_F(BrowserWindowTest, TheKeysAreBackInTheSearchBoxAfterTheNoResultBox)
{
    m_services.showMessage = systemServices().showMessage; // the real box, closed by the reader's hand
    start(kBooks);
    const HWND window = m_window->handle();
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    testsupport::pumpUntil([&] { return GetActiveWindow() == window; }, 3000);
    const HWND searchBox = control(IdSearchBox);
    SetFocus(searchBox);
    typeSearch("zzz");
    {
        const testsupport::ModalCloser closer(window, WM_COMMAND, IDOK);
        key(IdSearchBox, VK_RETURN);
        ASSERT_NE(closer.closed(), nullptr) << "no box";
    }
    EXPECT_TRUE(testsupport::pumpUntil([&] { return GetFocus() == searchBox; })) << "the focus is on " << GetFocus();
}

// The warning that the catalogue left books out comes over the window, which opens
// centred as ever (a box shown before it left the window where the system put it).
TEST_F(BrowserWindowTest, TheTooManyBooksWarningComesOverTheCentredWindow)
{
    std::vector<std::array<std::string, 4>> books;
    for (int k = 0; k < MaxEntries + 3; ++k)
        books.push_back({std::to_string(k), "t" + std::to_string(k), "s", "a"});
    start(books);
    const HWND window = m_window->handle();
    EXPECT_TRUE(m_shown.empty()); // nothing told while the window is built
    m_window->showCentred();
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !m_shown.empty(); }));
    EXPECT_TRUE(IsWindowVisible(window));
    RECT frame{};
    GetWindowRect(window, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT &work = monitor.rcWork;
    EXPECT_NEAR(frame.left - work.left, work.right - frame.right, 1);
    EXPECT_NEAR(frame.top - work.top, work.bottom - frame.bottom, 1);
}

// Puts text on the clipboard, as another program's copy would.
void setClipboardText(HWND owner, const std::wstring &text)
{
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    const HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(data), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(data);
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();
}

// Hebrew points by the dozen, typed, pasted or set in both text fields: the program goes
// on (Wine's text shaping crashed it from about 37 in a row), each run kept to 30 marks.
TEST_F(BrowserWindowTest, LongRunsOfPointsNeverCrashTheProgram)
{
    start(kBooks);
    const HWND window = m_window->handle();
    ShowWindow(window, SW_SHOW);
    const std::wstring points(100, L'\x05B8');       // qamats
    const std::wstring pointed = L"\x05D0" + points; // alef and its points
    const auto marksInARow = [](const std::wstring &text) {
        std::size_t most = 0, run = 0;
        for (const wchar_t c : text)
            most = std::max(most, run = platform::win32::isCombiningMark(c) ? run + 1 : 0);
        return most;
    };
    struct Case {
        const char *how;
        std::function<void(HWND)> enter;
        std::size_t length; // of the field's text after it
    };
    const Case cases[] = {
        {"typed",
         [&](HWND field) {
             for (const wchar_t c : pointed)
                 SendMessageW(field, WM_CHAR, c, 1);
         },
         31},
        {"pasted",
         [&](HWND field) {
             setClipboardText(field, pointed + L"\r\nnext line");
             SendMessageW(field, WM_PASTE, 0, 0);
         },
         31},
        {"replacing the selection",
         [&](HWND field) { SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(points.c_str())); }, 30},
        {"set", [&](HWND field) { SetWindowTextW(field, (pointed + L" " + points).c_str()); }, 62},
        {"pasted into the middle of a run",
         [&](HWND field) {
             SetWindowTextW(field, (L"\x05D0" + std::wstring(20, L'\x05B4')).c_str());
             SendMessageW(field, EM_SETSEL, 11, 11);
             setClipboardText(field, points);
             SendMessageW(field, WM_PASTE, 0, 0);
         },
         31},
    };
    for (const int id : {IdSearchBox, IdBooksFolderEdit}) {
        const HWND field = control(id);
        for (const Case &c : cases) {
            SetWindowTextW(field, L"");
            c.enter(field);
            UpdateWindow(field);
            const std::wstring text = platform::win32::textOf(field);
            EXPECT_EQ(text.size(), c.length) << c.how << " in " << id;
            EXPECT_EQ(marksInARow(text), platform::win32::kMaxMarksInARow) << c.how << " in " << id;
        }
    }
    // Pointed text as a reader writes it is taken whole.
    std::wstring verse;
    for (int k = 0; k < 200; ++k)
        verse += L"\x05D1\x05BC\x05B0";
    SetWindowTextW(control(IdSearchBox), L"");
    setClipboardText(window, verse);
    SendMessageW(control(IdSearchBox), WM_PASTE, 0, 0);
    EXPECT_EQ(platform::win32::textOf(control(IdSearchBox)), verse);
    EXPECT_TRUE(m_shown.empty());
}

// A paste longer than the search box takes is cut, and the reader told.
TEST_F(BrowserWindowTest, ALongPasteIsCutAndTold)
{
    start(kBooks);
    const HWND searchBox = control(IdSearchBox);
    setClipboardText(searchBox, std::wstring(40000, L'x'));
    SendMessageW(searchBox, WM_PASTE, 0, 0);
    EXPECT_EQ(platform::win32::textOf(searchBox).size(), static_cast<std::size_t>(kMaxSearchText));
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_NE(m_shown[0].text.find(std::to_string(kMaxSearchText)), std::string::npos) << m_shown[0].text;
    EXPECT_EQ(m_shown[0].icon, MessageIcon::Warning);
    // One that fits says nothing.
    m_shown.clear();
    SetWindowTextW(searchBox, L"");
    setClipboardText(searchBox, std::wstring(kMaxSearchText, L'y'));
    SendMessageW(searchBox, WM_PASTE, 0, 0);
    EXPECT_EQ(platform::win32::textOf(searchBox).size(), static_cast<std::size_t>(kMaxSearchText));
    EXPECT_TRUE(m_shown.empty());
}

TEST_F(BrowserWindowTest, AnErrorInAHandlerIsReportedAndTheWindowGoesOn)
{
    m_services.showAbout = [](HWND, const std::string &, double) { throw std::runtime_error("the box failed"); };
    start(kBooks);
    SendMessageW(m_window->handle(), WM_COMMAND, MAKEWPARAM(IdAboutMenu, 0), 0);
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(m_shown[0].caption, "Ondarel");
    EXPECT_EQ(m_shown[0].text, "the box failed");
    EXPECT_EQ(m_shown[0].icon, MessageIcon::Stop);
    // The window goes on.
    typeSearch("גמרא");
    click(IdSearchButton);
    EXPECT_EQ(rowCount(), 1);
}

// What a screen reader takes for a control's name on Windows: the text of the "Static"
// created just before it.
std::string nameOf(HWND control)
{
    const HWND label = GetWindow(control, GW_HWNDPREV);
    wchar_t className[32] = {};
    GetClassNameW(label, className, 32);
    if (_wcsicmp(className, L"Static") != 0)
        return "(no Static before it: " + platform::narrow(className) + ")";
    return platform::narrow(platform::win32::textOf(label));
}

TEST_F(BrowserWindowTest, FieldsAreNamedAndThePreviewNamesItsBook)
{
    start(kBooks);
    writeJpeg(m_folder / "books" / "a" / "thumbs" / "2.jpg", 120, 160, 0x0000FF);
    const std::pair<int, const char *> named[] = {
        {IdBookList, "רשימת הספרים"},
        {IdSearchBox, "חיפוש"},
        {IdBooksFolderEdit, "הספרים נמצאים בתיקיה:"},
        {IdSaveProgress, "התקדמות ההורדה"},
    };
    for (const auto &[id, name] : named)
        EXPECT_EQ(nameOf(control(id)), name) << id;

    key(IdBookList, VK_DOWN);
    EXPECT_EQ(platform::narrow(platform::win32::textOf(control(IdPreviewBox))), "בראשית");
    key(IdBookList, VK_DOWN);
    EXPECT_EQ(platform::narrow(platform::win32::textOf(control(IdPreviewBox))), "לא נמצאה תמונה");
}

// The rows as another process reads them (LVM_GETITEMTEXT, through memory of the list's
// process), while this thread answers the list's messages.
std::vector<std::string> rowsReadFromOutside(HWND list, int first, int rows)
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring reader = (fs::path(self).parent_path() / L"browser_list_reader.exe").wstring();
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 1 << 16))
        return {"(no pipe)"};
    const platform::KernelHandle reading(readEnd);
    platform::KernelHandle writing(writeEnd);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    std::wstring command = L"\"" + reader + L"\" " + std::to_wstring(reinterpret_cast<INT_PTR>(list)) + L" "
        + std::to_wstring(first) + L" " + std::to_wstring(rows);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION started{};
    const BOOL ok =
        CreateProcessW(reader.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started);
    writing.reset(); // the reader's is then the only write end: its end ends the output
    if (!ok)
        return {"(the reader did not start)"};
    const platform::KernelHandle thread(started.hThread), process(started.hProcess);
    // The reader's messages are answered while it runs.
    const DWORD until = GetTickCount() + 60000;
    while (MsgWaitForMultipleObjects(1, &started.hProcess, FALSE, 100, QS_ALLINPUT) != WAIT_OBJECT_0
           && GetTickCount() < until) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    std::string output;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(readEnd, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        output.append(buffer, got);
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(output.substr(start, end - start));
    return lines;
}

TEST_F(BrowserWindowTest, AnotherProcessReadsEachRowAsTitleAndAuthor)
{
    std::vector<std::array<std::string, 4>> books = kBooks;
    books.push_back({"5", "הלכות", "b", ""});
    start(books);
    EXPECT_EQ(rowsReadFromOutside(control(IdBookList), 0, 5),
              (std::vector<std::string>{"אבות, משה", "בראשית, יוסף", "גמרא, משה רבנו", "דברים, אהרן", "הלכות"}));
    // After a search the rows read the books found.
    typeSearch("משה");
    SendMessageW(control(IdSearchTitles), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(control(IdSearchAuthors), BM_SETCHECK, BST_CHECKED, 0);
    click(IdSearchButton);
    ASSERT_EQ(rowCount(), 2);
    EXPECT_EQ(rowsReadFromOutside(control(IdBookList), 0, 2),
              (std::vector<std::string>{"אבות, משה", "גמרא, משה רבנו"}));
}

// What a reader is told that no focus move tells: a search's count, Ctrl+A's selection;
// Alt+ה reaches the books-folder field that Tab passes by; no text holds a direction mark.
TEST_F(BrowserWindowTest, OutcomesAreSaidAndTheBooksFolderHasAnAccessKey)
{
    start(kBooks);
    const HWND window = m_window->handle();
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    testsupport::pumpUntil([&] { return GetActiveWindow() == window; }, 3000);
    const auto said = [this] { return platform::narrow(platform::win32::textOf(control(IdSpokenStatus))); };
    SendMessageW(control(IdSearchTitles), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(control(IdSearchAuthors), BM_SETCHECK, BST_CHECKED, 0);
    typeSearch("משה");
    key(IdSearchBox, VK_RETURN);
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(said(), "נמצאו 2 ספרים");

    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    key(IdBookList, 'A');
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(ListView_GetSelectedCount(control(IdBookList)), 2u);
    EXPECT_EQ(said(), "נבחרו 2 ספרים");

    SetFocus(control(IdBookList));
    SendMessageW(control(IdBookList), WM_SYSCHAR, L'\u05D4', LPARAM(1) << 29); // Alt+ה
    EXPECT_TRUE(testsupport::pumpUntil([&] { return GetFocus() == control(IdBooksFolderEdit); }))
        << "the focus is on " << GetFocus();

    for (const HWND parent : {window, control(IdPreviewPanel)})
        for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            const std::string text = platform::narrow(platform::win32::textOf(child));
            EXPECT_EQ(platform::withoutDirectionMarks(text), text) << GetDlgCtrlID(child);
        }
}
