// The Win32 main window driven through its controls, found by their ids: events reach
// the presenter, and what the presenter asks shows in the controls.
#include "browser/win32/browserwindow.h"

#include "platform/codec.h"
#include "platform/windows/wide.h"
#include "platform/windows/dpi.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace browser;
using namespace browser::win32;
namespace fs = std::filesystem;

namespace {

struct Shown {
    std::string caption, text;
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
        m_folder = fs::path(base) / (L"kelidor-win-" + std::to_wstring(GetCurrentProcessId()) + L"-"
                                     + std::to_wstring(++s_count));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "books");
        m_services.showMessage = [this](HWND, const std::string &caption, const std::string &text, MessageIcon) {
            m_shown.push_back({caption, text});
        };
        m_services.askSaveFile = [this](HWND, const std::optional<std::string> &, const std::string &name) {
            m_proposedName = name;
            return m_saveAnswer;
        };
    }
    void TearDown() override
    {
        m_window.reset();
        m_dataFile.reset();
        fs::remove_all(m_folder);
        CoUninitialize();
    }

    std::string booksFolder() const { return platform::utf8ToWin1255(platform::narrow((m_folder / "books").wstring())) + "\\"; }

    // data.txt with the books folder and the entries (id, title, subfolder, author; UTF-8).
    void start(const std::vector<std::array<std::string, 4>> &entries)
    {
        std::string data = booksFolder() + "\r\n";
        for (const auto &entry : entries)
            data += entry[0] + "\t" + toBytes(entry[1].c_str()) + "\t" + entry[2] + "\t" + toBytes(entry[3].c_str()) + "\r\n";
        writeBytes(m_folder / "data.txt", data);
        m_dataFile = std::make_unique<DataFile>(platform::narrow((m_folder / "data.txt").wstring()));
        m_window = std::make_unique<BrowserWindow>(*m_dataFile, m_services);
    }

    HWND control(int id) const
    {
        const HWND inWindow = m_window->control(id);
        return inWindow ? inWindow : GetDlgItem(m_window->control(IdPreviewPanel), id);
    }
    int rowCount() const { return static_cast<int>(SendMessageW(control(IdBookList), LB_GETCOUNT, 0, 0)); }
    int caret() const { return static_cast<int>(SendMessageW(control(IdBookList), LB_GETCARETINDEX, 0, 0)); }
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
    WindowServices m_services;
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
    if (frame.right - frame.left < GetSystemMetrics(SM_CXSCREEN) && frame.bottom - frame.top < GetSystemMetrics(SM_CYSCREEN)) {
        EXPECT_EQ(client.right, MulDiv(1238, int(dpi), 96));
        EXPECT_EQ(client.bottom, MulDiv(562, int(dpi), 96));
    }
    EXPECT_FALSE(GetWindowLongW(control(IdOpenButton), GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(GetWindowLongW(control(IdAboutButton), GWL_STYLE) & WS_VISIBLE);
    const LONG listStyle = GetWindowLongW(control(IdBookList), GWL_STYLE);
    EXPECT_EQ(listStyle & (LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_EXTENDEDSEL), LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_EXTENDEDSEL);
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
    EXPECT_EQ(SendMessageW(control(IdBookList), LB_GETSELCOUNT, 0, 0), 0);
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

TEST_F(BrowserWindowTest, PreviewPictureAndNotice)
{
    start(kBooks);
    writeJpeg(m_folder / "books" / "a" / "thumbs" / "2.jpg", 1200, 1600, 0x0000FF); // blue
    const int w = m_window->previewWidth(), h = m_window->previewHeight();
    EXPECT_EQ(m_window->previewPixel(w / 2, h / 2), 0xFFFFFFu); // white until a row is picked

    key(IdBookList, VK_DOWN); // row 1: its picture, stretched over the whole area
    ASSERT_EQ(caret(), 1);
    for (const auto &[x, y] : {std::pair{0, 0}, {w - 1, h - 1}, {w / 2, h / 2}})
        EXPECT_TRUE(closeTo(m_window->previewPixel(x, y), 0x0000FF)) << x << "," << y << " " << std::hex << m_window->previewPixel(x, y);

    key(IdBookList, VK_DOWN); // row 2 has no picture: red notice on white
    int red = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            red += closeTo(m_window->previewPixel(x, y), 0xFF0000);
    EXPECT_GT(red, 50);
    EXPECT_EQ(m_window->previewPixel(0, 0), 0xFFFFFFu);

    // A damaged file is no picture either.
    writeBytes(m_folder / "books" / "b" / "thumbs" / "4.jpg", std::string("\xFF\xD8\xFF\xE0 broken", 12));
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
        SendMessageW(list, LB_SETSEL, TRUE, row);
    click(IdSaveButton);
    EXPECT_EQ(m_proposedName, "all.pdf");
    for (int i = 0; i < 500 && !IsWindowEnabled(control(IdSaveButton)) ; ++i) {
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
    size_t files = 0;
    for ([[maybe_unused]] const auto &file : fs::directory_iterator(m_folder / "out"))
        ++files;
    EXPECT_EQ(files, 3u); // no temporary file left
}

} // namespace
