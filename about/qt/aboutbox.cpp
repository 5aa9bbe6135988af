#include "about/qt/aboutbox.h"

#include "about/core/aboutlayout.h"

#include "platform/qt/qtext.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <utility>

namespace about {
namespace {

// A label that acts on a click of the left mouse button.
class ClickableLabel : public QLabel {
public:
    ClickableLabel(const QString &text, QWidget *parent, std::function<void()> onClick)
        : QLabel(text, parent), m_onClick(std::move(onClick))
    {
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick();
        QLabel::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_onClick;
};

QFont arial(int pixelSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    return font;
}

QRect rectOf(layout::Box box)
{
    return {box.left, box.top, box.width, box.height};
}

NumberSeparators localeSeparators()
{
    const QLocale locale;
    return {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

} // namespace

AboutBox::AboutBox(QWidget *parent, AddressOpener openAddress)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_presenter(*this, std::move(openAddress))
{
    setObjectName(QStringLiteral("Fodot"));
    setWindowTitle(QStringLiteral("אודות"));
    setLayoutDirection(Qt::RightToLeft);
    setFont(arial(layout::kFontPixels));
    setFixedSize(layout::kClientWidth, layout::kClientHeight);

    m_memo = new QTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setGeometry(rectOf(layout::kMemo));
    m_memo->setReadOnly(true);
    m_memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_memo->setFrameShape(QFrame::NoFrame);
    m_memo->setFocusPolicy(Qt::ClickFocus); // not on the tab key's way
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette memoColours = m_memo->palette();
    memoColours.setColor(QPalette::Base, palette().color(QPalette::Window));
    m_memo->setPalette(memoColours);

    m_link = new ClickableLabel(platform::fromUtf8(kWebAddress), this, [this] { m_presenter.linkClicked(); });
    m_link->setObjectName(QStringLiteral("Label1"));
    m_link->setGeometry(rectOf(layout::kLink));
    m_link->setAlignment(Qt::AlignCenter);
    QFont linkFont = arial(layout::kLinkFontPixels);
    linkFont.setUnderline(true);
    m_link->setFont(linkFont);
    QPalette linkColours = m_link->palette();
    linkColours.setColor(QPalette::WindowText, Qt::blue);
    m_link->setPalette(linkColours);
    m_link->setCursor(Qt::PointingHandCursor);

    // Sized to the address, centred where the layout puts it.
    m_mail = new QLabel(platform::fromUtf8(kMailAddress), this);
    m_mail->setObjectName(QStringLiteral("Label2"));
    const QRect mailRect = rectOf(layout::kMail);
    const int mailWidth = std::max(mailRect.width(), m_mail->sizeHint().width());
    m_mail->setGeometry(mailRect.center().x() + 1 - mailWidth / 2, mailRect.top(), mailWidth, mailRect.height());
    m_mail->setAlignment(Qt::AlignCenter);

    setMemoLines(m_presenter.lines());

    // Alt+F4 closes the box also where no window manager does it for the window.
    auto *close = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    connect(close, &QShortcut::activated, this, &QDialog::reject);
}

QString AboutBox::versionLine(double version)
{
    return platform::fromUtf8(about::versionLine(version, localeSeparators()));
}

void AboutBox::setMemoLines(const std::vector<std::string> &lines)
{
    m_memo->clear();
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setLayoutDirection(Qt::RightToLeft);
    QTextCursor cursor(m_memo->document());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock(centred);
        else
            cursor.setBlockFormat(centred);
        cursor.insertText(platform::fromUtf8(lines[i]));
    }
}

NumberSeparators AboutBox::numberSeparators() const
{
    return localeSeparators();
}

void AboutBox::showModal()
{
    if (const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    exec();
}

} // namespace about
