#pragma once
// What the about box decides, free of any window kit: the memo's eight lines (the
// title line and the version line replaced at every show, never added), and the
// address the link opens.
#include "about/core/numberstyle.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace about {

// The maker's web address as the link shows it, without a scheme, and the e-mail.
inline constexpr std::string_view kWebAddress = "www.kelidor.example/";
inline constexpr std::string_view kMailAddress = "info@kelidor.example";
// What a screen reader calls the memo of the box's lines.
inline constexpr std::string_view kMemoName = "פרטי התוכנה";

// "גירסא " and the version in the number style: "גירסא 1.00", "גירסא 1,234.50".
std::string versionLine(double version, const NumberSeparators &separators);

// The box as the presenter sees it (texts UTF-8).
class AboutView {
public:
    virtual ~AboutView() = default;
    virtual void setMemoLines(const std::vector<std::string> &lines) = 0;
    // The separators of the user's locale.
    virtual NumberSeparators numberSeparators() const = 0;
    // Shows the box modally; returns when the user has closed it.
    virtual void showModal() = 0;
};

class AboutPresenter {
public:
    // Opens a web address in the user's browser; its outcome is not examined.
    using AddressOpener = std::function<void(const std::string &address)>;

    // Without an opener, the address goes to the shell.
    AboutPresenter(AboutView &view, AddressOpener openAddress);

    // The title line (UTF-8, as every program keeps its titles) and the version, then
    // the box until it closes.
    void showRequested(std::string_view titleUtf8, double version);
    void linkClicked();

    const std::vector<std::string> &lines() const { return m_lines; }

private:
    AboutView &m_view;
    AddressOpener m_openAddress;
    std::vector<std::string> m_lines;
};

} // namespace about
