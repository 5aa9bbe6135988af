#pragma once
// The about box that both window programs carry, drawn: the memo of the title, version,
// credit and contact lines, the maker's web address as a link, and the e-mail address.
// What it shows and does is decided by the AboutPresenter.
//
// Each program creates one box at start, after its main window, and shows it on
// demand with showAbout, which returns when the user closes the box.
#include "about/core/aboutpresenter.h"

#include <QDialog>

#include <string>
#include <string_view>

class QLabel;
class QTextEdit;

namespace about::qt {

class AboutBox : public QDialog, private AboutView {
    Q_OBJECT
public:
    using AddressOpener = AboutPresenter::AddressOpener;

    // openAddress defaults to the desktop's (xdg-open).
    explicit AboutBox(QWidget *parent = nullptr, AddressOpener openAddress = {});

    // Fills the title line (UTF-8) and the version line, then shows the box modally
    // until the user closes it.
    void showAbout(std::string_view titleUtf8, double version) { m_presenter.showRequested(titleUtf8, version); }

    // The version line in the number style of the user's locale ("גירסא 1.00").
    static QString versionLine(double version);

private:
    void setMemoLines(const std::vector<std::string> &lines) override;
    NumberSeparators numberSeparators() const override;
    void showModal() override;

    QTextEdit *m_memo;
    QLabel *m_link;
    QLabel *m_mail;
    AboutPresenter m_presenter;
};

} // namespace about::qt
