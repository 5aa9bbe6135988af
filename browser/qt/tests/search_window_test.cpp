// The window's search box, locate-as-you-type, preview and opening, on Qt's offscreen
// platform, with a recording xdg-open first on PATH. What the presenter decides is its
// own suite's; here, that the keys, clicks and texts reach it and that what it says is
// drawn.
#include "tests/support/jpegfixture.h"

#include "about/qt/aboutbox.h"
#include "browser/qt/browserwindow.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/qt/messages.h"
#include "platform/winpath.h"
#include "tests/support/fakedrives.h"
#include "tests/support/qtstrings.h"
#include "tests/support/recordingmessenger.h"
#include "tests/support/tempfolder.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using namespace browser;
using namespace browser::qt;
using namespace testsupport;

namespace {

using testsupport::u;

// One catalogue entry as openWindow writes it: the id names the book's PDF and thumbnail files,
// the subfolder is the folder under the books folder that holds them, and title and author go into
// the book's tab-separated line in the data file.
struct Book {
    int id;
    std::string title, subfolder, author;
    QColor thumbnail; // invalid: the book has no thumbnail
};

// Sorted by title, bytes compared unsigned. Rows 5 to 64 are fillers without thumbnails,
// so that the list can scroll; the last book lies in a Hebrew subfolder.
std::vector<Book> collection()
{
    // The first five books are rows 0 to 4 in every full list. Three have thumbnails of distinct
    // pure colours, so previewShows can tell them apart; two have none, so the preview's notice
    // can be checked.
    std::vector<Book> books = {
        {10, "apple pie", "s1", "Baker", QColor(255, 0, 0)},
        {11, "apple tart", "s1", "Smith", QColor(0, 255, 0)},
        {12, "banana", "s2", "Baker", QColor(0, 0, 255)},
        {13, "cherry pie", "s2", "Jones", {}},
        {14, "date", "s2", "Smith", {}},
    };
    // Sixty fillers with ids 100 to 159. Their titles, "fig 100" to "fig 159", sort after "date"
    // and keep this order because every number has three digits, so they fill rows 5 to 64. With
    // the first five and the last book, the list has 5 + 60 + 1 = 66 rows.
    for (int i = 0; i < 60; ++i)
        books.push_back({100 + i, "fig " + std::to_string(100 + i), "s3", "Filler", {}});
    // Every byte of these fields is above 0x7F. Under the unsigned byte order the title sorts
    // after every ASCII title, so this book is row 65, index 65 of the vector. Its non-ASCII
    // subfolder is what the native-path tests exercise.
    books.push_back({7, "\xE1\xF8\xE0\xF9\xE9\xFA", "\xF1\xF4\xF8", "\xEE\xF9\xE4", QColor(255, 255, 0)});
    return books;
}

// No book in the collection uses this colour. Writing it over a thumbnail tells a fresh read of
// the file apart from the picture already on screen.
const QColor magenta(255, 0, 255);

// The focus events Qt sends a screen reader while it lives, as "object name/child".
class FocusEvents {
public:
    // The handler is a capture-less lambda, so it can reach this object's list only through the
    // static pointer. For that reason only one FocusEvents may live at a time: a second would
    // repoint s_seen, and either destructor removes the handler for both.
    FocusEvents()
    {
        s_seen = &m_seen;
        // Only Focus events are kept, each as "objectName/child". The child is -1 when the event
        // concerns the object itself rather than one of its rows.
        QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            if (event->type() == QAccessible::Focus && s_seen)
                *s_seen << event->object()->objectName() + QLatin1Char('/') + QString::number(event->child());
        });
    }
    ~FocusEvents()
    {
        // The handler is removed before the pointer it writes through is cleared, so no event is
        // recorded after m_seen is gone.
        QAccessible::installUpdateHandler(nullptr);
        s_seen = nullptr;
    }
    // Copying is deleted because two copies would both clear the one shared handler and pointer on
    // destruction.
    FocusEvents(const FocusEvents &) = delete;
    FocusEvents &operator=(const FocusEvents &) = delete;
    // The events for a row (a child) of the object.
    QStringList rowsOf(const QString &object) const
    {
        QStringList rows;
        // The slash after the name keeps similar names apart: for "ListBox1", "ListBox1/3" is
        // kept, while "ListBox10/3" fails the prefix test and "ListBox1/-1", focus on the list
        // itself, is dropped.
        for (const QString &seen : m_seen)
            if (seen.startsWith(object + QLatin1Char('/')) && !seen.endsWith(QLatin1String("/-1")))
                rows << seen;
        return rows;
    }

private:
    // Null outside any FocusEvents' lifetime, so the handler then records nothing.
    static inline QStringList *s_seen = nullptr;
    QStringList m_seen;
};

// Shows every message in a real modal box over the window.
class BoxMessenger final : public platform::qt::Messenger {
public:
    // Set by the test only after the window exists, because openWindow needs the messenger before
    // the window is built. While it is null the box has no parent.
    QWidget *parent = nullptr;
    // exec blocks in a nested event loop until the box is closed. That loop is where
    // closeNextModal's timer fires and presses the closing key. The icon argument is ignored.
    void show(const QString &caption, const QString &text, platform::MessageIcon) override
    {
        QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent);
        box.exec();
    }
};

} // namespace

// Every slot runs on a window built afresh by openWindow over a freshly written collection. The
// members are built once in declaration order, so the drive prefix, PATH and configuration folder
// are already in the environment before any window reads them.
class SearchWindowTest : public QObject {
    Q_OBJECT

private:
    // A desktop without drives whose xdg-open records what it is handed; the collection
    // and the reader's settings file (none unless a test writes one) afresh for each test.
    testsupport::TempFolder m_desktop{"kelidor-search-window-desktop"};
    // The fake drives live inside the desktop folder, and m_prefix exports their prefix in
    // WINEPREFIX for the code under test.
    testsupport::FakeDrives m_drives{m_desktop / "wine"};
    // The recorder's folder is put before the inherited PATH, so when the window runs xdg-open it
    // finds the recorder first.
    testsupport::RecordingOpener m_opener{m_desktop / "bin"};
    testsupport::ScopedVariable m_prefix{"WINEPREFIX", m_drives.prefix().string()};
    testsupport::ScopedVariable m_path{"PATH", m_opener.folder().string() + ':' + qgetenv("PATH").toStdString()};
    testsupport::TempFolder m_temp{"kelidor-search-window"};
    // The configuration home sits inside m_temp. Because init clears m_temp, a settings file
    // written by one test never reaches the next.
    testsupport::ScopedVariable m_config{"XDG_CONFIG_HOME", m_temp.at("config")};
    // The default messenger. It keeps each message as one string, which the tests compare as
    // caption and text joined by a bar.
    RecordingMessenger m_messenger;
    std::unique_ptr<DataFile> m_data;
    // The window holds a reference to *m_data, so cleanup destroys the window first.
    std::unique_ptr<BrowserWindow> m_window;

    std::string native(const QString &relative) const { return m_temp.at(relative.toStdString()); }
    // The books folder in Windows form with a trailing backslash, as the data file's first line
    // has it.
    std::string booksFolder() const { return platform::toWindowsPath(native(QStringLiteral("books"))) + '\\'; }
    // The PDF's path, for example books/s2/12.pdf under the temp folder for banana. The stored
    // subfolder bytes are first turned into the native folder name.
    std::string pdfOf(const Book &book) const
    {
        return native(QStringLiteral("books/") + QString::fromStdString(platform::toNativePath(book.subfolder).value())
                      + QLatin1Char('/') + QString::number(book.id) + QStringLiteral(".pdf"));
    }
    // The thumbnail's path, for example books/s1/thumbs/10.jpg under the temp folder for apple
    // pie.
    std::string thumbnailOf(const Book &book) const
    {
        return native(QStringLiteral("books/") + QString::fromStdString(platform::toNativePath(book.subfolder).value())
                      + QStringLiteral("/thumbs/") + QString::number(book.id) + QStringLiteral(".jpg"));
    }
    void writeThumbnail(const Book &book, const QColor &colour)
    {
        // A single-colour picture, so JPEG loss stays within previewShows' tolerance of 30 per
        // channel.
        QImage picture(200, 300, QImage::Format_RGB32);
        picture.fill(colour);
        const std::string path = thumbnailOf(book);
        // Creates the parent folder, the part of the path before the last slash.
        platform::forceDirectories(path.substr(0, path.rfind('/')));
        platform::writeFileAtomically(path, encodeJpeg(picture, JpegKind::Baseline));
    }

    // Only the path matters to the tests, since the recorder receives paths, so a minimal PDF body
    // is enough.
    static void writePdf(const std::string &path)
    {
        platform::forceDirectories(path.substr(0, path.rfind('/')));
        platform::writeFileAtomically(path, "%PDF-1.4\n%%EOF\n");
    }

    void openWindow(const std::vector<Book> &books, platform::qt::Messenger *messenger = nullptr)
    {
        // The data file: the books folder, then one CRLF-ended line per book in the given order,
        // for example "12\tbanana\ts2\tBaker". The collection is already sorted, so a book's index
        // is its row in the full list.
        std::string bytes = booksFolder() + "\r\n";
        for (const Book &book : books) {
            bytes += std::to_string(book.id) + '\t' + book.title + '\t' + book.subfolder + '\t' + book.author + "\r\n";
            writePdf(pdfOf(book));
            if (book.thumbnail.isValid())
                writeThumbnail(book, book.thumbnail);
        }
        // Created even when there are no books, so the folder line always names a folder that
        // exists.
        platform::forceDirectories(native(QStringLiteral("books")));
        platform::writeFileAtomically(native(QStringLiteral("data.txt")), bytes);
        m_data = std::make_unique<DataFile>(native(QStringLiteral("data.txt")));
        // A caller's messenger, such as BoxMessenger, replaces the recording one.
        m_window =
            std::make_unique<BrowserWindow>(*m_data, BrowserWindowServices{messenger ? *messenger : m_messenger, {}});
        m_window->show();
        // Waits until the window is exposed, so that grabs and clicks land on a laid-out window.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    template <typename Control> Control *control(const char *name) const
    {
        // Searches all descendants by object name. Callers may use the returned pointer without a
        // check.
        auto *found = m_window->findChild<Control *>(QLatin1String(name));
        Q_ASSERT(found);
        return found;
    }
    QAbstractItemView *list() const { return control<QAbstractItemView>("ListBox1"); }
    QLineEdit *searchBox() const { return control<QLineEdit>("Edit2"); }
    QWidget *previewBox() const { return control<QWidget>("PaintBox1"); }
    // -1 while the list has no current index.
    int currentRow() const { return list()->currentIndex().row(); }
    // The row under a point one pixel below the top of the viewport, at mid-width, or -1 when no
    // row is there.
    int topRow() const { return list()->indexAt(QPoint(list()->viewport()->width() / 2, 1)).row(); }
    QPoint rowCentre(int row) const { return list()->visualRect(list()->model()->index(row, 0)).center(); }
    // Mouse input through the window system, as a real mouse gives it: press and release,
    // and for a double click the second press turned into a double click.
    QPoint inWindow(QWidget *widget, QPoint point) const { return widget->mapTo(m_window.get(), point); }
    // Sent to the window handle rather than to the widget, so Qt dispatches the press and release
    // as it does real input, mouse grab included.
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, modifiers,
                          inWindow(list()->viewport(), rowCentre(row)));
    }
    void doubleClick(QWidget *widget, QPoint point)
    {
        QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, {}, inWindow(widget, point));
    }

    // What the preview area shows, painted the way a repaint paints it.
    QColor previewColour() const { return previewBox()->grab().toImage().pixelColor(163, 212); }
    // Three points are sampled: near the top-left corner, the centre and near the bottom-right
    // corner. Each channel must be within 30 of the colour; red decoded as (250, 3, 1), for
    // example, passes. The grab must also be exactly 327×425, so the picture has to cover the
    // whole area.
    bool previewShows(const QColor &colour) const
    {
        const QImage shown = previewBox()->grab().toImage();
        for (const QPoint point : {QPoint(2, 2), QPoint(163, 212), QPoint(324, 422)}) {
            const QColor seen = shown.pixelColor(point);
            if (std::abs(seen.red() - colour.red()) > 30 || std::abs(seen.green() - colour.green()) > 30
                || std::abs(seen.blue() - colour.blue()) > 30)
                return false;
        }
        return shown.size() == QSize(327, 425);
    }
    // The notice is recognised by white corners and more than 50 pure red pixels in a band 40
    // pixels high around the middle.
    bool previewShowsNotice() const
    {
        const QImage shown = previewBox()->grab().toImage();
        int red = 0;
        for (int x = 0; x < shown.width(); ++x)
            for (int y = shown.height() / 2 - 20; y < shown.height() / 2 + 20; ++y)
                red += shown.pixelColor(x, y) == QColor(255, 0, 0);
        return shown.pixelColor(2, 2) == QColor(Qt::white) && shown.pixelColor(324, 422) == QColor(Qt::white)
            && red > 50;
    }
    bool previewIsWhite() const
    {
        // Converted to RGB32 so that every pixel compares against qRgb's opaque white. The preview
        // counts as white only when nothing at all is painted.
        const QImage shown = previewBox()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != qRgb(255, 255, 255))
                    return false;
        return true;
    }

    // The files handed to xdg-open, once `expected` came and a moment passed for any further one.
    QStringList waitForOpened(std::size_t expected) const
    {
        QStringList files;
        // waitForOpened(0) only waits the grace period, so an empty result proves nothing was
        // opened within it.
        for (const std::string &file : m_opener.waitForOpened(expected, std::chrono::milliseconds(300)))
            files << QString::fromStdString(file);
        return files;
    }
    static QString utf8(const std::string &text) { return QString::fromStdString(text); }

    // The reader's hand on the next modal window: once it is shown and active, the key.
    bool m_closedModal = false;
    void closeNextModal(QKeyCombination key)
    {
        // Must be armed before the action that opens the modal window, because that action blocks
        // in exec. The timer then fires inside the modal's own loop, every 20 ms, until the modal
        // is both visible and active.
        m_closedModal = false;
        auto *poll = new QTimer(m_window.get());
        connect(poll, &QTimer::timeout, this, [this, poll, key] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || QApplication::activeWindow() != modal)
                return;
            // Stopped and deleted later, since this runs inside the timer's own signal, so exactly
            // one modal window receives the key. A timer that never fires goes with its parent,
            // the window.
            poll->stop();
            poll->deleteLater();
            m_closedModal = true;
            // The key goes to the modal's focus widget when it has one, so Escape reaches a dialog
            // the way a reader's key would.
            QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, key.key(), key.keyboardModifiers());
        });
        poll->start(20);
    }

private Q_SLOTS:
    void init()
    {
        // Clears the collection, the PDFs, thumbnails and settings file, along with the recorded
        // openings and messages.
        m_temp.clear();
        m_opener.clear();
        m_messenger.shown.clear();
    }

    void cleanup()
    {
        // The window is destroyed before the data file it refers to.
        m_window.reset();
        m_data.reset();
    }

    void enterInTheSearchBoxShowsTheMatches_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier);
        // The keypad's Enter arrives as Key_Enter with the keypad modifier, unlike the main Return
        // key.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }

    void enterInTheSearchBoxShowsTheMatches()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        const auto books = collection();
        openWindow(books);
        // "pie" matches "apple pie" and "cherry pie", collection indexes 0 and 3.
        QTest::keyClicks(searchBox(), QStringLiteral("pie"));
        QTest::keyClick(searchBox(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // rowEntry gives, for each shown row, the book's index in the full collection.
        QCOMPARE(m_window->listModel().rowEntry(), (std::vector<std::int32_t>{0, 3}));
        // A row's display text is the title and the author joined by a tab.
        QCOMPARE(m_window->listModel().index(1).data().toString(), u("cherry pie\tJones"));
        QVERIFY(!m_window->allBooksShown());
        QCOMPARE(currentRow(), 0);
        // The first match becomes current without being selected, yet its thumbnail, red, is
        // drawn.
        QVERIFY(list()->selectionModel()->selectedIndexes().isEmpty());
        QVERIFY(previewShows(books[0].thumbnail));
        QCOMPARE(m_messenger.shown, QStringList());
    }

    void searchButtonSearchesTheChosenField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("inAuthors");
        QTest::addColumn<std::vector<std::int32_t>>("rows");
        QTest::addColumn<QColor>("preview"); // of the first result
        QTest::newRow("titles") << u("apple") << false << std::vector<std::int32_t>{0, 1} << QColor(255, 0, 0);
        QTest::newRow("authors") << u("Smith") << true << std::vector<std::int32_t>{1, 4} << QColor(0, 255, 0);
        // A UTF-8 author typed into the box must match the last book's stored bytes, so only
        // collection index 65 is found. Its thumbnail is yellow.
        QTest::newRow("Hebrew author, Hebrew subfolder")
            << u("משה") << true << std::vector<std::int32_t>{65} << QColor(255, 255, 0);
    }

    void searchButtonSearchesTheChosenField()
    {
        QFETCH(QString, text);
        QFETCH(bool, inAuthors);
        QFETCH(std::vector<std::int32_t>, rows);
        QFETCH(QColor, preview);
        openWindow(collection());
        if (inAuthors)
            QTest::mouseClick(control<QRadioButton>("RadioButton2"), Qt::LeftButton);
        // setText changes the text without key events, so only the button's search runs.
        searchBox()->setText(text);
        QTest::mouseClick(control<QPushButton>("Button2"), Qt::LeftButton);
        QCOMPARE(m_window->listModel().rowEntry(), rows);
        QCOMPARE(currentRow(), 0);
        QVERIFY(previewShows(preview));
    }

    void aSearchWithoutResultRestoresAllBooksAtTheNearestTitle()
    {
        const auto books = collection();
        openWindow(books);
        QTest::mouseClick(control<QRadioButton>("RadioButton2"), Qt::LeftButton);
        // No author is "cherry", so the search fails, a message is shown, all 66 books return, and
        // row 3, "cherry pie", becomes current and is scrolled to the top.
        searchBox()->setText(u("cherry")); // a title, not an author
        QTest::keyClick(searchBox(), Qt::Key_Return);
        QCOMPARE(m_messenger.shown, QStringList{u("Ondarel|לא נמצאה כל תוצאה")});
        QCOMPARE(m_window->listModel().rowCount(), 66);
        QVERIFY(m_window->allBooksShown());
        QCOMPARE(currentRow(), 3); // "cherry pie"
        QCOMPARE(topRow(), 3);
        QVERIFY(list()->selectionModel()->selectedIndexes().isEmpty());
        // The notice shows because "cherry pie" has no thumbnail.
        QVERIFY(previewShowsNotice()); // the book has no thumbnail
    }

    void keysInTheSearchBoxLocateTheNearestTitle()
    {
        const auto books = collection();
        openWindow(books);
        // Keys that do not change the text locate all the same.
        searchBox()->setText(u("ban"));
        // The text is set without keys, so only this arrow key, which leaves the text as it is,
        // triggers the locate: "ban" finds banana at row 2.
        QTest::keyClick(searchBox(), Qt::Key_Left);
        QCOMPARE(currentRow(), 2);
        QCOMPARE(topRow(), 2);
        QVERIFY(previewShows(books[2].thumbnail));
        searchBox()->setText(u("apple t"));
        // Shift alone changes no text, yet it locates "apple tart", row 1.
        QTest::keyClick(searchBox(), Qt::Key_Shift);
        QCOMPARE(currentRow(), 1);
        QVERIFY(previewShows(books[1].thumbnail));
        QVERIFY(list()->selectionModel()->selectedIndexes().isEmpty());

        // After every title: the last book, the list scrolled to its end.
        searchBox()->setText(u("ת"));
        // Row 65 must lie entirely inside the viewport. With 66 rows the scroll bar's maximum is
        // above zero, and it must be at that maximum.
        QTest::keyClick(searchBox(), Qt::Key_End);
        QCOMPARE(currentRow(), 65);
        const QRect lastRow = list()->visualRect(list()->model()->index(65, 0));
        QVERIFY(lastRow.top() >= 0 && lastRow.bottom() <= list()->viewport()->height());
        QCOMPARE(list()->verticalScrollBar()->value(), list()->verticalScrollBar()->maximum());
        QVERIFY(list()->verticalScrollBar()->maximum() > 0);
        QVERIFY(previewShows(books[65].thumbnail));
    }

    void clickingOrMovingToARowShowsItsThumbnail()
    {
        const auto books = collection();
        openWindow(books);
        // Before any row is chosen, nothing is painted.
        QVERIFY(previewIsWhite());
        clickRow(1);
        QVERIFY(previewShows(books[1].thumbnail));
        QTest::keyClick(list(), Qt::Key_Down);
        QCOMPARE(currentRow(), 2);
        QVERIFY(previewShows(books[2].thumbnail));
        // Row 3, "cherry pie", has no thumbnail.
        QTest::keyClick(list(), Qt::Key_Down); // no thumbnail
        QVERIFY(previewShowsNotice());
        QTest::keyClick(list(), Qt::Key_Up); // a picture fills the area again
        QVERIFY(previewShows(books[2].thumbnail));
        QTest::keyClick(list(), Qt::Key_Home);
        QVERIFY(previewShows(books[0].thumbnail));
    }

    // One click rule for both kits: a press and a release on one row read it afresh; a
    // press that leaves its row before the release clicks nothing.
    void aClickReadsItsRowAgainAndADragDoesNot()
    {
        const auto books = collection();
        openWindow(books);
        clickRow(0);
        QVERIFY(previewShows(books[0].thumbnail));
        // Deleting the file tells a fresh read, which finds nothing, apart from the picture kept
        // on screen.
        QVERIFY(QFile::remove(QString::fromStdString(thumbnailOf(books[0]))));

        QWindow *window = m_window->windowHandle();
        const QPoint row0 = inWindow(list()->viewport(), rowCentre(0));
        // The press leaves row 0 for the search box and comes back before the release, so this
        // counts as a drag and the file is not read again.
        QTest::mousePress(window, Qt::LeftButton, {}, row0);
        QTest::mouseMove(window, inWindow(searchBox(), QPoint(5, 5)));
        QTest::mouseMove(window, row0);
        QTest::mouseRelease(window, Qt::LeftButton, {}, row0);
        QCOMPARE(currentRow(), 0);
        QVERIFY(previewShows(books[0].thumbnail)); // nothing read

        // A plain click reads the missing file, so the notice is drawn.
        clickRow(0);
        QVERIFY(previewShowsNotice());
    }

    void ctrlClickThatUnselectsTheCurrentRowStillShowsIt()
    {
        const auto books = collection();
        openWindow(books);
        clickRow(0);
        // The Ctrl-click makes row 2 current and adds it to the selection.
        clickRow(2, Qt::ControlModifier);
        QVERIFY(previewShows(books[2].thumbnail));
        // The same row again is read again: a changed file shows.
        writeThumbnail(books[2], magenta);
        // The second Ctrl-click removes row 2 from the selection but leaves it current, and it
        // reads the magenta file again.
        clickRow(2, Qt::ControlModifier);
        QCOMPARE(currentRow(), 2);
        QVERIFY(!list()->selectionModel()->isRowSelected(2, {}));
        QVERIFY(previewShows(magenta));
    }

    void repaintsNeverReadTheFile()
    {
        const auto books = collection();
        openWindow(books);
        clickRow(0);
        QVERIFY(previewShows(books[0].thumbnail));
        // After the file is removed, hiding, showing and repainting must still draw the red
        // picture from the image the window keeps. previewImage must agree with what was painted.
        QVERIFY(QFile::remove(QString::fromStdString(thumbnailOf(books[0]))));
        m_window->hide();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        previewBox()->repaint();
        QVERIFY(previewShows(books[0].thumbnail));
        QCOMPARE(m_window->previewImage().pixelColor(163, 212), previewColour());
    }

    void doubleClickOnARowOpensItsBook()
    {
        const auto books = collection();
        openWindow(books);
        doubleClick(list()->viewport(), rowCentre(2));
        // The recorder receives the PDF's native path.
        QCOMPARE(waitForOpened(1), QStringList{utf8(pdfOf(books[2]))});
        QCOMPARE(currentRow(), 2);
        QVERIFY(previewShows(books[2].thumbnail));
    }

    void enterInTheListOpensOnlyTheCurrentRow()
    {
        const auto books = collection();
        openWindow(books);
        auto *selection = list()->selectionModel();
        // Rows 0, 2 and 4 are selected and row 2 is made current with NoUpdate, so the selection
        // stays as it is. Shift+Return must still open only row 2.
        for (const int row : {0, 2, 4})
            selection->select(list()->model()->index(row, 0), QItemSelectionModel::Select);
        selection->setCurrentIndex(list()->model()->index(2, 0), QItemSelectionModel::NoUpdate);
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(waitForOpened(1), QStringList{utf8(pdfOf(books[2]))});
    }

    void aBookInAHebrewSubfolderOpensAtItsNativePath()
    {
        const auto books = collection();
        openWindow(books);
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_End);
        QTest::keyClick(list(), Qt::Key_Return);
        const QStringList seen = waitForOpened(1);
        QCOMPARE(seen, QStringList{utf8(pdfOf(books[65]))});
        // QVERIFY2 prints the opened path when the suffix does not match.
        QVERIFY2(seen.front().endsWith(u("/books/ספר/7.pdf")), qPrintable(seen.front()));
    }

    void doubleClickOnThePreviewOpensTheCurrentRow()
    {
        const auto books = collection();
        openWindow(books);
        clickRow(2);
        // A double click on the preview opens the current row's book.
        doubleClick(previewBox(), QPoint(100, 100));
        QCOMPARE(waitForOpened(1), QStringList{utf8(pdfOf(books[2]))});
    }

    void theBooksFolderIsReadWhenABookIsOpened()
    {
        const auto books = collection();
        openWindow(books);
        auto *folder = control<QLineEdit>("Edit1");
        writePdf(native(QStringLiteral("other/s1/10.pdf")));
        // The field is changed after the window is open, in the data file's form with a trailing
        // backslash. The opened path shows that the folder is read at the moment of opening.
        folder->setText(QString::fromStdString(platform::toWindowsPath(native(QStringLiteral("other")))) + u("\\"));
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Return);
        QCOMPARE(waitForOpened(1), QStringList{utf8(native(QStringLiteral("other/s1/10.pdf")))});
    }

    void everyPlainClickOnARowReadsItsThumbnailAgain()
    {
        const auto books = collection();
        openWindow(books);
        // A drag from row 0 to row 2: the row under the pointer is shown on the way.
        QWindow *window = m_window->windowHandle();
        // The press is on row 0, the pointer passes row 1, and the release is on row 2.
        QTest::mousePress(window, Qt::LeftButton, {}, inWindow(list()->viewport(), rowCentre(0)));
        QTest::mouseMove(window, inWindow(list()->viewport(), rowCentre(1)));
        QTest::mouseMove(window, inWindow(list()->viewport(), rowCentre(2)));
        QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow(list()->viewport(), rowCentre(2)));
        QCOMPARE(currentRow(), 2);
        QVERIFY(previewShows(books[2].thumbnail));
        // The first click after it reads the file again.
        writeThumbnail(books[2], magenta);
        clickRow(2);
        QVERIFY(previewShows(magenta));
    }

    void otherButtonsThanTheLeftChangeNothingInTheList()
    {
        const auto books = collection();
        openWindow(books);
        clickRow(1);
        for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            // Right and middle clicks on row 3 leave row 1 current, selected alone and previewed.
            QTest::mouseClick(m_window->windowHandle(), button, {}, inWindow(list()->viewport(), rowCentre(3)));
            QCOMPARE(currentRow(), 1);
            QCOMPARE(list()->selectionModel()->selectedRows(), QModelIndexList{list()->model()->index(1, 0)});
            QVERIFY(previewShows(books[1].thumbnail));
        }
        // After a right click the left one works as ever.
        writeThumbnail(books[1], magenta);
        clickRow(1);
        QVERIFY(previewShows(magenta));
    }

    void doubleClickBelowTheRowsOpensTheCurrentBook()
    {
        const auto books = collection();
        // Only five books, so the viewport has empty space below the last row.
        openWindow({books.begin(), books.begin() + 5});
        clickRow(2);
        // The double click lands 5 pixels above the viewport's bottom edge, below every row, and
        // opens the current book, row 2.
        doubleClick(list()->viewport(), QPoint(list()->viewport()->width() / 2, list()->viewport()->height() - 5));
        QCOMPARE(waitForOpened(1), QStringList{utf8(pdfOf(books[2]))});
        QCOMPARE(currentRow(), 2);
    }

    void enterOrSpaceOnAFocusedButtonPressesIt()
    {
        openWindow(collection());
        auto *searchButton = control<QPushButton>("Button2");
        auto *allBooksButton = control<QPushButton>("Button3");
        // For each key, the search button filters "pie" to 2 rows and the all-books button
        // restores all 66.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            searchBox()->setText(u("pie"));
            QTest::keyClick(searchButton, key);
            QCOMPARE(m_window->listModel().rowCount(), 2);
            QTest::keyClick(allBooksButton, key);
            QCOMPARE(m_window->listModel().rowCount(), 66);
        }
    }

    // A box, the font dialog or the about box over the window, closed by the reader: the
    // keys are back in the search box, where Shift+Tab and Enter open the nearest title.
    void theKeysAreBackInTheSearchBoxAfterAModalWindow_data()
    {
        QTest::addColumn<QString>("modal");
        QTest::newRow("the no-result box") << u("box");
        QTest::newRow("the font dialog") << u("font");
        QTest::newRow("the about box, closed with Alt+F4") << u("about");
    }

    void theKeysAreBackInTheSearchBoxAfterAModalWindow()
    {
        QFETCH(QString, modal);
        const auto books = collection();
        BoxMessenger boxes;
        // Messages appear in real modal boxes, with the window as their parent from the next line
        // on.
        openWindow(books, &boxes);
        boxes.parent = m_window.get();
        // The about box is shown modally over the window.
        m_window->setAboutBox([this](const std::string &title, double version) {
            about::qt::AboutBox box(m_window.get());
            box.showAbout(title, version);
        });
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        searchBox()->setFocus();
        // Typing locates "cherry pie", row 3, which later Enter must open.
        QTest::keyClicks(searchBox(), u("cherry")); // the list follows: "cherry pie"
        QCOMPARE(currentRow(), 3);

        // Armed before the modal opens, since opening it blocks. The about row closes with Alt+F4,
        // the others with Escape.
        closeNextModal(modal == u("about") ? QKeyCombination(Qt::AltModifier, Qt::Key_F4)
                                           : QKeyCombination(Qt::Key_Escape));
        if (modal == u("box")) {
            // Searching authors for "cherry" fails, so the no-result box opens.
            control<QRadioButton>("RadioButton2")->setChecked(true); // no author "cherry"
            QTest::keyClick(searchBox(), Qt::Key_Return);
        } else {
            // Triggers the action picked by the row's name, which blocks in its modal window until
            // the timer closes it.
            control<QAction>(modal == u("font") ? "N2" : "N3")->trigger();
        }
        // True only if the timer found the modal active and sent it the key.
        QVERIFY(m_closedModal);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The window system activates the window again (the offscreen platform has none
        // to do it); Qt gives the focus back to the control that had it.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTRY_COMPARE(QApplication::focusWidget(), searchBox());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Shift+Tab and Enter open book 3's PDF, the row located before the modal window opened.
        QCOMPARE(waitForOpened(1), QStringList{QString::fromStdString(pdfOf(books[3]))});
    }

    // The check box under the radio buttons, as the settings file had it: on, a search
    // folds; a click or Space writes the file.
    void theFlexibleSearchBoxIsTheReadersKeptChoice()
    {
        // Written before the window opens, so the window starts from this setting.
        const std::string settings = native(QStringLiteral("config/kelidor/kelidor.ini"));
        platform::forceDirectories(native(QStringLiteral("config/kelidor")));
        platform::writeFileAtomically(settings, "[search]\nflexible=true\n");
        const auto books = collection();
        openWindow(books);
        auto *box = control<QCheckBox>("FlexibleSearch");
        QCOMPARE(box->text(), u("חיפוש גמיש"));
        QVERIFY(box->isChecked());
        // One step under the radio buttons, as the second is under the first.
        QCOMPARE(box->pos(), control<QRadioButton>("RadioButton2")->pos() + QPoint(0, 16));

        // Cantillation typed with the word: dropped, never a "?".
        searchBox()->setText(u("CHERRY P.I.E\u0591"));
        // With the folding search on, case, dots and the mark all fall away and only "cherry pie",
        // index 3, matches.
        QTest::keyClick(searchBox(), Qt::Key_Return);
        QCOMPARE(m_window->listModel().rowEntry(), (std::vector<std::int32_t>{3}));
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Return);
        QCOMPARE(waitForOpened(1), QStringList{utf8(pdfOf(books[3]))});

        // Unchecking rewrites the settings file at once.
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!box->isChecked());
        QCOMPARE(QString::fromStdString(platform::readWholeFile(settings)), u("[search]\nflexible=false\n"));
        // The same text without folding finds nothing, so the no-result message appears.
        QTest::mouseClick(control<QPushButton>("Button2"), Qt::LeftButton);
        QCOMPARE(m_messenger.shown, QStringList{u("Ondarel|לא נמצאה כל תוצאה")});
        // Space on the focused check box turns it back on and writes the file again.
        QTest::keyClick(box, Qt::Key_Space);
        QCOMPARE(QString::fromStdString(platform::readWholeFile(settings)), u("[search]\nflexible=true\n"));
    }

    // A flexible search from the box as a reader types or pastes: the text reaches the
    // search without the marks a paste brings, the text searched instead of a Latin one
    // shows in the box, and Enter in the list opens the book found first.
    void theFlexibleSearchTakesTheBoxAsTypedAndShowsTheTextSearched()
    {
        const std::string settings = native(QStringLiteral("config/kelidor/kelidor.ini"));
        platform::forceDirectories(native(QStringLiteral("config/kelidor")));
        platform::writeFileAtomically(settings, "[search]\nflexible=true\n");
        // Titles and authors are converted from UTF-8 through utf8ToWin1255, the byte form the
        // data file holds.
        auto book = [](int id, const char *title, const char *author) {
            return Book{id, platform::utf8ToWin1255(title), "s", platform::utf8ToWin1255(author), {}};
        };
        std::vector<Book> books = {
            book(1, "אור החיים על התורה", "ר' חיים בן עטר"),
            book(2, "בית יוסף", "ר' יוסף קארו"),
            book(3, "בית שמואל", "ר' שמואל בן אורי שרגא פייבוש"),
            book(4, "כף החיים", "ר' יעקב חיים סופר"),
            book(5, "נודע ביהודה", "ר' יחזקאל לנדא"),
            book(6, "פרי מגדים", "ר' יוסף תאומים"),
            book(7, "ציץ אליעזר", "ר' אליעזר יהודה וולדנברג"),
            book(8, "שולחן ערוך", "ר' יוסף קארו"),
            book(9, "שפתי כהן", "ר' שבתי הכהן"),
        };
        // std::string compares chars as unsigned bytes, the order the data file's rows need, so an
        // index in the sorted vector is the book's row.
        std::sort(books.begin(), books.end(), [](const Book &a, const Book &b) { return a.title < b.title; });
        openWindow(books);
        struct Query {
            const char *typed = nullptr;
            int id = 0;                  // the book first
            const char *shown = nullptr; // the search box after the search, when not as typed
        };
        const Query queries[] = {
            {"\u200Fהכף\u00A0החיים\u200F", 4}, // a prefix letter, marks and a no-break space pasted
            {"busg chvusv", 5, "נודע ביהודה"}, // the keyboard left in Latin
        };
        // The recorder keeps every path across iterations, so the loop waits for the running count
        // and checks the newest entry.
        int openedSoFar = 0;
        for (const Query &q : queries) {
            searchBox()->setText(u(q.typed));
            QTest::keyClick(searchBox(), Qt::Key_Return);
            QVERIFY2(!m_window->listModel().rowEntry().empty(), q.typed);
            const auto first = std::find_if(books.begin(), books.end(), [&](const Book &b) { return b.id == q.id; });
            // The first result's collection index must be the wanted book's position in the sorted
            // vector.
            QCOMPARE(m_window->listModel().rowEntry().front(), std::int32_t(first - books.begin()));
            QCOMPARE(currentRow(), 0);
            // The box keeps the typed text unless the query names the text that was actually
            // searched.
            QCOMPARE(searchBox()->text(), u(q.shown ? q.shown : q.typed));
            list()->setFocus();
            QTest::keyClick(list(), Qt::Key_Return);
            QCOMPARE(waitForOpened(++openedSoFar).back(), utf8(pdfOf(*first)));
        }
        QVERIFY(m_messenger.shown.isEmpty());
    }

    // An empty list: the list has no current row to give, keys and clicks open nothing,
    // and the notice the presenter asks for without a row is drawn.
    void anEmptyCatalogueOpensAndLocatesNothing()
    {
        openWindow({});
        QCOMPARE(m_window->listModel().rowCount(), 0);
        // Typing and an arrow key locate nothing in an empty list, so nothing is painted and there
        // is no current row.
        QTest::keyClicks(searchBox(), QStringLiteral("ab"));
        QTest::keyClick(searchBox(), Qt::Key_Left);
        QVERIFY(previewIsWhite());
        QCOMPARE(currentRow(), -1);
        list()->setFocus();
        // Neither Enter in the list nor a double click on the preview opens anything, as
        // waitForOpened(0) confirms.
        QTest::keyClick(list(), Qt::Key_Return);
        doubleClick(previewBox(), QPoint(100, 100));
        QCOMPARE(waitForOpened(0), QStringList());
        // Asked directly, the presenter's preview without a row draws the notice.
        m_window->presenter().showPreview();
        QVERIFY(previewShowsNotice());
    }

    void everyFocusableControlHasARoleAndAName()
    {
        openWindow(collection());
        const QList<QWidget *> controls = m_window->findChildren<QWidget *>();
        int checked = 0;
        for (QWidget *control : controls) {
            // Only named controls that can take focus are checked.
            if (control->focusPolicy() == Qt::NoFocus || control->objectName().isEmpty())
                continue;
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
            QVERIFY2(face, qPrintable(control->objectName()));
            // Client is the role a plain widget reports, so it does not count as a real role.
            QVERIFY2(face->role() != QAccessible::NoRole && face->role() != QAccessible::Client,
                     qPrintable(control->objectName()));
            QVERIFY2(!face->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(control->objectName()));
            ++checked;
        }
        QVERIFY(checked >= 10); // the list, both fields, the radio buttons and the buttons
        QCOMPARE(QAccessible::queryAccessibleInterface(control<QLineEdit>("Edit2"))->text(QAccessible::Name),
                 u("חיפוש"));
        QCOMPARE(QAccessible::queryAccessibleInterface(control<QLineEdit>("Edit1"))->text(QAccessible::Name),
                 u("הספרים נמצאים בתיקיה:"));
        QAccessibleInterface *preview = QAccessible::queryAccessibleInterface(control<QWidget>("PaintBox1"));
        QCOMPARE(preview->role(), QAccessible::Graphic);
        QCOMPARE(preview->text(QAccessible::Name), u("תמונת הספר"));
        QCOMPARE(QAccessible::queryAccessibleInterface(control<QWidget>("SaveProgress"))->text(QAccessible::Name),
                 u("התקדמות ההורדה"));
    }

    void altHeReachesTheBooksFolderFieldThatTabPassesBy()
    {
        openWindow(collection());
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        auto *folder = control<QLineEdit>("Edit1");
        // Click focus only, so Tab passes the field by and only the mnemonic reaches it.
        QCOMPARE(folder->focusPolicy(), Qt::ClickFocus);
        const QString he(QChar(0x05D4));
        // The key event carries the letter's code as both key and text, with Alt held, and goes to
        // the window as a shortcut would.
        QTest::sendKeyEvent(QTest::Click, m_window.get(), Qt::Key(0x05D4), he, Qt::AltModifier); // Alt+ה
        QTRY_VERIFY(folder->hasFocus());
    }

    void theListIsATableWhoseCurrentRowReadsTitleAndAuthor()
    {
        openWindow(collection());
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Down);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(list());
        QCOMPARE(face->role(), QAccessible::Table);
        QCOMPARE(face->text(QAccessible::Name), u("רשימת הספרים"));
        QAccessibleTableInterface *table = face->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 66);
        QCOMPARE(table->columnCount(), 1);
        // Accessible cells join title and author with a comma, where the display text uses a tab.
        QCOMPARE(table->cellAt(1, 0)->text(QAccessible::Name), u("apple tart, Smith"));
        QCOMPARE(table->cellAt(65, 0)->text(QAccessible::Name), u("בראשית, משה"));
        // After Down, the focused child is row 1, the current row.
        QAccessibleInterface *current = face->focusChild();
        QVERIFY(current);
        QCOMPARE(current->text(QAccessible::Name), u("apple tart, Smith"));
        // Whole rows are selected, many at a time.
        QCOMPARE(list()->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(list()->selectionMode(), QAbstractItemView::ExtendedSelection);
    }

    void onlyTheFocusedListTellsAScreenReaderOfItsCurrentRow()
    {
        // Qt tells a screen reader nothing until one listens: the test runs again on a
        // private accessibility bus (browser_focus_events_on_bus).
        openWindow(collection());
        // Skipped unless an accessibility client becomes active within 2000 ms.
        if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, 2000))
            QSKIP("no accessibility bus: Qt sends no events");
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // Installed after the window is activated, so the focus events of opening are not counted.
        FocusEvents events;
        // Typing locates a title and moves the current row; a search, its failure and all
        // books move it too. The keys stay in the search box.
        auto *box = control<QLineEdit>("Edit2");
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("ban"));
        QCOMPARE(currentRow(), 2);
        QTest::keyClick(box, Qt::Key_Return);
        control<QPushButton>("Button3")->click();
        // A locate, a search and the all-books button all move the current row, yet while focus
        // stays in the box no row event is sent.
        QCOMPARE(events.rowsOf(QStringLiteral("ListBox1")), QStringList());
        // In the list, each move is told.
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Down);
        // Exactly one row event for a single move in the focused list. rowsOf drops the event for
        // the list itself.
        QCOMPARE(events.rowsOf(QStringLiteral("ListBox1")).size(), 1);
    }

    void thePreviewsDescriptionFollowsTheCurrentBook()
    {
        openWindow(collection());
        QAccessibleInterface *preview = QAccessible::queryAccessibleInterface(control<QWidget>("PaintBox1"));
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Down);
        // The description is the current book's title.
        QCOMPARE(preview->text(QAccessible::Description), u("apple tart"));
        QTest::keyClick(list(), Qt::Key_Down);
        QTest::keyClick(list(), Qt::Key_Down); // cherry pie has no thumbnail
        // Row 3 has no thumbnail, so the description becomes the missing-picture text.
        QCOMPARE(preview->text(QAccessible::Description), u("לא נמצאה תמונה"));
        QTest::keyClick(list(), Qt::Key_End);
        QCOMPARE(currentRow(), 65);
        QCOMPARE(preview->text(QAccessible::Description), u("בראשית"));
    }
};

// Creates the application object and runs each private slot in turn, with init before and cleanup
// after every test. The moc include is needed because the Q_OBJECT class is defined in this file.
QTEST_MAIN(SearchWindowTest)
#include "search_window_test.moc"
