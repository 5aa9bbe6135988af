/*
 * Implements the Win32 main window as the view of a BrowserPresenter. The constructor builds the
 * fonts, menu and controls, lays them out against the design places, and only then creates and
 * starts the presenter. Control events reach the presenter through callbacks bound in
 * buildControls. The presenter calls back into the view methods to refill the list, show the
 * preview, show messages and report a save run. The list holds no rows of its own: drawRow asks
 * the presenter which catalogue entry an index shows and draws that entry's title and author.
 * Dialogs go through BrowserWindowServices callbacks, and any of them may be empty.
 */
#include "browser/win32/browserwindow.h"

#include "browser/win32/picture.h"

#include "about/win32/aboutbox.h"
#include "browser/core/layout.h"
#include "browser/core/windowtexts.h"
#include "platform/codec.h"
#include "platform/win32/messageloop.h"
#include "platform/windows/wide.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace browser::win32 {
namespace {

using namespace platform::win32;

std::wstring wide(const char *utf8)
{
    return platform::widen(utf8);
}

// At most kMaxShownCharacters bytes are converted. The code page has one byte per character, so
// this bounds the characters shown for very long catalogue text.
std::wstring fromWin1255(std::string_view bytes)
{
    const std::u16string text = platform::win1255ToUtf16(bytes.substr(0, kMaxShownCharacters));
    return std::wstring(text.begin(), text.end());
}

std::string toWin1255(const std::wstring &text)
{
    // wchar_t is 16 bits on Windows, so the wide string's units copy straight into a u16string.
    return platform::utf16ToWin1255(std::u16string(text.begin(), text.end()));
}

Key keyOf(UINT virtualKey)
{
    // Only Enter is told apart; every other key reaches the presenter as Key::Other.
    return virtualKey == VK_RETURN ? Key::Enter : Key::Other;
}

} // namespace

BrowserWindowServices systemServices()
{
    BrowserWindowServices services;
    services.showMessage = [](HWND owner, const std::string &caption, const std::string &text, MessageIcon icon) {
        platform::win32::showMessage(owner, caption, text, icon);
    };
    services.askSaveFile = [](HWND owner, const std::optional<std::string> &nativeFolder, const std::string &fileName) {
        return platform::win32::askSaveFile(owner, nativeFolder, fileName, L"*.pdf");
    };
    services.showAbout = [](HWND owner, const std::string &title, double version) {
        about::win32::showAboutBox(owner, title, version);
    };
    services.chooseFont = [](HWND owner, UINT dpi, const FontChoice &current) {
        return platform::win32::chooseFont(owner, dpi, current);
    };
    // The custom colours live in an array shared by the lambda. The colour dialog's custom choices
    // therefore persist between calls and across copies of the services.
    services.chooseColour = [custom = std::make_shared<std::array<COLORREF, 16>>()](HWND owner, COLORREF current) {
        return platform::win32::chooseColour(owner, current, *custom);
    };
    return services;
}

BrowserWindow::BrowserWindow(DataFile &dataFile, BrowserWindowServices services)
    : m_dataFile(dataFile), m_services(std::move(services))
{
    setErrorCaption(std::string(kApplicationTitle));
    static const WindowClass kWindowClass{L"KelidorBrowser", 0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), 1};
    constexpr DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    constexpr DWORD exStyle = WS_EX_LAYOUTRTL | WS_EX_CONTROLPARENT;
    create(kWindowClass, exStyle, platform::widen(kWindowCaption), style, nullptr,
           {CW_USEDEFAULT, CW_USEDEFAULT, 1254, 620});
    setEndsProgram();

    makeFonts();
    // A negative lfHeight asks GDI for the character height in pixels, not the cell height, here
    // scaled to the window's DPI.
    m_listFont.font.lfHeight = -scaled(kFontPixels);
    m_listFont.font.lfWeight = FW_NORMAL;
    m_listFont.font.lfCharSet = DEFAULT_CHARSET;
    wcscpy(m_listFont.font.lfFaceName, kDesignFace);
    m_listFont.colour = GetSysColor(COLOR_WINDOWTEXT);
    // Remembers the DPI the list font's height was made for, so onDpiChanged can rescale it.
    m_listFontDpi = dpi();
    buildMenu();
    // buildControls uses m_windowFont, so makeFonts must run first. applyListFont then needs the
    // list that buildControls creates.
    buildControls();
    applyListFont();

    setDesignClientSize(places::clientArea.width, places::clientArea.height);
    layOut();
    m_preview.reset(scaled(places::previewArea.width), scaled(places::previewArea.height));

    BrowserView &view = *this;
    // With a system service, the presenter is also given the system and the settings. It is
    // created after every control exists. drawRow and rowText can run before it and check for a
    // null presenter.
    m_presenter = m_services.system
        ? std::make_unique<BrowserPresenter>(m_dataFile, view, *m_services.system, m_services.settings)
        : std::make_unique<BrowserPresenter>(m_dataFile, view);
    m_presenter->start();
}

BrowserWindow::~BrowserWindow()
{
    m_presenter.reset(); // stops a save while the window still stands
    m_annotation.clear();
    destroy();
}

// Looks in the window first, then in the preview panel. The panel's children, such as the preview
// and the books folder field, are not direct children of the window.
HWND BrowserWindow::control(int id) const
{
    const HWND inWindow = GetDlgItem(handle(), id);
    return inWindow ? inWindow : GetDlgItem(m_panel.handle(), id);
}

void BrowserWindow::makeFonts()
{
    m_windowFont = makeFont(kDesignFace, kFontPixels, dpi());
    // MulDiv by 96/72 turns the notice's points into pixels at 96 DPI, which makeFont then scales
    // to dpi(). Twelve points, say, gives 16 design pixels.
    m_noticeFont = makeFont(kDesignFace, MulDiv(kNoticeFontPoints, 96, 72), dpi());
}

void BrowserWindow::buildMenu()
{
    const HMENU bar = CreateMenu();
    const HMENU view = CreatePopupMenu();
    // Each item with its first letter as its access key; F10 and Alt reach the bar.
    AppendMenuW(view, MF_STRING, IdFontMenu, wide("&גופן").c_str());
    AppendMenuW(view, MF_STRING, IdBackgroundMenu, wide("&רקע").c_str());
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), wide("&תצוגה").c_str());
    AppendMenuW(bar, MF_STRING, IdAboutMenu, wide("&אודות").c_str());
    SetMenu(handle(), bar); // destroyed with the window
}

void BrowserWindow::buildControls()
{
    const HWND window = handle();
    const HFONT font = m_windowFont.get();
    // Every button gets the shared window font. clicked may be empty, as it is for the two radio
    // buttons.
    auto button = [&](Button &made, const char *caption, DWORD style, int id, std::function<void()> clicked,
                      bool hidden = false) {
        const std::wstring text = wide(caption);
        made.create(*this, window, {L"BUTTON", text, style, 0, id, font, hidden}, std::move(clicked));
    };
    // Created in the Tab key's order (set again from the design's at the end), so that
    // each field comes right after the "Static" that names it.
    ListView::Events rows;
    rows.drawRow = [this](HDC dc, const RECT &row, int index, bool) { drawRow(dc, row, index); };
    rows.currentRowChanged = [this](int row, int previous) { m_presenter->currentRowChanged(row, previous); };
    rows.pressed = [this](int row) { m_presenter->listMousePressed(row); };
    rows.moved = [this](int row) { m_presenter->listMouseMoved(row); };
    rows.released = [this](int row) { m_presenter->listMouseReleased(row); };
    rows.doubleClicked = [this](int) { m_presenter->listDoubleClicked(); };
    // GetKeyState is negative while Ctrl is held. Ctrl+A selects all and never reaches
    // listKeyDown. Only Ctrl+A and Enter return true.
    rows.keyDown = [this](UINT key) {
        if (key == 'A' && GetKeyState(VK_CONTROL) < 0) {
            m_presenter->selectAllPressed();
            return true;
        }
        m_presenter->listKeyDown(keyOf(key));
        return key == VK_RETURN;
    };
    rows.rowText = [this](int row) {
        // The text spoken for a row is empty while no presenter exists yet.
        return m_presenter ? platform::widen(m_presenter->spokenRow(row)) : std::wstring();
    };
    nameNextControl(window, platform::widen(kBookListName));
    m_list.create(*this, window, {nullptr, L"", WS_TABSTOP, WS_EX_CLIENTEDGE, IdBookList, font}, std::move(rows));

    EditBox::Events keys;
    keys.keyDown = [this](UINT key) {
        // Each key down sends the whole current search text and field. Each key up sends only the
        // raw box text in the code page.
        m_presenter->searchBoxKeyDown(keyOf(key), searchText(), searchField());
        return key == VK_RETURN;
    };
    keys.keyUp = [this](UINT key) { m_presenter->searchBoxKeyUp(keyOf(key), toWin1255(m_searchBox.text())); };
    keys.cut = [this] { m_presenter->searchTextCut(); };
    nameNextControl(window, platform::widen(kSearchBoxName));
    m_searchBox.create(
        *this, window,
        {L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE | WS_EX_RTLREADING, IdSearchBox, font},
        std::move(keys));
    // EM_LIMITTEXT caps the box at kMaxSearchText characters.
    SendMessageW(m_searchBox.handle(), EM_LIMITTEXT, kMaxSearchText, 0);
    button(m_searchButton, "חפש", WS_TABSTOP | BS_PUSHBUTTON, IdSearchButton,
           [this] { m_presenter->searchPressed(searchText(), searchField()); });
    // WS_GROUP on the first radio starts a group that the second radio, without it, joins. The
    // arrow keys move between the two, and only the first is a tab stop.
    button(m_searchTitles, "חיפוש בספרים", WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, IdSearchTitles, {});
    button(m_searchAuthors, "חיפוש במחברים", BS_AUTORADIOBUTTON, IdSearchAuthors, {});
    m_searchTitles.setChecked(true);
    // BN_CLICKED comes from the reader's click or Space only, never from the presenter's BM_SETCHECK.
    button(m_flexibleSearch, "חיפוש גמיש", WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX, IdFlexibleSearch,
           [this] { m_presenter->flexibleSearchToggled(m_flexibleSearch.checked()); });
    button(m_allBooksButton, "כל הספרים", WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON, IdAllBooksButton,
           [this] { m_presenter->allBooksPressed(); });
    button(m_saveButton, "הורדת ספר", WS_TABSTOP | BS_PUSHBUTTON, IdSaveButton, [this] { m_presenter->savePressed(); });
    // Shown only while a save runs.
    button(
        m_cancelSaveButton, "ביטול", WS_TABSTOP | BS_PUSHBUTTON, IdCancelSaveButton,
        [this] { m_presenter->cancelSavePressed(); }, true);
    nameNextControl(window, platform::widen(kSaveProgressName));
    // Created hidden, like the cancel button; saveStarted shows it.
    m_saveProgress = createControl(window, {PROGRESS_CLASSW, L"", 0, 0, IdSaveProgress, nullptr, true});
    // Hidden buttons: reached only through the program.
    button(
        m_openButton, "פתח", BS_PUSHBUTTON, IdOpenButton, [this] { m_presenter->openPressed(); }, true);
    button(
        m_aboutButton, "אודות", BS_PUSHBUTTON, IdAboutButton, [this] { m_presenter->aboutPressed(); }, true);
    m_titleHeading.create(window, IdTitleHeading, platform::widen(kTitleHeading),
                          DT_RTLREADING | DT_RIGHT | DT_SINGLELINE);
    m_authorHeading.create(window, IdAuthorHeading, platform::widen(kAuthorHeading),
                           DT_RTLREADING | DT_RIGHT | DT_SINGLELINE);

    // The panel is mirrored with the window; its children are not: the preview is copied
    // as it is and the books folder reads left to right.
    m_panel.create(window, IdPreviewPanel, WS_EX_NOINHERITLAYOUT | WS_EX_CONTROLPARENT);
    m_preview.create(m_panel.handle(), IdPreviewBox);
    m_preview.setDoubleClicked([this] { m_presenter->openPressed(); });
    m_annotation.setRole(m_preview.handle(), ROLE_SYSTEM_GRAPHIC);
    m_booksFolderLabel.create(m_panel.handle(), IdBooksFolderLabel, platform::widen(kBooksFolderCaption),
                              DT_RTLREADING | DT_RIGHT | DT_SINGLELINE, false, true);
    // Skipped by Tab, still editable.
    nameNextControl(m_panel.handle(), platform::widen(kBooksFolderLabel));
    m_booksFolderBox.create(*this, m_panel.handle(),
                            {L"EDIT", fromWin1255(kDesignBooksFolder), ES_AUTOHSCROLL, 0, IdBooksFolderEdit, nullptr});
    // This handle also marks the window as built: WM_SIZE lays out only once it is set.
    m_booksFolderEdit = m_booksFolderBox.handle();
    // Hidden until showSaveOutcome gives it text.
    m_saveOutcome.create(window, IdSaveOutcome, L"", DT_RTLREADING | DT_RIGHT | DT_SINGLELINE | DT_VCENTER, true);
    // Last: a "Static" names the field after it, and this one is said, not a name.
    m_spokenStatus.create(window, IdSpokenStatus);
    setFontOfTree(window, font);
    // The design's names of the controls the Tab key reaches (the Qt window's object names).
    const NamedControl named[] = {
        {"ListBox1", m_list.handle()},
        {"Edit2", m_searchBox.handle()},
        {"Button2", m_searchButton.handle()},
        {"RadioButton1", m_searchTitles.handle()},
        {"RadioButton2", m_searchAuthors.handle()},
        {"FlexibleSearch", m_flexibleSearch.handle()},
        {"Button3", m_allBooksButton.handle()},
        {"Button5", m_saveButton.handle()},
        {"CancelSave", m_cancelSaveButton.handle()},
    };
    // The tab order is set last, once every named control exists.
    setTabOrder(window, kTabOrder, named);
    // The list gets the focus once the window is shown: focusing a control of a hidden
    // window would activate it and take the keyboard from the window the user is in.
}

void BrowserWindow::applyListFont()
{
    m_listFontObject.reset(CreateFontIndirectW(&m_listFont.font));
    const HFONT font = m_listFontObject.get();
    // The row height follows the new font's height, so a larger font gives taller rows.
    m_list.setFont(font, listRowHeight(fontHeight(m_list.handle(), font)));
    // Only the text colour changes; the list keeps its current background.
    m_list.setColours(m_list.background(), m_listFont.colour);
}

void BrowserWindow::layOut()
{
    RECT client;
    GetClientRect(handle(), &client);
    // The client size goes back to design units for the layout, and place scales each design
    // rectangle again.
    const WindowLayout layout = layoutForClientSize(unscaled(client.right), unscaled(client.bottom));
    // Labels widen to their caption; at least their design width.
    auto shownWidth = [this](const Label &label, int designWidth) {
        // A caption measured at 80 design units in a label designed 60 wide gives 82; a shorter
        // caption keeps 60.
        return std::max(designWidth, unscaled(label.textWidth()) + 2);
    };

    // Redrawing is off while the controls move, then a single RedrawWindow paints the window and
    // all its children.
    SendMessageW(handle(), WM_SETREDRAW, FALSE, 0);
    place(m_searchBox.handle(), places::searchBox);
    place(m_searchButton.handle(), places::searchButton);
    place(m_searchTitles.handle(), places::searchTitlesRadio);
    place(m_searchAuthors.handle(), places::searchAuthorsRadio);
    place(m_flexibleSearch.handle(), places::flexibleSearchBox);
    place(m_allBooksButton.handle(), places::allBooksButton);
    place(m_openButton.handle(), places::openButton);
    place(m_aboutButton.handle(), places::aboutButton);
    place(m_list.handle(), {places::bookList.left, places::bookList.top, layout.listWidth, layout.listHeight});
    // The headings keep their left edge over the quarters of the list.
    place(m_titleHeading.handle(),
          {layout.titleHeadingLeft, places::titleHeading.top, shownWidth(m_titleHeading, places::titleHeading.width),
           places::titleHeading.height});
    place(m_authorHeading.handle(),
          {layout.authorHeadingLeft, places::authorHeading.top,
           shownWidth(m_authorHeading, places::authorHeading.width), places::authorHeading.height});
    place(m_saveButton.handle(),
          {places::saveButton.left, layout.saveButtonTop, places::saveButton.width, places::saveButton.height});
    place(m_cancelSaveButton.handle(),
          {places::cancelSaveButton.left, layout.cancelSaveButtonTop, places::cancelSaveButton.width,
           places::cancelSaveButton.height});
    place(m_saveProgress,
          {places::saveProgress.left, layout.saveProgressTop, places::saveProgress.width, places::saveProgress.height});
    // As wide as its text, keeping the progress's right edge: it reads right to left.
    const int outcomeWidth = shownWidth(m_saveOutcome, places::saveProgress.width);
    // The outcome keeps the progress bar's right edge: with that edge at 400 and a width of 120,
    // its left is 280.
    place(m_saveOutcome.handle(),
          {places::saveProgress.right() - outcomeWidth, layout.saveProgressTop, outcomeWidth,
           places::saveProgress.height});
    place(m_panel.handle(),
          {layout.panelLeft, layout.panelTop, places::previewPanel.width, places::previewPanel.height});
    // Inside the panel, at their design places.
    place(m_preview.handle(), places::previewArea);
    {
        // The folder label widens to the left: it keeps its right edge.
        const platform::DesignRect &where = places::booksFolderLabel;
        const int width = shownWidth(m_booksFolderLabel, where.width);
        place(m_booksFolderLabel.handle(), {where.right() - width, where.top, width, where.height});
    }
    place(m_booksFolderEdit, places::booksFolderEdit);
    // drawRow reads these tab units to find where the author column starts.
    m_tabUnits = layout.tabUnits;
    SendMessageW(handle(), WM_SETREDRAW, TRUE, 0);
    RedrawWindow(handle(), nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void BrowserWindow::showCentred()
{
    showCentredFocusing(m_list.handle());
}

int BrowserWindow::runMessageLoop(HWND window)
{
    return platform::win32::runWindowMessageLoop(window);
}

void BrowserWindow::reportError(const std::string &text)
{
    showMessage(std::string(kApplicationTitle), text, MessageIcon::Stop);
}

LRESULT BrowserWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        // WM_SIZE also arrives while the window is being created, before the controls exist.
        if (m_booksFolderEdit) // built
            layOut();
        return 0;
    case WM_SYSCOMMAND:
        // Alt and the books folder's access key, which no menu item has: the field that
        // Tab passes by takes the keys.
        if ((wParam & 0xFFF0) == SC_KEYMENU && static_cast<wchar_t>(lParam) == kBooksFolderAccessKey) {
            SetFocus(m_booksFolderEdit);
            return 0;
        }
        break;
    case WM_MENUCHAR:
        // The same key, once the menu bar looked for it among its items: the menu closes
        // and the field takes the keys.
        if (static_cast<wchar_t>(LOWORD(wParam)) == kBooksFolderAccessKey) {
            // Posted rather than done at once, so the focus moves only after the menu has closed.
            post([this] { SetFocus(m_booksFolderEdit); });
            return MAKELRESULT(0, MNC_CLOSE);
        }
        break;
    case WM_GETMINMAXINFO: {
        // Smaller, the preview would cover the search controls.
        const SIZE least = frameSizeForDesignClient(minimumClientArea.width, minimumClientArea.height);
        auto *limits = reinterpret_cast<MINMAXINFO *>(lParam);
        // Sets the smallest frame the user can drag to, from the design's minimum client area.
        limits->ptMinTrackSize = {least.cx, least.cy};
        return 0;
    }
    case WM_SETCURSOR:
        // Only over the client area; the frame and its borders keep their usual cursors.
        if (m_cursorBusy && LOWORD(lParam) == HTCLIENT) {
            SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING)); // busy, yet the cancel button is reached
            return TRUE;
        }
        break;
    default:
        break;
    }
    return defaultProcedure(message, wParam, lParam);
}

void BrowserWindow::onClose()
{
    // The presenter decides what closing does, for example while a save runs.
    m_presenter->closing();
}

void BrowserWindow::onCommand(int id, int)
{
    switch (id) {
    case IdFontMenu:
        chooseListFont();
        break;
    case IdBackgroundMenu:
        chooseListColour();
        break;
    case IdAboutMenu:
        m_presenter->aboutPressed();
        break;
    case IDCANCEL: // Esc
        m_presenter->escapePressed();
        break;
    default:
        break;
    }
}

void BrowserWindow::onDpiChanged()
{
    makeFonts();
    setFontOfTree(handle(), m_windowFont.get());
    // The list keeps its chosen size in points.
    m_listFont.font.lfHeight =
        MulDiv(m_listFont.font.lfHeight, static_cast<int>(dpi()), static_cast<int>(m_listFontDpi));
    m_listFontDpi = dpi();
    applyListFont();
    layOut();
    // The preview is drawn afresh at the new size.
    m_preview.reset(scaled(places::previewArea.width), scaled(places::previewArea.height));
    // The flag is cleared and the presenter redraws the preview at the new size. The show methods
    // set the flag again.
    if (std::exchange(m_previewShown, false))
        m_presenter->showPreview();
}

void BrowserWindow::drawRow(HDC dc, const RECT &row, int index)
{
    const int entry = m_presenter ? m_presenter->entryAt(index) : -1;
    // A negative entry, or no presenter yet, leaves the row blank.
    if (entry < 0)
        return;
    const Catalogue &catalogue = m_dataFile.catalogue();
    const std::wstring title = fromWin1255(catalogue.title(entry));
    const std::wstring author = fromWin1255(catalogue.author(entry));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The list is mirrored: its left is the row's start on the right.
    SIZE titleSize{};
    GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &titleSize);
    // The author column's start depends on the title's measured width, so a long title pushes its
    // author further along.
    const int authorStart =
        authorColumnStart(static_cast<int>(titleSize.cx), m_tabUnits, static_cast<int>(metrics.tmAveCharWidth));
    const UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_RTLREADING | DT_LEFT;
    // The row's margin at each end, at this DPI. The title is not clipped to its measured
    // width: a mirrored row cut its first letter's edge.
    const int margin = scaled(kRowMargin);
    RECT titleRect{row.left + margin, row.top, row.left + margin + std::max<int>(titleSize.cx, 0) + 1, row.bottom};
    DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &titleRect, flags | DT_NOCLIP);
    RECT authorRect{row.left + margin + authorStart, row.top, row.right - margin, row.bottom};
    // The author is drawn only if space is left after its start and the margin.
    if (authorRect.left < authorRect.right)
        DrawTextW(dc, author.c_str(), static_cast<int>(author.size()), &authorRect, flags);
}

SearchField BrowserWindow::searchField() const
{
    // Authors whenever the titles radio is not checked.
    return m_searchTitles.checked() ? SearchField::Titles : SearchField::Authors;
}

SearchText BrowserWindow::searchText() const
{
    const std::wstring typed = m_searchBox.text();
    const std::u16string text(typed.begin(), typed.end());
    // The box's UTF-16 text passes through UTF-8 to searchTextFromUtf8, which gives the exact and
    // flexible code page texts together.
    return searchTextFromUtf8(platform::utf16ToUtf8(text));
}

// --- the view ---

void BrowserWindow::showSearchedText(const std::string &win1255)
{
    m_searchBox.setText(fromWin1255(win1255));
}

std::string BrowserWindow::booksFolderText() const
{
    return toWin1255(textOf(m_booksFolderEdit));
}

void BrowserWindow::setBooksFolderText(const std::string &win1255)
{
    SetWindowTextW(m_booksFolderEdit, fromWin1255(win1255).c_str());
}

void BrowserWindow::refillList()
{
    // One call however many rows: the list keeps no data of its own.
    m_list.setRowCount(static_cast<int>(m_presenter->rows().size()));
}

bool BrowserWindow::showThumbnail(const std::string &nativePath)
{
    const auto picture = decodePicture(nativePath, m_preview.width(), m_preview.height());
    // When decoding fails, the preview and m_previewShown are left as they were.
    if (!picture)
        return false;
    m_preview.showPicture(picture->width, picture->height, picture->pixels.data());
    m_previewShown = true;
    return true;
}

void BrowserWindow::showNoPictureNotice()
{
    m_preview.showNotice(platform::widen(kNoPictureNotice), m_noticeFont.get(), RGB(255, 0, 0));
    m_previewShown = true;
}

void BrowserWindow::describePreview(const std::string &text)
{
    // The preview's name follows the book it shows.
    m_annotation.setName(m_preview.handle(), platform::widen(text));
}

void BrowserWindow::showMessage(const std::string &caption, const std::string &text, MessageIcon icon)
{
    // Without a service, the message is dropped silently.
    if (m_services.showMessage)
        m_services.showMessage(handle(), caption, text, icon);
}

std::optional<std::string> BrowserWindow::askSaveFile(const std::optional<std::string> &nativeFolder,
                                                      const std::string &fileName)
{
    // Without a service, the result is the same as the reader cancelling the dialog.
    if (!m_services.askSaveFile)
        return std::nullopt;
    return m_services.askSaveFile(handle(), nativeFolder, fileName);
}

void BrowserWindow::showAbout(const std::string &title, double version)
{
    if (m_services.showAbout)
        m_services.showAbout(handle(), title, version);
}

void BrowserWindow::chooseListFont()
{
    if (!m_services.chooseFont)
        return;
    // The current font is passed in so the dialog opens on it.
    const auto chosen = m_services.chooseFont(handle(), dpi(), m_listFont);
    if (!chosen)
        return;
    // Face, size, style, effects, script and colour, all at once.
    m_listFont = *chosen;
    applyListFont();
}

void BrowserWindow::chooseListColour()
{
    if (!m_services.chooseColour)
        return;
    // Only the background changes; the text colour stays that of the list font.
    if (const auto chosen = m_services.chooseColour(handle(), m_list.background()))
        m_list.setColours(*chosen, m_listFont.colour);
}

// --- the save run: told on the window's thread, its progress and end posted from its worker ---

void BrowserWindow::saveStarted(int total)
{
    // WM_SETCURSOR reads this flag. Disabling the save button keeps a second run from starting,
    // and the progress range runs from 0 to total.
    m_cursorBusy = true;
    EnableWindow(m_saveButton.handle(), FALSE);
    SendMessageW(m_saveProgress, PBM_SETRANGE32, 0, total);
    SendMessageW(m_saveProgress, PBM_SETPOS, 0, 0);
    ShowWindow(m_saveOutcome.handle(), SW_HIDE);
    ShowWindow(m_saveProgress, SW_SHOW);
    ShowWindow(m_cancelSaveButton.handle(), SW_SHOW);
}

void BrowserWindow::showSaveProgress(int done, int total)
{
    // The range is set again with every report, so a total that differs from saveStarted's takes
    // effect.
    SendMessageW(m_saveProgress, PBM_SETRANGE32, 0, total);
    SendMessageW(m_saveProgress, PBM_SETPOS, static_cast<WPARAM>(done), 0);
}

void BrowserWindow::saveEnded()
{
    // Restores only the button and the cursor. The progress bar and cancel button stay until
    // showSaveOutcome hides them.
    EnableWindow(m_saveButton.handle(), TRUE);
    m_cursorBusy = false;
}

void BrowserWindow::showSaveOutcome(const std::string &text)
{
    ShowWindow(m_cancelSaveButton.handle(), SW_HIDE);
    ShowWindow(m_saveProgress, SW_HIDE);
    m_saveOutcome.setText(platform::widen(text));
    // The outcome's width follows its text, so the layout runs after the text is set and before
    // the label is shown.
    layOut();
    ShowWindow(m_saveOutcome.handle(), SW_SHOW);
}

FocusControl BrowserWindow::focusedControl() const
{
    const HWND focus = Window::focusedControl();
    if (!focus)
        return FocusControl::None;
    if (focus == m_saveButton.handle())
        return FocusControl::SaveButton;
    if (focus == m_cancelSaveButton.handle())
        return FocusControl::CancelSaveButton;
    return FocusControl::Other;
}

void BrowserWindow::moveFocus(FocusControl control)
{
    // Any other value leaves the focus where it is.
    if (control == FocusControl::SaveButton)
        focusControl(m_saveButton.handle());
    else if (control == FocusControl::CancelSaveButton)
        focusControl(m_cancelSaveButton.handle());
}

void BrowserWindow::announce(const std::string &text)
{
    // Direction marks are removed before the text is spoken.
    m_spokenStatus.say(platform::widen(platform::withoutDirectionMarks(text)));
}

} // namespace browser::win32
