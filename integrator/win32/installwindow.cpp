/*
 * Implements the install tool's window on Win32 and is the InstallView that InstallPresenter draws
 * through. It builds the controls in Tab order, places them in design units that are scaled to the
 * window's DPI, and forwards each click and keystroke to the presenter. The presenter is made last
 * in the constructor, after every control exists, and is reset first in the destructor and in
 * onClose. Error, message and about boxes go through InstallWindowServices; when one of those
 * callbacks is empty, the matching view call does nothing.
 */
#include "integrator/win32/installwindow.h"

#include "integrator/core/installlayout.h"

#include "about/win32/aboutbox.h"
#include "platform/codec.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/locale.h"
#include "platform/windows/wide.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace integrator::win32 {
namespace {

using namespace platform::win32;

// WS_CLIPCHILDREN keeps the parent's painting off the areas its child controls cover.
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// Hebrew text reads right to left inside each control; the window itself is not mirrored.
constexpr DWORD kRightToLeft = WS_EX_RTLREADING | WS_EX_RIGHT;
// BS_RIGHTBUTTON puts the box on the right of its caption and BS_RIGHT aligns the caption right,
// the side where Hebrew reading starts.
constexpr DWORD kCheckStyle = WS_TABSTOP | BS_AUTOCHECKBOX | BS_RIGHTBUTTON | BS_RIGHT;

} // namespace

// Connects both callbacks to the platform's message box and the shared about box; the window calls
// each one only when it is set.
InstallWindowServices systemServices()
{
    InstallWindowServices services;
    services.showMessage = [](HWND owner, const std::string &caption, const std::string &text,
                              platform::MessageIcon icon) { platform::win32::showMessage(owner, caption, text, icon); };
    services.showAbout = [](HWND owner, const std::string &title, double version) {
        about::win32::showAboutBox(owner, title, version);
    };
    return services;
}

// The order matters: controls need the window handle and its DPI, and layOut needs the design
// client size. The presenter comes last because start() already calls back into the view, for
// example showFolderRows and showCollectionDrive, and those calls touch the controls.
InstallWindow::InstallWindow(InstallServices services, InstallWindowServices windowServices)
    : m_caption(services.caption), m_services(std::move(windowServices))
{
    setErrorCaption(m_caption);
    // A function-local static, so every window shares one class description.
    static const WindowClass kWindowClass{L"KelidorInstallWindow", 0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), 1};
    create(kWindowClass, 0, platform::widen(kWindowCaption), kStyle, nullptr);
    setEndsProgram();
    makeFonts();
    buildControls();
    setDesignClientSize(layout::kClientWidth, layout::kClientHeight);
    layOut();
    m_presenter = std::make_unique<InstallPresenter>(static_cast<InstallView &>(*this), std::move(services));
    m_presenter->start();
}

InstallWindow::~InstallWindow()
{
    m_presenter.reset(); // stops a run while the controls still stand
    destroy();
}

void InstallWindow::makeFonts()
{
    // Both fonts follow the window's current DPI; onDpiChanged rebuilds them when it changes.
    m_font = makeFont(kDesignFace, layout::kFontPixels, dpi());
    m_smallFont = makeFont(kDesignFace, layout::kProgressFontPixels, dpi());
}

void InstallWindow::buildControls()
{
    const HWND window = handle();
    const HFONT font = m_font.get();
    // Created in the Tab key's order (set again from the design's at the end), so that
    // each field comes right after the "Static" that names it.
    m_copyButton.create(
        *this, window,
        {L"BUTTON", L"העתק", WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, WS_EX_RTLREADING, IdCopyButton, font},
        [this] { m_presenter->copyPressed(); });
    m_prefixBox.create(*this, window, {L"BUTTON", L"הוספת K", kCheckStyle, kRightToLeft, IdPrefixBox, font},
                       [this] { m_presenter->prefixToggled(m_prefixBox.checked()); });
    m_prefixBox.setChecked(true);
    ListBox::Events rows;
    rows.drawRow = [this](HDC dc, const RECT &row, int index, bool) { drawFolderRow(dc, row, index); };
    // A negative index means the double click landed on no row, and it is ignored.
    rows.doubleClicked = [this](int row) {
        if (row >= 0)
            m_presenter->folderOpened(static_cast<std::size_t>(row));
    };
    // Returning true marks the key as handled. Only Enter is taken, to open the selected folder;
    // every other key goes on to the list as usual.
    rows.keyDown = [this](UINT key) {
        if (key != VK_RETURN)
            return false;
        openSelectedFolder();
        return true;
    };
    // The "Static" made here names the control created right after it, which is why the list must
    // follow it directly.
    nameNextControl(window, platform::widen(kFolderListLabel));
    m_folderList.create(*this, window,
                        {nullptr, L"", WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_HASSTRINGS,
                         WS_EX_CLIENTEDGE | WS_EX_RTLREADING, IdFolderList, font},
                        std::move(rows));
    m_subFolderBox.create(
        *this, window,
        {L"BUTTON", platform::widen(kSubFolderBoxCaption), kCheckStyle, kRightToLeft, IdSubFolderBox, font},
        [this] { m_presenter->subFolderToggled(m_subFolderBox.checked()); });
    m_subFolderBox.setChecked(true);
    m_annotation.setSpokenName(m_subFolderBox.handle(), platform::widen(kSubFolderBoxName));
    m_aboutButton.create(*this, window,
                         {L"BUTTON", L"אודות", WS_TABSTOP | BS_PUSHBUTTON, WS_EX_RTLREADING, IdAboutButton, font},
                         [this] { m_presenter->aboutPressed(); });
    EditBox::Events drive;
    drive.changed = [this] { m_presenter->driveEdited(platform::narrow(m_driveEdit.text())); };
    nameNextControl(window, platform::widen(kDriveLabel));
    m_driveEdit.create(*this, window,
                       {L"EDIT", platform::widen(kDefaultCollectionDrive), WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT,
                        WS_EX_CLIENTEDGE, IdDriveEdit, font},
                       std::move(drive));
    // The trailing true is shared with the run's label and progress below; this button appears
    // only through setRunning(true) and is hidden again by showRunOutcome.
    m_cancelButton.create(
        *this, window, {L"BUTTON", L"ביטול", WS_TABSTOP | BS_PUSHBUTTON, WS_EX_RTLREADING, IdCancelButton, font, true},
        [this] { m_presenter->cancelPressed(); });

    // The labels, off the Tab order.
    constexpr UINT oneLine = DT_RTLREADING | DT_RIGHT | DT_SINGLELINE | DT_VCENTER;
    m_folderHeading.create(window, IdFolderHeading, platform::widen(kFolderListLabel), oneLine);
    m_subFolderSecondLine.create(window, IdSubFolderSecondLine, platform::widen(kSubFolderSecondLine), oneLine);
    m_driveHeading.create(window, IdDriveHeading, platform::widen(kDriveLabel), oneLine);
    m_bookLabel.create(window, IdBookLabel, platform::widen(kWaitingText), DT_RTLREADING | DT_RIGHT | DT_WORDBREAK,
                       true);
    m_nowCopying.create(window, IdNowCopyingLabel, platform::widen(kNowCopyingLabel), oneLine, true);
    // Filled from the right, the side the reading starts; its count drawn over it.
    nameNextControl(window, platform::widen(kRunProgressName));
    m_progress.create(*this, window, {nullptr, L"", 0, WS_EX_LAYOUTRTL, IdProgress, nullptr, true});
    // Last: a "Static" names the field after it, and this one is said, not a name.
    m_spokenStatus.create(window, IdSpokenStatus);
    // This sets the main font on every child first. The progress control is then given its smaller
    // font, which would be overwritten if the two steps ran the other way round.
    setFontOfTree(window, font);
    SendMessageW(m_progress.handle(), WM_SETFONT, reinterpret_cast<WPARAM>(m_smallFont.get()), FALSE);
    // The design's names of the controls the Tab key reaches (the Qt window's object names).
    const NamedControl named[] = {
        {"Button1", m_copyButton.handle()},           {"CheckBox1", m_prefixBox.handle()},
        {"DirectoryListBox1", m_folderList.handle()}, {"CheckBox2", m_subFolderBox.handle()},
        {"Button2", m_aboutButton.handle()},          {"Edit1", m_driveEdit.handle()},
        {"CancelButton", m_cancelButton.handle()},
    };
    // Reorders the Tab stops to follow the design's list, matching each design name to the handle
    // paired with it here.
    setTabOrder(window, layout::kTabOrder, named);
}

void InstallWindow::layOut()
{
    RECT client{};
    GetClientRect(handle(), &client);
    // Labels sized to their text keep the right edge of their box.
    const auto placeSized = [&](const Label &label, platform::DesignRect box) {
        // Widths are in design units. For text 50 units wide and a box whose right edge is at 300,
        // the label lands at 248 and is 52 wide.
        const int width = unscaled(label.textWidth()) + 2;
        place(label.handle(), {box.right() - width, box.top, width, box.height});
    };
    place(m_copyButton.handle(), layout::kCopyButton);
    place(m_prefixBox.handle(), layout::kPrefixBox);
    place(m_folderList.handle(), layout::kFolderList);
    SendMessageW(m_folderList.handle(), LB_SETITEMHEIGHT, 0, scaled(layout::kFolderItemHeight));
    place(m_subFolderBox.handle(), layout::kSubFolderBox);
    place(m_aboutButton.handle(), layout::kAboutButton);
    place(m_driveEdit.handle(), layout::kDriveEdit);
    place(m_cancelButton.handle(), layout::kCancelButton);
    placeSized(m_folderHeading, layout::kFolderHeading);
    place(m_subFolderSecondLine.handle(), layout::kSubFolderSecondLine);
    placeSized(m_driveHeading, layout::kDriveHeading);
    placeSized(m_nowCopying, layout::kNowCopying);
    // The run's label and progress keep their distance to the right edge.
    const int width = client.right > 0 ? unscaled(client.right) : layout::kClientWidth;
    place(m_bookLabel.handle(), layout::keptRight(layout::kBookLabel, width));
    place(m_progress.handle(), layout::keptRight(layout::kProgress, width));
}

void InstallWindow::showCentred(int showCommand)
{
    showCentredFocusing(m_copyButton.handle(), showCommand);
}

void InstallWindow::reportError(const std::string &text)
{
    if (m_services.showMessage)
        m_services.showMessage(handle(), m_caption, text, platform::MessageIcon::Stop);
}

LRESULT InstallWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        // WM_SIZE can arrive while the window is still being created. Until buildControls has made
        // the progress control, nothing is there to place.
        if (m_progress.handle()) // built
            layOut();
        return 0;
    default:
        break;
    }
    return defaultProcedure(message, wParam, lParam);
}

void InstallWindow::onClose()
{
    // Closing during a run stops it between two files; the window goes when it has.
    m_presenter.reset();
}

void InstallWindow::onCommand(int id, int)
{
    // IDCANCEL is the command Esc sends. It is passed on only while a presenter exists, because
    // onClose has already reset it.
    if (id == IDCANCEL && m_presenter)
        m_presenter->escapePressed();
}

void InstallWindow::onDpiChanged()
{
    makeFonts();
    setFontOfTree(handle(), m_font.get());
    SendMessageW(m_progress.handle(), WM_SETFONT, reinterpret_cast<WPARAM>(m_smallFont.get()), FALSE);
    layOut();
}

void InstallWindow::openSelectedFolder()
{
    // Only the first selected row is opened.
    const std::vector<int> selected = m_folderList.selectedRows();
    if (!selected.empty())
        m_presenter->folderOpened(static_cast<std::size_t>(selected.front()));
}

void InstallWindow::drawFolderRow(HDC dc, const RECT &row, int index)
{
    // Rows the list draws that fall outside the last rows received from the presenter are skipped.
    if (index < 0 || static_cast<std::size_t>(index) >= m_rows.size())
        return;
    const FolderRow &folder = m_rows[static_cast<std::size_t>(index)];
    // Indented by depth from the right, the reading side.
    RECT text = row;
    // The right edge moves in by 2 + depth × kFolderIndentPerLevel design units, scaled. A depth
    // of 0 leaves only the 2-unit margin.
    text.right -= scaled(2 + folder.depth * layout::kFolderIndentPerLevel);
    text.left += scaled(2);
    const std::wstring name = platform::widen(folder.name);
    // Without the right-to-left reading order, so that "C:" reads as written; Hebrew
    // letters still run right to left.
    DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &text,
              DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// --- the view ---

void InstallWindow::showFolderRows(const std::vector<FolderRow> &rows, std::size_t currentRow)
{
    // The rows are kept because the list is drawn by this window from m_rows. The list's own
    // strings hold the spoken names, for screen readers.
    m_rows = rows;
    std::vector<std::wstring> names;
    for (const FolderRow &row : m_rows)
        names.push_back(platform::widen(spokenFolderName(row)));
    m_folderList.setRowTexts(names);
    // The selection is clamped to the last row, so currentRow 9 with 5 rows selects row 4. An
    // empty list gets no selection.
    if (!m_rows.empty())
        m_folderList.selectRow(static_cast<int>(std::min(currentRow, m_rows.size() - 1)));
}

void InstallWindow::showProgressControls()
{
    ShowWindow(m_bookLabel.handle(), SW_SHOW);
    ShowWindow(m_nowCopying.handle(), SW_SHOW);
    ShowWindow(m_progress.handle(), SW_SHOW);
}

void InstallWindow::showCollectionDrive(const std::string &text)
{
    m_driveEdit.setText(platform::widen(text));
}

void InstallWindow::setBookLabel(const std::string &text)
{
    m_bookLabel.setText(platform::widen(text));
}

void InstallWindow::showProgress(std::size_t written, std::size_t count)
{
    // The bar counts in at most INT_MAX steps; the text tells the real counts.
    const std::size_t most = std::numeric_limits<int>::max();
    // A count above INT_MAX, such as 3,000,000,000, fills the bar at INT_MAX while the text still
    // shows the full number, grouped by the user's separator.
    m_progress.setProgress(static_cast<int>(std::min(written, most)), static_cast<int>(std::min(count, most)),
                           platform::widen(progressText(written, count, userGroupSeparator())));
}

void InstallWindow::setRunning(bool running)
{
    EnableWindow(m_copyButton.handle(), !running);
    // Ending a run does not hide the cancel button here. showRunOutcome hides it after the
    // presenter has had the chance to move the keys back to copy.
    if (running)
        ShowWindow(m_cancelButton.handle(), SW_SHOW);
}

FocusControl InstallWindow::focusedControl() const
{
    const HWND focus = Window::focusedControl();
    // Focus on a hidden control counts as none, so the presenter treats the keys as free to move
    // back to the copy button.
    if (!focus || !IsWindowVisible(focus))
        return FocusControl::None;
    if (focus == m_copyButton.handle())
        return FocusControl::CopyButton;
    if (focus == m_cancelButton.handle())
        return FocusControl::CancelButton;
    return FocusControl::Other;
}

// None and Other leave the focus where it is.
void InstallWindow::moveFocus(FocusControl control)
{
    if (control == FocusControl::CopyButton)
        focusControl(m_copyButton.handle());
    else if (control == FocusControl::CancelButton)
        focusControl(m_cancelButton.handle());
}

void InstallWindow::showRunOutcome(const std::string &text)
{
    // Hidden once the keys left it (a hidden button would pass them on).
    ShowWindow(m_cancelButton.handle(), SW_HIDE);
    // The "now copying" heading goes away, and the book label then shows the outcome text in its
    // place.
    ShowWindow(m_nowCopying.handle(), SW_HIDE);
    m_bookLabel.setText(platform::widen(text));
    ShowWindow(m_bookLabel.handle(), SW_SHOW);
}

void InstallWindow::announce(const std::string &text)
{
    // Direction marks are stripped before the text is spoken.
    m_spokenStatus.say(platform::widen(platform::withoutDirectionMarks(text)));
}

void InstallWindow::showMessage(const std::string &caption, const std::string &text)
{
    // NONE here, unlike reportError's Stop icon.
    if (m_services.showMessage)
        m_services.showMessage(handle(), caption, text, platform::MessageIcon::None);
}

void InstallWindow::showAbout(const std::string &title, double version)
{
    if (m_services.showAbout)
        m_services.showAbout(handle(), title, version);
}

} // namespace integrator::win32
