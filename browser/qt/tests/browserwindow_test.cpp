// The main window on Qt's offscreen platform, with a temporary data.txt and drive table.
#include "browser/qt/browserwindow.h"
#include "platform/files.h"
#include "platform/qt/messages.h"
#include "tests/support/fakedrives.h"
#include "tests/support/qtstrings.h"
#include "tests/support/recordingmessenger.h"
#include "tests/support/tempfolder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

using namespace browser;
using namespace browser::qt;
using testsupport::RecordingMessenger;
using testsupport::u;

// Each test writes its own data.txt into a fresh temporary folder, then builds the window on a
// DataFile read from it.
class BrowserWindowTest : public QObject {
    Q_OBJECT

private:
    // Initialised top to bottom: the drive table lives under the temporary folder and the variable
    // takes its prefix, so this order must stay.
    testsupport::TempFolder m_temp{"kelidor-browserwindow"};
    testsupport::FakeDrives m_drives{m_temp / "wine"};
    testsupport::ScopedVariable m_prefix{"WINEPREFIX", m_drives.prefix().string()};
    // Holds the path of the data file, set again in init.
    std::string m_data;
    RecordingMessenger m_messenger;

    std::string path(const char *name) const { return m_temp.at(name); }
    // Drive `letter` holds a folder "books".
    void addDrive(char letter) const
    {
        const std::string target = path("drive_") + letter;
        platform::forceDirectories(target + "/books");
        m_drives.map(letter, target);
    }
    std::unique_ptr<BrowserWindow> open(DataFile &data)
    {
        // The empty second member leaves the window without an about callback.
        return std::make_unique<BrowserWindow>(data, BrowserWindowServices{m_messenger, {}});
    }

private Q_SLOTS:
    void init()
    {
        m_temp.clear();
        // No drive is mapped unless a test adds it.
        m_drives.unmapAll();
        m_data = path("data.txt");
    }

    void controlsAtTheirDesignPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("visible");
        // Button1 and Button4 keep their places but are hidden.
        QTest::newRow("Button1") << u("Button1") << QRect(152, 512, 75, 25) << u("פתח") << false;
        QTest::newRow("Button2") << u("Button2") << QRect(168, 24, 75, 25) << u("חפש") << true;
        QTest::newRow("Button3") << u("Button3") << QRect(464, 24, 75, 25) << u("כל הספרים") << true;
        QTest::newRow("Button4") << u("Button4") << QRect(0, 480, 41, 25) << u("אודות") << false;
        QTest::newRow("Button5") << u("Button5") << QRect(48, 492, 75, 25) << u("הורדת ספר") << true;
        // Shown, the window lays out its list and preview panel for its client area of 1238 x 562.
        QTest::newRow("ListBox1") << u("ListBox1") << QRect(80, 104, 669, 383) << QString() << true;
        QTest::newRow("Edit2") << u("Edit2") << QRect(248, 24, 161, 23) << QString() << true;
        QTest::newRow("RadioButton1") << u("RadioButton1") << QRect(48, 24, 113, 17) << u("חיפוש בספרים") << true;
        QTest::newRow("RadioButton2") << u("RadioButton2") << QRect(48, 40, 113, 17) << u("חיפוש במחברים") << true;
        QTest::newRow("Panel1") << u("Panel1") << QRect(829, 36, 329, 489) << QString() << true;
        QTest::newRow("PaintBox1") << u("PaintBox1") << QRect(1, 1, 327, 425) << QString() << true;
        QTest::newRow("Edit1") << u("Edit1") << QRect(0, 460, 321, 21) << QString() << true;
    }

    void controlsAtTheirDesignPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(bool, visible);
        // A folder line with no books is the smallest data file the window opens on.
        platform::writeFileAtomically(m_data, "\\tmp\\\n");
        DataFile data(m_data);
        auto window = open(data);
        window->show();
        auto *control = window->findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);
        // Visibility is only meaningful because the window was shown above.
        QCOMPARE(control->isVisible(), visible);
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            QCOMPARE(button->text(), caption);
    }

    // Made smaller, the window stops where the preview still stands clear of the search
    // controls.
    void theWindowKeepsItsMinimumSize()
    {
        platform::writeFileAtomically(m_data, "\\tmp\\\n");
        DataFile data(m_data);
        auto window = open(data);
        window->show();
        // Asks for far less than the least size; the central widget must stop at
        // minimumClientArea.
        window->resize(300, 200);
        QCOMPARE(window->centralWidget()->size(), QSize(minimumClientArea.width, minimumClientArea.height));
        const QRect panel = window->findChild<QWidget *>(u("Panel1"))->geometry();
        // In the design's own coordinates, as the window places its controls.
        QVERIFY(panel.left() > window->findChild<QWidget *>(u("Button3"))->geometry().right());
        QVERIFY(panel.left() > window->findChild<QWidget *>(u("Edit2"))->geometry().right());
    }

    // A paste longer than the search box takes is cut, and the reader told; one that fits
    // says nothing.
    void aLongPasteIsCutAndTold()
    {
        platform::writeFileAtomically(m_data, "\\tmp\\\n");
        DataFile data(m_data);
        auto window = open(data);
        auto *searchBox = window->findChild<QLineEdit *>(u("Edit2"));
        // Exactly kMaxSearchText characters fit, so nothing is cut and no message is shown.
        QApplication::clipboard()->setText(QString(kMaxSearchText, QLatin1Char('y')));
        searchBox->paste();
        QCOMPARE(searchBox->text().size(), kMaxSearchText);
        QCOMPARE(m_messenger.shown, QStringList());
        searchBox->clear();
        // 40000 characters are cut to kMaxSearchText and one message tells it, naming the limit.
        QApplication::clipboard()->setText(QString(40000, QLatin1Char('x')));
        searchBox->paste();
        QCOMPARE(searchBox->text().size(), kMaxSearchText);
        QCOMPARE(m_messenger.shown.size(), 1);
        QVERIFY2(m_messenger.shown.front().contains(QString::number(kMaxSearchText)),
                 qPrintable(m_messenger.shown.front()));
        m_messenger.shown.clear();
    }

    void windowCaptionsMenusAndHeadings()
    {
        platform::writeFileAtomically(m_data, "\\tmp\\\n");
        DataFile data(m_data);
        auto window = open(data);
        QCOMPARE(window->windowTitle(), u("פתיחת ספרים"));
        QCOMPARE(window->layoutDirection(), Qt::RightToLeft);
        // The client area has the design's size before the window is shown.
        QCOMPARE(window->centralWidget()->size(), QSize(1238, 562));
        QCOMPARE(window->findChild<QLabel *>(u("Label1"))->text(), u("שם הספר"));
        QCOMPARE(window->findChild<QLabel *>(u("Label2"))->text(), u("שם המחבר"));
        QCOMPARE(window->findChild<QLabel *>(u("Label3"))->text(), u("&הספרים נמצאים בתיקיה:")); // Alt+ה
        QStringList menu;
        // Each top menu and, indented by two spaces, its items, in menu order.
        for (QAction *top : window->menuBar()->actions()) {
            menu << top->text();
            if (top->menu())
                for (QAction *item : top->menu()->actions())
                    menu << QStringLiteral("  ") + item->text();
        }
        // Each item with its access key.
        QCOMPARE(menu, (QStringList{u("&תצוגה"), u("  &גופן"), u("  &רקע"), u("&אודות")}));
        QVERIFY(window->findChild<QRadioButton *>(u("RadioButton1"))->isChecked());
        QVERIFY(!window->findChild<QRadioButton *>(u("RadioButton2"))->isChecked());
        // The folder box reads left to right inside the right-to-left window.
        QCOMPARE(window->findChild<QLineEdit *>(u("Edit1"))->layoutDirection(), Qt::LeftToRight);
    }

    void aboutFromTheMenuAndTheHiddenButton()
    {
        platform::writeFileAtomically(m_data, "\\tmp\\\n");
        DataFile data(m_data);
        QStringList shown;
        BrowserWindow window(data,
                             BrowserWindowServices{m_messenger, [&shown](const std::string &title, double version) {
                                                       shown << QString::fromStdString(title) + QLatin1Char(' ')
                                                               + QString::number(version, 'f', 2);
                                                   }});
        window.findChild<QAction *>(u("N3"))->trigger();
        window.findChild<QPushButton *>(u("Button4"))->click();
        QCOMPARE(shown, (QStringList{u("Ondarel 1.00"), u("Ondarel 1.00")}));
    }

    void tabOrderPassesOverHiddenAndUncheckedControls()
    {
        // One book, so the list has a row and can take the focus.
        platform::writeFileAtomically(m_data, "\\tmp\\\n1\ta\ts\tb\n");
        DataFile data(m_data);
        auto window = open(data);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto *list = window->findChild<QWidget *>(u("ListBox1"));
        list->setFocus();
        QStringList order;
        // Seven Tab presses record seven widgets; the hidden buttons and the unchecked
        // RadioButton2 must not appear.
        for (int i = 0; i < 7; ++i) {
            order << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(order,
                 (QStringList{u("ListBox1"), u("Edit2"), u("Button2"), u("RadioButton1"), u("FlexibleSearch"),
                              u("Button3"), u("Button5")}));
        // The eighth press wraps the focus back to the list.
        QCOMPARE(QApplication::focusWidget()->objectName(), u("ListBox1"));
        // While a save runs, its cancel button comes after the save button.
        window->findChild<QWidget *>(u("CancelSave"))->show();
        window->findChild<QWidget *>(u("Button5"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), u("CancelSave"));
    }

    void listShowsEveryBookAsTitleTabAuthor()
    {
        // CRLF line ends, and an empty line between the two books that still becomes a row with
        // empty title and author.
        platform::writeFileAtomically(m_data, "\\tmp\\\r\n5\t\xE0\xE1\tsub\t\xE2\xE3\r\n\r\n9\tZ\tq\tW\r\n");
        DataFile data(m_data);
        auto window = open(data);
        const auto &model = window->listModel();
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.index(0).data().toString(), u("אב\tגד"));
        QCOMPARE(model.index(1).data().toString(), u("\t"));
        QCOMPARE(model.index(2).data().toString(), u("Z\tW"));
        // Each row maps to its entry in the data file, in file order.
        QCOMPARE(model.rowEntry(), (std::vector<std::int32_t>{0, 1, 2}));
        QVERIFY(window->allBooksShown());
        auto *list = window->findChild<QAbstractItemView *>(u("ListBox1"));
        // No row is selected, yet the current row is the first.
        QVERIFY(list->selectionModel()->selectedIndexes().isEmpty());
        QCOMPARE(list->currentIndex().row(), 0);
        QCOMPARE(window->findChild<QLineEdit *>(u("Edit1"))->text(), u("\\tmp\\"));
        // Checks the model's answers against the rules of Qt's item models; listModel returns a
        // const reference, hence the cast.
        QAbstractItemModelTester tester(const_cast<BookListModel *>(&model),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(m_messenger.shown, QStringList());
    }

    void tooManyBooksAreToldOnceAndTheRestListed()
    {
        std::string bytes = "\\tmp\\\n";
        // Three more books than MaxEntries: the first MaxEntries are listed and the message
        // reports 3 left out.
        for (int k = 0; k < MaxEntries + 3; ++k)
            bytes += std::to_string(k) + "\tt\ts\ta\n";
        platform::writeFileAtomically(m_data, bytes);
        DataFile data(m_data);
        auto window = open(data);
        QCOMPARE(window->listModel().rowCount(), MaxEntries);
        // Once the window shows, over it.
        QCOMPARE(m_messenger.shown.size(), 0);
        window->show();
        QTRY_COMPARE(m_messenger.shown.size(), 1);
        QVERIFY2(m_messenger.shown.front().startsWith(u("Ondarel|")), qPrintable(m_messenger.shown.front()));
        QVERIFY2(m_messenger.shown.front().contains(u(": 3 ")), qPrintable(m_messenger.shown.front()));
        m_messenger.shown.clear();
    }

    void rowsReadRightToLeft()
    {
        platform::writeFileAtomically(m_data, "\\tmp\\\n1\t\xF1\xF4\xF8 \xE1\xF8\xE0\xF9\xE9\xFA\ts\t\xEE\xF9\xE4\n");
        DataFile data(m_data);
        auto window = open(data);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto *list = window->findChild<QAbstractItemView *>(u("ListBox1"));
        const QRect row = list->visualRect(list->model()->index(0, 0));
        const QImage picture = list->viewport()->grab(row).toImage();
        // The title starts at the row's right edge; the far left stays empty.
        int leftmostInk = picture.width(), rightmostInk = -1;
        for (int x = 0; x < picture.width(); ++x)
            for (int y = 0; y < picture.height(); ++y)
                if (qGray(picture.pixel(x, y)) < 128) {
                    leftmostInk = std::min(leftmostInk, x);
                    rightmostInk = std::max(rightmostInk, x);
                }
        // The title must start within 15 pixels of the row's right edge, and nothing may stand in
        // its left quarter.
        QVERIFY2(rightmostInk > picture.width() - 15, "the title does not start at the right edge");
        QVERIFY2(leftmostInk > picture.width() / 4, "text stands at the left");
    }

    void closingWritesDataOnlyForAFolderFoundOnEFG_data()
    {
        QTest::addColumn<QString>("edited");
        QTest::addColumn<bool>("written");
        QTest::newRow("not edited") << QString() << false;
        QTest::newRow("another existing folder") << u("D:\\books\\") << false;
        QTest::newRow("missing drive, found on F") << u("X:\\books\\") << true;
        QTest::newRow("nothing found") << u("X:\\nowhere\\") << false;
    }

    void closingWritesDataOnlyForAFolderFoundOnEFG()
    {
        QFETCH(QString, edited);
        QFETCH(bool, written);
        addDrive('D');
        addDrive('F');
        // Written with LF line ends, while the window writes CRLF, so a rewrite shows even when
        // the folder stays the same.
        const std::string original = "D:\\books\\\n1\tt\ts\ta\n";
        platform::writeFileAtomically(m_data, original);
        DataFile data(m_data);
        auto window = open(data);
        window->show();
        if (!edited.isEmpty())
            window->findChild<QLineEdit *>(u("Edit1"))->setText(edited);
        // The folder edit is handled as the window closes.
        window->close();
        QCOMPARE(QString::fromStdString(platform::readWholeFile(m_data)),
                 QString::fromStdString(written ? "F:\\books\\\r\n1\tt\ts\ta\r\n" : original));
    }

    void f10AndAltReachTheMenuBar()
    {
        platform::writeFileAtomically(m_data, "\\tmp\\\n1\ta\ts\tb\n");
        DataFile data(m_data);
        auto window = open(data);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto *viewMenu = window->findChild<QMenu *>(u("N1"));
        // F10 gives the bar the keys as Alt does: the first menu highlighted, and Left (the
        // bar reads right to left) on to the about item, still on the bar.
        QTest::keyClick(window.get(), Qt::Key_F10);
        // F10 highlights the first menu without opening it.
        QCOMPARE(window->menuBar()->activeAction(), viewMenu->menuAction());
        // Left moves on to the next menu because the bar reads right to left.
        QTest::keyClick(window->menuBar(), Qt::Key_Left);
        QVERIFY(window->menuBar()->activeAction());
        QCOMPARE(window->menuBar()->activeAction()->objectName(), u("N3"));
        QTest::keyClick(window->menuBar(), Qt::Key_Escape);
        // The bar releases the keys asynchronously, hence the retrying check.
        QTRY_VERIFY(!window->menuBar()->activeAction());

        // Alt alone puts the keys on the menu bar; Down opens the menu.
        QWidget *list = window->findChild<QWidget *>(u("ListBox1"));
        list->setFocus();
        // A press of Alt with no other key hands the keys to the bar, as F10 does.
        QTest::keyClick(list, Qt::Key_Alt);
        QVERIFY(window->menuBar()->activeAction());
        QTest::keyClick(window->menuBar(), Qt::Key_Down);
        QTRY_VERIFY(viewMenu->isVisible());
        QTest::keyClick(viewMenu, Qt::Key_Escape);
    }
};

// Creates the application and runs each test slot in turn, with init before each.
QTEST_MAIN(BrowserWindowTest)
#include "browserwindow_test.moc"
