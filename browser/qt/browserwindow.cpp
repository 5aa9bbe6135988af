/*
 * Builds the main window's controls at their design places, forwards the reader's clicks, keys and
 * list mouse actions to the BrowserPresenter, and carries out the presenter's requests through the
 * private BrowserView methods. The constructor builds the controls and the menu first. It then
 * sizes the preview image from the preview box. It then makes the list model over the presenter's
 * row table, and only after that starts the presenter. A resize goes through layOut and
 * layoutForClientSize. A save run's progress and end reach the window's thread through
 * postToWindowThread. The preview box paints m_previewImage by reference, so thumbnail and notice
 * drawing change that image in place and then repaint the box.
 */
#include "browser/qt/browserwindow.h"

#include "browser/core/layout.h"
#include "browser/core/windowtexts.h"
#include "browser/qt/preview.h"
#include "browser/qt/thumbnail.h"

#include "platform/qt/accessibility.h"
#include "platform/qt/buttonkeys.h"
#include "platform/qt/design.h"
#include "platform/qt/messages.h"
#include "platform/qt/qtext.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>

namespace browser::qt {
namespace {

// Captions are written as UTF-8 literals, and this turns them into QStrings without losing the
// Hebrew letters.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Gives a control its design object name and its geometry from a design rectangle. It returns the
// same pointer, so making, placing and storing a control fit in one expression.
template <typename Control> Control *place(Control *control, const char *name, const platform::DesignRect &where)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(platform::qt::rectOf(where));
    return control;
}

// Labels size themselves to their caption, keeping their right edge (they read right to left).
QLabel *fitToCaption(QLabel *label)
{
    // Only ever widens: a label already wider than its caption keeps its width. Example: a label
    // at x 100, width 60 (right edge 159), whose caption needs 80, becomes x 80, width 80, still
    // ending at 159.
    const int width = label->sizeHint().width();
    if (width > label->width())
        label->setGeometry(label->geometry().right() + 1 - width, label->y(), width, label->height());
    return label;
}

// Both Enter keys are Enter; the shift state is never looked at.
Key keyOf(const QKeyEvent &event)
{
    // Every other key becomes Other, so the presenter can tell Enter apart and nothing else.
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter ? Key::Enter : Key::Other;
}

// The four mouse event types that the list viewport's filter reports to the presenter or swallows.
bool isMouseEvent(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick
        || type == QEvent::MouseMove;
}

} // namespace

// Holds the window's preview image by reference, not a copy. The opaque attribute lets Qt skip
// clearing the background, since the picture is made at the box's size and drawn over it.
PreviewBox::PreviewBox(const QImage &picture, QWidget *parent) : QWidget(parent), m_picture(picture)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    platform::qt::setAccessibleRole(*this, QAccessible::Graphic);
    setAccessibleName(platform::qt::fromUtf8(kPreviewName));
}

void PreviewBox::paintEvent(QPaintEvent *)
{
    // Only the off-screen picture is copied: a repaint never reads a file.
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_picture);
}

// Reacts to a double click with any button; the window connects this signal to openPressed, the
// same call as the hidden open button.
void PreviewBox::mouseDoubleClickEvent(QMouseEvent *)
{
    Q_EMIT doubleClicked();
}

// The presenter gets the window as its BrowserView, plus the caller's system and settings when a
// system was given. m_services is declared before m_presenter, so it is already filled when the
// presenter is made from it.
BrowserWindow::BrowserWindow(DataFile &dataFile, BrowserWindowServices services, QWidget *parent)
    : QMainWindow(parent),
      m_services(std::move(services)),
      m_presenter(m_services.system ? std::make_unique<BrowserPresenter>(dataFile, static_cast<BrowserView &>(*this),
                                                                         *m_services.system, m_services.settings)
                                    : std::make_unique<BrowserPresenter>(dataFile, static_cast<BrowserView &>(*this)))
{
    setObjectName(QStringLiteral("pdf"));
    setWindowTitle(platform::qt::fromUtf8(kWindowCaption));
    // Applies to the whole window, so the child controls and the menu bar are mirrored.
    setLayoutDirection(Qt::RightToLeft);
    setFont(platform::qt::designFont(kFontPixels));

    // The controls must exist before the preview image below, which takes the preview box's size.
    buildControls();
    buildMenu();
    // The preview starts white, the size of the preview area; the notice keeps the font
    // the window had when it was built, at its own size.
    m_previewImage = QImage(m_previewBox->size(), QImage::Format_RGB32);
    m_previewImage.fill(Qt::white);
    m_noticeFont = noticeFont(this->font());

    // The model and the currentChanged connection are in place before start, so any rows or
    // current row the presenter sets from start reach the list.
    m_model = new BookListModel(dataFile.catalogue(), m_presenter->rows(), this);
    m_bookList->setModel(m_model);
    connect(m_bookList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &BrowserWindow::listCurrentRowChanged);
    m_presenter->start();

    // The design's client area plus the menu bar's height, so the central widget gets the design
    // size; showEvent then centres the window once.
    resize(places::clientArea.width, places::clientArea.height + menuBar()->sizeHint().height());
}

BrowserWindow::~BrowserWindow()
{
    // A save still running is stopped while the window can still take what it posts;
    // its end is never drawn, so the pointer is given back here.
    const bool saving = m_presenter->saveRunning();
    m_presenter.reset();
    if (saving)
        QApplication::restoreOverrideCursor();
}

void BrowserWindow::buildControls()
{
    // Every control is placed on this area or on the preview panel by absolute design coordinates,
    // not by layouts. layOut moves the ones that follow the window's size.
    m_clientArea = place(new QWidget(this), "Panelall", places::clientArea);
    setCentralWidget(m_clientArea);
    // Smaller, the preview would cover the search controls.
    m_clientArea->setMinimumSize(minimumClientArea.width, minimumClientArea.height);

    m_titleHeading = fitToCaption(
        place(new QLabel(platform::qt::fromUtf8(kTitleHeading), m_clientArea), "Label1", places::titleHeading));
    m_authorHeading = fitToCaption(
        place(new QLabel(platform::qt::fromUtf8(kAuthorHeading), m_clientArea), "Label2", places::authorHeading));

    m_openButton = place(new QPushButton(text("פתח"), m_clientArea), "Button1", places::openButton);
    // Hidden but still connected: the preview's double click reaches the same openPressed.
    m_openButton->hide();
    connect(m_openButton, &QPushButton::clicked, this, [this] { m_presenter->openPressed(); });

    m_bookList = place(new BookListView(m_clientArea), "ListBox1", places::bookList);
    m_bookList->setLayoutDirection(Qt::RightToLeft);
    m_bookList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_bookList->setAccessibleName(platform::qt::fromUtf8(kBookListName));
    // The headings name the list's column.
    m_bookList->setAccessibleDescription(platform::qt::fromUtf8(kTitleHeading) + QStringLiteral(", ")
                                         + platform::qt::fromUtf8(kAuthorHeading));
    // Both headings name the list, so their access keys move the focus to it.
    m_titleHeading->setBuddy(m_bookList);
    m_authorHeading->setBuddy(m_bookList);
    m_rowDelegate = new BookRowDelegate(m_bookList);
    m_bookList->setItemDelegate(m_rowDelegate);
    // Keys arrive at the view and mouse events at its viewport, so both must carry the window's
    // filter for eventFilter to see them.
    m_bookList->installEventFilter(this);
    m_bookList->viewport()->installEventFilter(this);

    m_searchBox = place(new QLineEdit(m_clientArea), "Edit2", places::searchBox);
    m_searchBox->setLayoutDirection(Qt::RightToLeft);
    m_searchBox->setAccessibleName(platform::qt::fromUtf8(kSearchBoxName));
    m_searchBox->installEventFilter(this);
    m_searchBox->setMaxLength(kMaxSearchText);
    // Also a paste the limit cut.
    connect(m_searchBox, &QLineEdit::inputRejected, this, [this] { m_presenter->searchTextCut(); });

    m_searchButton = place(new QPushButton(text("חפש"), m_clientArea), "Button2", places::searchButton);
    connect(m_searchButton, &QPushButton::clicked, this, &BrowserWindow::search);

    m_searchTitlesRadio =
        place(new QRadioButton(text("חיפוש בספרים"), m_clientArea), "RadioButton1", places::searchTitlesRadio);
    m_searchAuthorsRadio =
        place(new QRadioButton(text("חיפוש במחברים"), m_clientArea), "RadioButton2", places::searchAuthorsRadio);
    // Titles is the starting search field. searchField reads only this button, so Authors means
    // this button is unchecked.
    m_searchTitlesRadio->setChecked(true);
    for (QRadioButton *radio : {m_searchTitlesRadio, m_searchAuthorsRadio})
        radio->setAccessibleDescription(platform::qt::fromUtf8(kSearchFieldGroupName));
    // The group makes the two buttons exclusive: checking one unchecks the other.
    auto *searchField = new QButtonGroup(this);
    searchField->addButton(m_searchTitlesRadio);
    searchField->addButton(m_searchAuthorsRadio);

    m_flexibleSearchBox =
        place(new QCheckBox(text("חיפוש גמיש"), m_clientArea), "FlexibleSearch", places::flexibleSearchBox);
    // The reader's click or Space only: the presenter's own setChecked is no choice.
    connect(m_flexibleSearchBox, &QCheckBox::clicked, this,
            [this](bool on) { m_presenter->flexibleSearchToggled(on); });

    m_allBooksButton = place(new QPushButton(text("כל הספרים"), m_clientArea), "Button3", places::allBooksButton);
    connect(m_allBooksButton, &QPushButton::clicked, this, &BrowserWindow::showAllBooks);

    m_aboutButton = place(new QPushButton(text("אודות"), m_clientArea), "Button4", places::aboutButton);
    m_aboutButton->hide();
    connect(m_aboutButton, &QPushButton::clicked, this, [this] { m_presenter->aboutPressed(); });

    m_saveButton = place(new QPushButton(text("הורדת ספר"), m_clientArea), "Button5", places::saveButton);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { m_presenter->savePressed(); });

    m_cancelSaveButton = place(new QPushButton(text("ביטול"), m_clientArea), "CancelSave", places::cancelSaveButton);
    m_cancelSaveButton->hide();
    connect(m_cancelSaveButton, &QPushButton::clicked, this, [this] { m_presenter->cancelSavePressed(); });
    m_saveProgress = place(new QProgressBar(m_clientArea), "SaveProgress", places::saveProgress);
    m_saveProgress->setAccessibleName(platform::qt::fromUtf8(kSaveProgressName));
    m_saveProgress->hide();
    // How the last save ended, where its progress was.
    m_saveOutcome = place(new QLabel(m_clientArea), "SaveOutcome", places::saveProgress);
    m_saveOutcome->setAlignment(Qt::AlignLeft | Qt::AlignVCenter); // the reading side: right
    m_saveOutcome->hide();
    // announce speaks through this object, made on the client area.
    m_spokenStatus = std::make_unique<platform::qt::SpokenStatus>(*m_clientArea);

    for (QPushButton *button : {m_searchButton, m_allBooksButton, m_saveButton, m_cancelSaveButton})
        platform::qt::pressOnEnter(*button);

    m_previewPanel = place(new QFrame(m_clientArea), "Panel1", places::previewPanel);
    m_previewPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);

    // The box keeps a reference to m_previewImage. The image is assigned only after this, in the
    // constructor, and the reference sees that assignment.
    m_previewBox = place(new PreviewBox(m_previewImage, m_previewPanel), "PaintBox1", places::previewArea);
    connect(m_previewBox, &PreviewBox::doubleClicked, this, [this] { m_presenter->openPressed(); });

    m_booksFolderLabel = fitToCaption(place(new QLabel(platform::qt::fromUtf8(kBooksFolderCaption), m_previewPanel),
                                            "Label3", places::booksFolderLabel));

    m_booksFolderEdit = place(new QLineEdit(platform::qt::toQString(std::string(kDesignBooksFolder)), m_previewPanel),
                              "Edit1", places::booksFolderEdit);
    // A folder path reads left to right inside the right-to-left window.
    m_booksFolderEdit->setLayoutDirection(Qt::LeftToRight);
    m_booksFolderEdit->setFrame(false);
    m_booksFolderEdit->setFocusPolicy(Qt::ClickFocus); // skipped by Tab, still editable
    m_booksFolderLabel->setBuddy(m_booksFolderEdit);
    m_booksFolderEdit->setAccessibleName(platform::qt::spokenText(kBooksFolderLabel));
    // With no frame and the panel's window colour as its base, the edit looks like part of the
    // panel.
    QPalette panelColours = m_booksFolderEdit->palette();
    panelColours.setColor(QPalette::Base, m_previewPanel->palette().color(QPalette::Window));
    m_booksFolderEdit->setPalette(panelColours);

    // kTabOrder sets the order in which Tab walks the controls; the list starts with the focus.
    platform::qt::setTabOrder(*this, kTabOrder);
    m_bookList->setFocus();
}

void BrowserWindow::buildMenu()
{
    // Each item with its first letter as its access key.
    m_viewMenu = menuBar()->addMenu(text("&תצוגה"));
    m_viewMenu->setObjectName(QStringLiteral("N1"));
    m_fontAction = m_viewMenu->addAction(text("&גופן"), this, &BrowserWindow::chooseListFont);
    m_fontAction->setObjectName(QStringLiteral("N2"));
    m_backgroundAction = m_viewMenu->addAction(text("&רקע"), this, &BrowserWindow::chooseListColour);
    m_backgroundAction->setObjectName(QStringLiteral("N4"));
    // About sits on the bar itself, as an action with no menu of its own.
    m_aboutAction = menuBar()->addAction(text("&אודות"), this, [this] { m_presenter->aboutPressed(); });
    m_aboutAction->setObjectName(QStringLiteral("N3"));
    // F10 opens the menu bar's first menu, as on the desktops the window was made for.
    auto *openMenu = new QShortcut(QKeySequence(Qt::Key_F10), this);
    // The menu bar takes the keys as Alt gives them: its first menu highlighted, and Left
    // and Right moving along the bar, the item without a menu (about) too. Opening the
    // menu instead left the bar as soon as Left reached that item.
    connect(openMenu, &QShortcut::activated, this, [this] {
        // The Alt press and release go to the focused widget, or to the window when nothing has
        // focus, as a real Alt key would.
        QWidget *keys = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QApplication::sendEvent(keys, &altDown);
        QApplication::sendEvent(keys, &altUp);
        // If Alt left another item active, the view menu is made the active one, so F10 always
        // starts there.
        if (menuBar()->activeAction() != m_viewMenu->menuAction())
            menuBar()->setActiveAction(m_viewMenu->menuAction());
    });
}

SearchField BrowserWindow::searchField() const
{
    return m_searchTitlesRadio->isChecked() ? SearchField::Titles : SearchField::Authors;
}

SearchText BrowserWindow::searchText() const
{
    // The box's text as UTF-8, turned into the presenter's search text.
    return searchTextFromUtf8(m_searchBox->text().toStdString());
}

void BrowserWindow::search()
{
    // Reads the text and the field at the moment of the press.
    m_presenter->searchPressed(searchText(), searchField());
}

void BrowserWindow::showAllBooks()
{
    m_presenter->allBooksPressed();
}

void BrowserWindow::listCurrentRowChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // A row of an invalid index is -1, so a list with no current row reports -1.
    m_presenter->currentRowChanged(current.row(), previous.row());
}

bool BrowserWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const auto &key = static_cast<const QKeyEvent &>(*event);
        const bool pressed = type == QEvent::KeyPress;
        // SelectAll is given to the presenter and swallowed, so the view's own select-all never
        // runs.
        if (watched == m_bookList && pressed && key.matches(QKeySequence::SelectAll)) {
            m_presenter->selectAllPressed();
            return true;
        }
        // Reported before the view handles the key, so the presenter hears of it while the current
        // row is still the old one; the event then goes on as usual.
        if (watched == m_bookList && pressed) {
            m_presenter->listKeyDown(keyOf(key));
        } else if (watched == m_searchBox) {
            // Both press and release are reported for the search box. The release carries the text
            // as toWin1255 gives it.
            if (pressed)
                m_presenter->searchBoxKeyDown(keyOf(key), searchText(), searchField());
            else
                m_presenter->searchBoxKeyUp(keyOf(key), platform::qt::toWin1255(m_searchBox->text()));
        }
    } else if (watched == m_bookList->viewport() && isMouseEvent(type)) {
        const auto &mouse = static_cast<const QMouseEvent &>(*event);
        // The list answers the left button only: other buttons neither select nor move
        // the current row.
        const bool leftOnly = type == QEvent::MouseMove
            ? mouse.buttons() == Qt::LeftButton || mouse.buttons() == Qt::NoButton
            : mouse.button() == Qt::LeftButton;
        // Swallowed: a press with another button, or a drag with another button held, never
        // reaches the view.
        if (!leftOnly)
            return true;
        // -1 when the point lies below the last row.
        const int row = m_bookList->indexAt(mouse.position().toPoint()).row();
        if (type == QEvent::MouseButtonPress)
            m_presenter->listMousePressed(row);
        else if (type == QEvent::MouseMove && mouse.buttons() == Qt::LeftButton)
            m_presenter->listMouseMoved(row);
        else if (type == QEvent::MouseButtonRelease)
            m_presenter->listMouseReleased(row);
        else if (type == QEvent::MouseButtonDblClick)
            m_presenter->listDoubleClicked();
    }
    // Events not swallowed above, and every event from other watched objects, go on as usual.
    return QMainWindow::eventFilter(watched, event);
}

void BrowserWindow::closeEvent(QCloseEvent *event)
{
    // The close is always accepted, after the presenter has been told.
    m_presenter->closing();
    event->accept();
}

void BrowserWindow::keyPressEvent(QKeyEvent *event)
{
    // Esc that no control took for itself.
    if (event->key() == Qt::Key_Escape)
        m_presenter->escapePressed();
    else
        QMainWindow::keyPressEvent(event);
}

void BrowserWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Centred on the screen's available area at the first show only, so a later hide and show
    // keeps the place the reader moved it to.
    if (!m_centredOnce) {
        m_centredOnce = true;
        if (const QScreen *screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
}

void BrowserWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layOut();
}

void BrowserWindow::layOut()
{
    // Everything that follows the size comes from the client area, not the window, so the menu
    // bar's height is left out.
    const WindowLayout layout = layoutForClientSize(m_clientArea->width(), m_clientArea->height());

    // Drawn once, after all the moves. (Hiding the panel instead would take the keyboard
    // focus away from the list or the search box.)
    m_clientArea->setUpdatesEnabled(false);
    m_previewPanel->move(layout.panelLeft, layout.panelTop);
    m_bookList->resize(layout.listWidth, layout.listHeight);
    m_titleHeading->move(layout.titleHeadingLeft, m_titleHeading->y());
    m_authorHeading->move(layout.authorHeadingLeft, m_authorHeading->y());
    // The author column's tab stop follows the width too; the repaint at the end shows it.
    m_rowDelegate->setTabUnits(layout.tabUnits);
    // Only the vertical places of the save controls change: their left edges stay the design's.
    m_saveButton->move(places::saveButton.left, layout.saveButtonTop);
    m_cancelSaveButton->move(places::cancelSaveButton.left, layout.cancelSaveButtonTop);
    m_saveProgress->move(places::saveProgress.left, layout.saveProgressTop);
    m_saveOutcome->move(places::saveProgress.left, layout.saveProgressTop);
    m_clientArea->setUpdatesEnabled(true);
    // The delegate's tab units changed without any model change, so the list's rows have to be
    // repainted explicitly.
    m_bookList->viewport()->update();
}

// --- the view's side ---

std::string BrowserWindow::booksFolderText() const
{
    return platform::qt::toWin1255(m_booksFolderEdit->text());
}

void BrowserWindow::setBooksFolderText(const std::string &win1255)
{
    m_booksFolderEdit->setText(platform::qt::toQString(win1255));
}

void BrowserWindow::setFlexibleSearchChecked(bool on)
{
    m_flexibleSearchBox->setChecked(on);
}

void BrowserWindow::showSearchedText(const std::string &win1255)
{
    m_searchBox->setText(platform::qt::toQString(win1255));
}

int BrowserWindow::currentRow() const
{
    return m_bookList->currentIndex().row();
}

std::vector<int> BrowserWindow::selectedRows() const
{
    std::vector<int> rows;
    // One column means one selected index per selected row.
    for (const QModelIndex &index : m_bookList->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    return rows;
}

void BrowserWindow::refillList()
{
    m_model->refill();
}

void BrowserWindow::makeRowCurrent(int row)
{
    // NoUpdate moves the current row without touching the selection; currentChanged still fires
    // and reaches the presenter.
    m_bookList->selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
}

void BrowserWindow::scrollRowToTop(int row)
{
    // Puts the row at the top of the visible list if the list can scroll that far.
    m_bookList->scrollTo(m_model->index(row, 0), QAbstractItemView::PositionAtTop);
}

void BrowserWindow::scrollToTop()
{
    m_bookList->scrollToTop();
}

void BrowserWindow::selectNone()
{
    m_bookList->clearSelection();
}

void BrowserWindow::selectAllRows()
{
    m_bookList->selectAll();
}

FocusControl BrowserWindow::focusedControl() const
{
    // The window's own focus widget, also while another window is active.
    const QWidget *focus = focusWidget();
    if (!focus)
        return FocusControl::None;
    if (focus == m_saveButton)
        return FocusControl::SaveButton;
    if (focus == m_cancelSaveButton)
        return FocusControl::CancelSaveButton;
    // Every other widget, the list and the search box included, is reported as Other.
    return FocusControl::Other;
}

void BrowserWindow::moveFocus(FocusControl control)
{
    // An inactive window keeps it as its focus widget, for when it is active again.
    if (control == FocusControl::SaveButton)
        m_saveButton->setFocus();
    else if (control == FocusControl::CancelSaveButton)
        m_cancelSaveButton->setFocus();
}

void BrowserWindow::announce(const std::string &text)
{
    m_spokenStatus->say(platform::qt::spokenText(text));
}

bool BrowserWindow::showThumbnail(const std::string &nativePath)
{
    // When the thumbnail cannot be drawn, the box is not repainted. The false result lets the
    // presenter choose what to show instead.
    if (!drawThumbnail(m_previewImage, nativePath, m_previewBox->size()))
        return false;
    // repaint paints at once, not at a later turn of the event loop.
    m_previewBox->repaint();
    return true;
}

void BrowserWindow::showNoPictureNotice()
{
    // Drawn with the font saved in the constructor, so later changes to the list's font do not
    // reach the notice.
    drawNotice(m_previewImage, m_previewBox->size(), m_noticeFont);
    m_previewBox->repaint();
}

void BrowserWindow::describePreview(const std::string &text)
{
    m_previewBox->setAccessibleDescription(platform::qt::spokenText(text));
}

void BrowserWindow::showMessage(const std::string &caption, const std::string &text, MessageIcon icon)
{
    m_services.messenger.show(platform::qt::fromUtf8(caption), platform::qt::fromUtf8(text), icon);
}

void BrowserWindow::showAbout(const std::string &title, double version)
{
    // With no about box set yet, the request is dropped.
    if (m_services.showAbout)
        m_services.showAbout(title, version);
}

// --- the save run: told on the window's thread, its progress and end posted from its worker ---

void BrowserWindow::saveStarted(int total)
{
    // The pointer says busy but still reaches the cancel button.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_saveButton->setEnabled(false);
    // total is the number of steps. If both minimum and maximum are 0, Qt's progress bar shows a
    // busy indicator.
    m_saveProgress->setRange(0, total);
    m_saveProgress->setValue(0);
    m_saveOutcome->hide();
    m_saveProgress->show();
    m_cancelSaveButton->show();
}

void BrowserWindow::showSaveProgress(int done, int total)
{
    // The value alone: each change is an event a reader queues, and a description
    // changed with it would double them. The end is said in words.
    m_saveProgress->setRange(0, total);
    m_saveProgress->setValue(done);
}

void BrowserWindow::saveEnded()
{
    // The save button returns, and the busy pointer set in saveStarted is removed.
    m_saveButton->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

void BrowserWindow::showSaveOutcome(const std::string &text)
{
    // Progress and cancel go away, and the outcome label takes their place.
    m_cancelSaveButton->hide();
    m_saveProgress->hide();
    m_saveOutcome->setText(platform::qt::fromUtf8(text));
    // As wide as its text, keeping its right edge: it reads right to left.
    const int right = m_saveOutcome->geometry().right();
    // At least the progress bar's design width. Example: right edge 299, a text needing 150, a bar
    // 200 wide: the width is 200 and x is 100.
    const int width = std::max(m_saveOutcome->sizeHint().width(), places::saveProgress.width);
    m_saveOutcome->setGeometry(right + 1 - width, m_saveOutcome->y(), width, m_saveOutcome->height());
    m_saveOutcome->show();
}

void BrowserWindow::postToWindowThread(std::function<void()> call)
{
    // Queued, so call runs in the event loop of this window's thread, whichever thread posts it.
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

} // namespace browser::qt
