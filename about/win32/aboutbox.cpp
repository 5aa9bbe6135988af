#include "about/win32/aboutbox.h"

#include "about/core/aboutlayout.h"

#include "platform/win32/locale.h"
#include "platform/windows/wide.h"

#include <algorithm>
#include <string>
#include <vector>

namespace about::win32 {
namespace {

using namespace platform::win32;

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
// The frame right to left; the controls inside not mirrored (the layout is nearly
// symmetric), their Hebrew drawn right to left by the labels.
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_LAYOUTRTL | WS_EX_NOINHERITLAYOUT;

} // namespace

AboutBox::AboutBox(HWND owner, AddressOpener openAddress) : m_owner(owner), m_presenter(*this, std::move(openAddress))
{
    static const WindowClass kBoxClass{L"KelidorAboutBox", 0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), 0};
    create(kBoxClass, kExStyle, L"אודות", kStyle, owner);
    makeFonts();
    // Created in the Tab key's order (set again from the design's below), the lines right
    // after the "Static" that names them.
    platform::win32::nameNextControl(handle(), platform::widen(kMemoName));
    m_memo.create(*this, handle(), {nullptr, L"", WS_TABSTOP | ES_CENTER, WS_EX_RTLREADING, 0, nullptr});
    m_link.create(*this, handle(), {nullptr, platform::widen(kWebAddress), WS_TABSTOP, 0, 0, nullptr},
                  [this] { m_presenter.linkClicked(); });
    m_mail.create(handle(), 0, platform::widen(kMailAddress), DT_CENTER | DT_SINGLELINE);
    // The design's names of the controls the Tab key reaches (the Qt box's object names).
    const NamedControl named[] = {{"Memo1", m_memo.handle()}, {"Label1", m_link.handle()}};
    setTabOrder(handle(), layout::kTabOrder, named);
    layOut();
}

AboutBox::~AboutBox()
{
    destroy();
}

void AboutBox::makeFonts()
{
    m_font = makeFont(kDesignFace, layout::kFontPixels, dpi());
    m_linkFont = makeFont(kDesignFace, layout::kLinkFontPixels, dpi(), true);
}

void AboutBox::layOut()
{
    setFontOfTree(handle(), m_font.get());
    SendMessageW(m_link.handle(), WM_SETFONT, reinterpret_cast<WPARAM>(m_linkFont.get()), TRUE);
    setDesignClientSize(layout::kClientWidth, layout::kClientHeight);
    place(m_memo.handle(), layout::kMemo);
    // The link as wide as its address, centred in its place.
    platform::DesignRect link = layout::kLink;
    const int linkWidth =
        std::min(link.width, unscaled(textWidth(m_link.handle(), m_linkFont.get(), platform::widen(kWebAddress))) + 4);
    link.left += (link.width - linkWidth) / 2;
    link.width = linkWidth;
    place(m_link.handle(), link);
    // The e-mail address: widened to its text, centred where the layout puts it.
    platform::DesignRect mail = layout::kMail;
    const int needed = unscaled(m_mail.textWidth()) + 4;
    if (needed > mail.width) {
        mail.left -= (needed - mail.width) / 2;
        mail.width = needed;
    }
    place(m_mail.handle(), mail);
}

void AboutBox::setMemoLines(const std::vector<std::string> &lines)
{
    std::wstring text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += L"\r\n";
        text += platform::widen(lines[i]);
    }
    m_memo.setText(text);
}

NumberSeparators AboutBox::numberSeparators() const
{
    return {userDecimalSeparator(), userGroupSeparator()};
}

void AboutBox::showModal()
{
    centre(handle(), m_owner);
    // The keys start on the lines, which a screen reader then reads.
    post([this] { SetFocus(m_memo.handle()); });
    runModal(m_owner);
}

void AboutBox::onCommand(int id, int)
{
    if (id == IDCANCEL) // Escape
        PostMessageW(handle(), WM_CLOSE, 0, 0);
}

void AboutBox::onDpiChanged()
{
    makeFonts();
    layOut();
}

void showAboutBox(HWND owner, std::string_view titleUtf8, double version)
{
    AboutBox box(owner);
    box.showAbout(titleUtf8, version);
}

} // namespace about::win32
