#pragma once
// The about box in Win32 over the AboutPresenter: the caption "אודות", the memo of the
// title, version, credit and contact lines, the maker's web address as a link, and the
// e-mail address. The version line follows the reader's number style. Escape, Alt+F4
// and the close button close it; the window that opened it gets its keyboard back.
#include "about/core/aboutpresenter.h"

#include "platform/win32/controls.h"
#include "platform/win32/window.h"

#include <windows.h>

#include <string_view>

namespace about::win32 {

class AboutBox final : public platform::win32::Window, private AboutView {
public:
    using AddressOpener = AboutPresenter::AddressOpener;

    // The box over owner, hidden; openAddress defaults to the system shell's.
    explicit AboutBox(HWND owner, AddressOpener openAddress = {});
    ~AboutBox() override;

    // Fills the title line (UTF-8) and the version line, then shows the box modally until
    // the reader closes it; the box is gone afterwards.
    void showAbout(std::string_view titleUtf8, double version) { m_presenter.showRequested(titleUtf8, version); }

    HWND link() const { return m_link.handle(); }
    HWND memo() const { return m_memo.handle(); }

private:
    void setMemoLines(const std::vector<std::string> &lines) override;
    NumberSeparators numberSeparators() const override;
    void showModal() override;

    void onCommand(int id, int notification) override;
    void onDpiChanged() override;
    void makeFonts();
    void layOut();

    HWND m_owner;
    platform::win32::ReadOnlyText m_memo;
    platform::win32::Link m_link;
    platform::win32::Label m_mail;
    platform::win32::Font m_font, m_linkFont;
    AboutPresenter m_presenter;
};

// One box over owner, shown until the reader closes it.
void showAboutBox(HWND owner, std::string_view titleUtf8, double version);

} // namespace about::win32
