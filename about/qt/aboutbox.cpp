#include "about/qt/aboutbox.h"

#include "about/core/aboutlayout.h"

#include "platform/qt/accessibility.h"
#include "platform/qt/design.h"
#include "platform/qt/qtext.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QStyleOptionFocusRect>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <utility>

namespace about::qt {
namespace {

// A link drawn as a label: a click of the left mouse button follows it, and so do
// Enter and Space once Tab has brought the keys to it. A screen reader hears a link.
class ClickableLabel : public QLabel {
public:
    ClickableLabel(const QString &text, QWidget *parent, std::function<void()> onClick)
        : QLabel(text, parent), m_onClick(std::move(onClick))
    {
        setFocusPolicy(Qt::StrongFocus);
        platform::qt::setAccessibleRole(*this, QAccessible::Link);
        setAccessibleName(text);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick();
        QLabel::mouseReleaseEvent(event);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            m_onClick();
            return;
        }
        QLabel::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        if (!hasFocus())
            return;
        // The focus frame round the address, where the keys are.
        QPainter painter(this);
        QStyleOptionFocusRect frame;
        frame.initFrom(this);
        const int frameWidth = std::min(width(), fontMetrics().horizontalAdvance(text()) + 4);
        frame.rect = QRect((width() - frameWidth) / 2, 0, frameWidth, height());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
    }

private:
    std::function<void()> m_onClick;
};

NumberSeparators localeSeparators()
{
    const QLocale locale;
    return {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

} // namespace

AboutBox::AboutBox(QWidget *parent, AddressOpener openAddress)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint),
      m_presenter(*this, std::move(openAddress))
{
    setObjectName(QStringLiteral("Fodot"));
    setWindowTitle(QStringLiteral("אודות"));
    setLayoutDirection(Qt::RightToLeft);
    setFont(platform::qt::designFont(layout::kFontPixels));
    setFixedSize(layout::kClientWidth, layout::kClientHeight);

    m_memo = new QTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setGeometry(platform::qt::rectOf(layout::kMemo));
    m_memo->setReadOnly(true);
    m_memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_memo->setFrameShape(QFrame::NoFrame);
    // The first stop of the Tab key: a screen reader reads the lines when it lands here.
    m_memo->setFocusPolicy(Qt::StrongFocus);
    m_memo->setTabChangesFocus(true);
    // Read, not edited: no caret is drawn. The keys still move through the lines, and a
    // screen reader follows them from the first line.
    m_memo->setCursorWidth(0);
    m_memo->setAccessibleName(platform::qt::fromUtf8(kMemoName));
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette memoColours = m_memo->palette();
    memoColours.setColor(QPalette::Base, palette().color(QPalette::Window));
    m_memo->setPalette(memoColours);

    m_link = new ClickableLabel(platform::qt::fromUtf8(kWebAddress), this, [this] { m_presenter.linkClicked(); });
    m_link->setObjectName(QStringLiteral("Label1"));
    m_link->setGeometry(platform::qt::rectOf(layout::kLink));
    m_link->setAlignment(Qt::AlignCenter);
    QFont linkFont = platform::qt::designFont(layout::kLinkFontPixels);
    linkFont.setUnderline(true);
    m_link->setFont(linkFont);
    QPalette linkColours = m_link->palette();
    linkColours.setColor(QPalette::WindowText, Qt::blue);
    m_link->setPalette(linkColours);
    m_link->setCursor(Qt::PointingHandCursor);

    // Sized to the address, centred where the layout puts it.
    m_mail = new QLabel(platform::qt::fromUtf8(kMailAddress), this);
    m_mail->setObjectName(QStringLiteral("Label2"));
    const QRect mailRect = platform::qt::rectOf(layout::kMail);
    const int mailWidth = std::max(mailRect.width(), m_mail->sizeHint().width());
    m_mail->setGeometry(mailRect.center().x() + 1 - mailWidth / 2, mailRect.top(), mailWidth, mailRect.height());
    m_mail->setAlignment(Qt::AlignCenter);

    platform::qt::setTabOrder(*this, layout::kTabOrder);

    AboutBox::setMemoLines(m_presenter.lines()); // this class's own: the box is being made

    // Alt+F4 closes the box also where no window manager does it for the window.
    auto *close = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    connect(close, &QShortcut::activated, this, &QDialog::reject);
}

QString AboutBox::versionLine(double version)
{
    return platform::qt::fromUtf8(about::versionLine(version, localeSeparators()));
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
        cursor.insertText(platform::qt::fromUtf8(lines[i]));
    }
    // A reader landing here starts at the first line, not at the last one.
    m_memo->moveCursor(QTextCursor::Start);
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

} // namespace about::qt
