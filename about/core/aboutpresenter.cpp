/*
 * Fills the about box's eight memo lines and sends the link's address to the opener. showRequested
 * overwrites only the title and version lines, hands the whole vector to the view, then blocks in
 * the view's modal show. linkClicked puts a scheme in front of the web address and passes it to
 * the opener.
 */
#include "about/core/aboutpresenter.h"

#include "platform/process.h"

namespace about {
namespace {

// Indices into m_lines; the blank lines at 1 and 3 and the lines from 4 on are never written after
// construction.
constexpr std::size_t kTitleLine = 0;
constexpr std::size_t kVersionLine = 2;

} // namespace

std::string versionLine(double version, const NumberSeparators &separators)
{
    return "גירסא " + numberStyle(version, separators);
}

// An empty opener is replaced by one that calls the shell, so m_openAddress always holds a
// callable when linkClicked runs.
AboutPresenter::AboutPresenter(AboutView &view, AddressOpener openAddress)
    : m_view(view),
      m_openAddress(openAddress ? std::move(openAddress)
                                : [](const std::string &address) { platform::openWithShell(address); })
      // The layout's lines: the title and the version are filled in at every show.
      ,
      m_lines{"",
              "",
              "גירסא 2.00",
              "",
              "תוכנת ע\"י צוות Kelidor",
              "רחוב הגוויל 7, עיר הספרים",
              "טל' 02-000-0000",
              "050-000-0000"}
{
}

void AboutPresenter::showRequested(std::string_view titleUtf8, double version)
{
    m_lines[kTitleLine] = titleUtf8;
    // The separators are asked for at each show, so a locale change between two shows reaches the
    // second one.
    m_lines[kVersionLine] = versionLine(version, m_view.numberSeparators());
    m_view.setMemoLines(m_lines);
    m_view.showModal();
}

void AboutPresenter::linkClicked()
{
    m_openAddress("http://" + std::string(kWebAddress));
}

} // namespace about
