/*
 * Builds the copy window from fixed design rectangles and acts as the view of an InstallPresenter.
 * Each control's signal is forwarded to a presenter method, and the presenter calls back through
 * the private InstallView overrides to show folder rows, progress, the run's outcome and messages.
 * The constructor creates every control before it makes the presenter and connects the signals,
 * and only then calls start, so the presenter's first calls find all controls in place. The
 * destructor destroys the presenter first so a running copy stops while the widgets it reports to
 * still exist. postToWindowThread queues calls onto the window's event loop.
 */
#include "integrator/qt/installwindow.h"

#include "integrator/core/installlayout.h"
#include "integrator/qt/foldertreelist.h"

#include "platform/qt/accessibility.h"
#include "platform/qt/application.h"
#include "platform/qt/buttonkeys.h"
#include "platform/qt/design.h"
#include "platform/qt/messages.h"
#include "platform/qt/qtext.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace integrator::qt {
namespace {

// Places a label at a design rectangle under an object name; the tests find each control by that
// name.
QLabel *fixedLabel(const QString &name, const QString &text, platform::DesignRect box, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(platform::qt::rectOf(box));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter); // the reading side: right
    return label;
}

// A label that sizes itself to its text; right to left, it keeps its right edge.
QLabel *autoSizedLabel(const QString &name, const QString &text, platform::DesignRect box, QWidget *parent)
{
    QLabel *label = fixedLabel(name, text, box, parent);
    const QSize natural = label->sizeHint();
    // Keeps the box's right edge and grows to the left by the text's natural width; the height is
    // the larger of the text's and the box's. For a box ending at x = 200 and text 150 wide, the
    // label spans 50 to 200.
    label->setGeometry(box.right() - natural.width(), box.top, natural.width(), std::max(natural.height(), box.height));
    return label;
}

QPushButton *button(const QString &name, const QString &text, platform::DesignRect box, QWidget *parent)
{
    auto *pushButton = new QPushButton(text, parent);
    pushButton->setObjectName(name);
    pushButton->setGeometry(platform::qt::rectOf(box));
    // The tests press the about button with Enter and keypad Enter as well as Space.
    platform::qt::pressOnEnter(*pushButton);
    return pushButton;
}

QCheckBox *checkBox(const QString &name, const QString &text, platform::DesignRect box, QWidget *parent)
{
    auto *box_ = new QCheckBox(text, parent);
    box_->setObjectName(name);
    box_->setGeometry(platform::qt::rectOf(box));
    // Set before any toggled signal is connected, so this starting state reaches the presenter by
    // no signal.
    box_->setChecked(true);
    return box_;
}

} // namespace

InstallWindow::InstallWindow(InstallWindowServices services, QWidget *parent)
    : QWidget(parent), m_services(std::move(services))
{
    if (!m_services.messenger) {
        // Owned by the window only in this case; otherwise the messenger belongs to the caller.
        m_ownMessenger = std::make_unique<platform::qt::DesktopMessenger>(this);
        m_services.messenger = m_ownMessenger.get();
    }

    setObjectName(QStringLiteral("main"));
    // A window of its own, as a reader hears the browser's (a plain widget is a "filler").
    platform::qt::setAccessibleRole(*this, QAccessible::Window);
    setWindowTitle(platform::qt::fromUtf8(kWindowCaption));
    // Children inherit right to left; only the drive field is turned back, further down.
    setLayoutDirection(Qt::RightToLeft);
    setFont(platform::qt::designFont(layout::kFontPixels));
    QPalette colours = palette();
    // The window's background takes the colour of a button.
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    resize(layout::kClientWidth, layout::kClientHeight);

    m_copyButton = button(QStringLiteral("Button1"), QStringLiteral("העתק"), layout::kCopyButton, this);
    m_prefixBox = checkBox(QStringLiteral("CheckBox1"), QStringLiteral("הוספת K"), layout::kPrefixBox, this);

    m_folderList = new FolderTreeList(this);
    m_folderList->setObjectName(QStringLiteral("DirectoryListBox1"));
    m_folderList->setGeometry(platform::qt::rectOf(layout::kFolderList));

    QLabel *folderHeading = autoSizedLabel(QStringLiteral("Label1"), platform::qt::fromUtf8(kFolderListLabel),
                                           layout::kFolderHeading, this);
    // The label's shortcut moves the focus to the list; the list gets its spoken name separately
    // because it has no text of its own.
    folderHeading->setBuddy(m_folderList);
    m_folderList->setAccessibleName(platform::qt::spokenText(kFolderListLabel));
    m_subFolderBox = checkBox(QStringLiteral("CheckBox2"), platform::qt::fromUtf8(kSubFolderBoxCaption),
                              layout::kSubFolderBox, this);
    // The caption goes on in Label2 on the next line, so the spoken name is the whole phrase.
    m_subFolderBox->setAccessibleName(platform::qt::spokenText(kSubFolderBoxName));
    fixedLabel(QStringLiteral("Label2"), platform::qt::fromUtf8(kSubFolderSecondLine), layout::kSubFolderSecondLine,
               this);
    m_aboutButton = button(QStringLiteral("Button2"), QStringLiteral("אודות"), layout::kAboutButton, this);

    m_bookLabel = fixedLabel(QStringLiteral("Label3"), platform::qt::fromUtf8(kWaitingText), layout::kBookLabel, this);
    m_bookLabel->setWordWrap(true);
    m_bookLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Hidden until a run shows its progress controls; showRunOutcome brings it back with the run's
    // ending.
    m_bookLabel->hide();

    m_nowCopyingLabel =
        autoSizedLabel(QStringLiteral("Label4"), platform::qt::fromUtf8(kNowCopyingLabel), layout::kNowCopying, this);
    m_nowCopyingLabel->hide();

    m_driveEdit = new QLineEdit(platform::qt::fromUtf8(kDefaultCollectionDrive), this);
    m_driveEdit->setObjectName(QStringLiteral("Edit1"));
    m_driveEdit->setGeometry(platform::qt::rectOf(layout::kDriveEdit));
    m_driveEdit->setLayoutDirection(Qt::LeftToRight);

    fixedLabel(QStringLiteral("Label5"), QString(), layout::kEmptyLabel, this);
    autoSizedLabel(QStringLiteral("Label6"), platform::qt::fromUtf8(kDriveLabel), layout::kDriveHeading, this)
        ->setBuddy(m_driveEdit);
    m_driveEdit->setAccessibleName(platform::qt::spokenText(kDriveLabel));

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("RunProgress"));
    m_progress->setGeometry(platform::qt::rectOf(layout::kProgress));
    m_progress->setFont(platform::qt::designFont(layout::kProgressFontPixels));
    // The count is drawn by a label over the bar: the bar's own text does not show in a
    // right-to-left window.
    m_progress->setTextVisible(false);
    m_progress->setAccessibleName(platform::qt::spokenText(kRunProgressName));
    m_progressText = new QLabel(m_progress);
    m_progressText->setObjectName(QStringLiteral("RunProgressText"));
    // The label covers the bar, and mouse events pass through it to the bar.
    m_progressText->setGeometry(m_progress->rect());
    m_progressText->setAlignment(Qt::AlignCenter);
    m_progressText->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_progress->hide();

    m_cancelButton = button(QStringLiteral("CancelButton"), QStringLiteral("ביטול"), layout::kCancelButton, this);
    m_cancelButton->hide();
    m_spokenStatus = std::make_unique<platform::qt::SpokenStatus>(*this);

    // Focus moves in the order the layout lists, not in the order the controls were made.
    platform::qt::setTabOrder(*this, layout::kTabOrder);

    InstallServices presenterServices;
    presenterServices.ownExecutable = m_services.ownExecutable;
    presenterServices.caption = QGuiApplication::applicationDisplayName().toStdString();
    // The cast to the privately inherited InstallView is allowed only inside this class.
    m_presenter = std::make_unique<InstallPresenter>(static_cast<InstallView &>(*this), std::move(presenterServices));

    connect(m_copyButton, &QPushButton::clicked, this, [this] { m_presenter->copyPressed(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { m_presenter->cancelPressed(); });
    connect(m_aboutButton, &QPushButton::clicked, this, [this] { m_presenter->aboutPressed(); });
    connect(m_prefixBox, &QCheckBox::toggled, this, [this](bool checked) { m_presenter->prefixToggled(checked); });
    connect(m_subFolderBox, &QCheckBox::toggled, this,
            [this](bool checked) { m_presenter->subFolderToggled(checked); });
    connect(m_driveEdit, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_presenter->driveEdited(text.toStdString()); });
    connect(m_folderList, &FolderTreeList::rowOpened, this,
            [this](int row) { m_presenter->folderOpened(static_cast<std::size_t>(row)); });

    // Comes after every connect, so no signal raised while the presenter starts is lost.
    m_presenter->start();

    // Without a primary screen the window stays where Qt places it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

InstallWindow::~InstallWindow()
{
    m_presenter.reset(); // stops a run while the controls still stand
}

void InstallWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the book label and the progress bar keep their distance to the right edge when the
    // width changes; the other controls stay at their design positions.
    m_bookLabel->setGeometry(platform::qt::rectOf(layout::keptRight(layout::kBookLabel, width())));
    m_progress->setGeometry(platform::qt::rectOf(layout::keptRight(layout::kProgress, width())));
}

void InstallWindow::keyPressEvent(QKeyEvent *event)
{
    // Esc that no control took for itself.
    if (event->key() == Qt::Key_Escape)
        m_presenter->escapePressed();
    else
        QWidget::keyPressEvent(event);
}

void InstallWindow::closeEvent(QCloseEvent *event)
{
    // Closing during a run stops it between two files; the window goes when it has.
    m_presenter->cancelPressed();
    QWidget::closeEvent(event);
}

void InstallWindow::showFolderRows(const std::vector<FolderRow> &rows, std::size_t currentRow)
{
    // setRows takes its vector by value, so the presenter's rows are copied here.
    m_folderList->setRows(rows, currentRow);
}

void InstallWindow::showProgressControls()
{
    // The cancel button is shown by setRunning, not here.
    m_bookLabel->show();
    m_nowCopyingLabel->show();
    m_progress->show();
}

void InstallWindow::showCollectionDrive(const std::string &text)
{
    m_driveEdit->setText(platform::qt::fromUtf8(text));
}

void InstallWindow::setBookLabel(const std::string &text)
{
    // A right-to-left mark first: a Latin name too starts at the right edge. Only the
    // drawing has it; a screen reader hears the name.
    m_bookLabel->setText(QChar(0x200F) + platform::qt::fromUtf8(text));
    // The accessible name has no mark, so a screen reader gets the plain text.
    m_bookLabel->setAccessibleName(platform::qt::spokenText(text));
}

void InstallWindow::showRunOutcome(const std::string &text)
{
    // The cancel button is hidden only here; setRunning(false) leaves it as it is.
    m_cancelButton->hide();
    m_nowCopyingLabel->hide();
    setBookLabel(text);
    m_bookLabel->show();
}

void InstallWindow::announce(const std::string &text)
{
    m_spokenStatus->say(platform::qt::spokenText(text));
}

void InstallWindow::showProgress(std::size_t written, std::size_t count)
{
    const QLocale locale;
    // A count of 0 becomes a range of 0 to 1 so the bar is not busy-drawn, and both ends are
    // capped at INT32_MAX to fit an int; 0 of 0 gives value 0 in 0 to 1, 2 of 2 a full bar.
    m_progress->setRange(0, static_cast<int>(std::min<std::size_t>(std::max<std::size_t>(count, 1), INT32_MAX)));
    m_progress->setValue(static_cast<int>(std::min<std::size_t>(written, INT32_MAX)));
    // The default locale's group separator, so 40000 reads as "40,000" in an English locale.
    const QString text = platform::qt::fromUtf8(progressText(written, count, locale.groupSeparator().toStdString()));
    // One text for the bar's own format, the label drawn over it and what a screen reader hears.
    m_progress->setFormat(text);
    m_progressText->setText(text);
    m_progress->setAccessibleDescription(text);
}

void InstallWindow::setRunning(bool running)
{
    // The copy button is enabled again when a run ends, and disabled while it goes.
    m_copyButton->setEnabled(!running);
    if (running)
        m_cancelButton->show();
}

FocusControl InstallWindow::focusedControl() const
{
    // The window's own focus widget, also while another window is active.
    const QWidget *focus = focusWidget();
    // A focus widget that is hidden, such as the cancel button after a run, counts as no focus.
    if (!focus || focus->isHidden())
        return FocusControl::None;
    if (focus == m_copyButton)
        return FocusControl::CopyButton;
    if (focus == m_cancelButton)
        return FocusControl::CancelButton;
    return FocusControl::Other;
}

void InstallWindow::moveFocus(FocusControl control)
{
    // Other and None move no focus.
    if (control == FocusControl::CopyButton)
        m_copyButton->setFocus();
    else if (control == FocusControl::CancelButton)
        m_cancelButton->setFocus();
}

void InstallWindow::showMessage(const std::string &caption, const std::string &text)
{
    m_services.messenger->show(platform::qt::fromUtf8(caption), platform::qt::fromUtf8(text),
                               platform::MessageIcon::None);
}

void InstallWindow::reportError(const std::string &text)
{
    // Errors go through the application when it is a platform::qt::Application, otherwise to the
    // messenger with a stop icon under the program's display name.
    if (auto *application = qobject_cast<platform::qt::Application *>(QCoreApplication::instance()))
        application->reportError(platform::qt::fromUtf8(text));
    else
        m_services.messenger->show(QGuiApplication::applicationDisplayName(), platform::qt::fromUtf8(text),
                                   platform::MessageIcon::Stop);
}

void InstallWindow::showAbout(const std::string &title, double version)
{
    // Without a callback the about button does nothing.
    if (m_services.showAbout)
        m_services.showAbout(title, version);
}

void InstallWindow::postToWindowThread(std::function<void()> call)
{
    // The call runs on the window's thread when its event loop gets to it, never inside this call.
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

} // namespace integrator::qt
