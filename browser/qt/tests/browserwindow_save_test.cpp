// Saving copies from the main window, its layout on resize, and the view menu, on Qt's
// offscreen platform with a temporary collection and drive table.
#include "browser/qt/browserwindow.h"
#include "platform/files.h"
#include "platform/qt/messages.h"
#include "platform/qt/translations.h"
#include "tests/support/fakedrives.h"
#include "tests/support/qtstrings.h"
#include "tests/support/recordingmessenger.h"
#include "tests/support/tempfolder.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

using namespace browser;
using namespace browser::qt;
using testsupport::RecordingMessenger;

namespace {

using testsupport::u;

// Calls answer with the next modal dialog of this kind once it is on the screen.
template <typename Dialog> void answerWhenShown(std::function<void(Dialog *)> answer, int triesLeft = 500)
{
    // The timer is queued before the action that opens the dialog, because the dialog's modal loop
    // blocks the caller; the check then fires inside that loop. With the default 500 tries at 5 ms
    // each it keeps looking for at least about 2.5 s, then stops without answering.
    QTimer::singleShot(5, qApp, [answer, triesLeft] {
        // A modal widget of another kind casts to null and counts as not shown yet, so the next
        // try runs.
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible())
            answer(dialog);
        else if (triesLeft > 0)
            answerWhenShown<Dialog>(answer, triesLeft - 1);
    });
}

// What a save dialog showed, and the answer it got.
struct SaveDialogSeen {
    // Stays false when the dialog never appeared, which lets a test tell a dialog that was
    // cancelled from one that was never opened.
    bool shown = false;
    QString folder;
    QStringList selected;
    QStringList filters;
    // True unless the dialog had DontConfirmOverwrite set, so a run that replaces files without
    // asking reads false.
    bool confirmsOverwrite = true;
    QString title;
};

} // namespace

// Each test starts from init's empty temporary folder with only drive F mapped; openCollection
// builds the data file and the window, and cleanup destroys both.
class BrowserWindowSaveTest : public QObject {
    Q_OBJECT

private:
    // Members are initialised top to bottom: the drive table lives under the temporary folder, and
    // the variables below take the drive table's prefix and a folder inside the temporary folder,
    // so this order must stay.
    testsupport::TempFolder m_temp{"kelidor-browserwindow-save"};
    testsupport::FakeDrives m_drives{m_temp / "wine"};
    testsupport::ScopedVariable m_prefix{"WINEPREFIX", m_drives.prefix().string()};
    // HOME points into the temporary folder, where the first test expects the save dialog to start
    // while no C: drive is mapped.
    testsupport::ScopedVariable m_home{"HOME", m_temp.at("home")};
    RecordingMessenger m_messenger;
    // Reset after m_window in cleanup, so the data file outlives the window that was built on it.
    std::unique_ptr<DataFile> m_data;
    std::unique_ptr<BrowserWindow> m_window;

    // Maps a name relative to the temporary folder to its full path, e.g. "out" to the test's
    // output folder.
    QString path(const QString &name) const { return QString::fromStdString(m_temp.at(name.toStdString())); }
    std::string native(const QString &name) const { return path(name).toStdString(); }
    QString outFolder() const { return path(QStringLiteral("out")); }
    QStringList outFiles() const
    {
        // Hidden files are listed too, so a stray leftover in the output folder would make a
        // comparison fail; sorting by name keeps the lists comparable to fixed QStringLists.
        return QDir(outFolder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    std::string outFile(const char *name) const
    {
        return platform::readWholeFile((outFolder() + QLatin1Char('/') + u(name)).toStdString());
    }

    // A collection on drive F: book k lies in F:\s<k % 2>\<100 + k>.pdf and holds "book <k>".
    // titles are Windows-1255; a null title leaves that book's PDF out.
    void openCollection(const std::vector<const char *> &titles, const std::vector<int> &missingPdfs = {})
    {
        // The first line is the books folder F:\, which init maps to the temporary "books" folder;
        // each further line is id, title, subfolder and author. For k = 3 the line is
        // "103\t<title>\ts1\tauthor 3" and the PDF books/s1/103.pdf holds "book 3".
        std::string data = "F:\\\r\n";
        for (size_t k = 0; k < titles.size(); ++k) {
            const std::string sub = "s" + std::to_string(k % 2);
            const std::string id = std::to_string(100 + k);
            data += id + "\t" + titles[k] + "\t" + sub + "\tauthor " + std::to_string(k) + "\r\n";
            platform::forceDirectories(native(QStringLiteral("books/")) + sub);
            // Indices in missingPdfs keep their row in the list but get no PDF, so saving them has
            // to fail.
            if (std::find(missingPdfs.begin(), missingPdfs.end(), static_cast<int>(k)) == missingPdfs.end())
                platform::writeFileAtomically(native(QStringLiteral("books/")) + sub + "/" + id + ".pdf",
                                              "book " + std::to_string(k));
        }
        platform::writeFileAtomically(native(QStringLiteral("data.txt")), data);
        m_data = std::make_unique<DataFile>(native(QStringLiteral("data.txt")));
        // The empty second member leaves the window without an about callback; these tests do not
        // open it.
        m_window = std::make_unique<BrowserWindow>(*m_data, BrowserWindowServices{m_messenger, {}});
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    QAbstractItemView *list() const { return m_window->findChild<QAbstractItemView *>(u("ListBox1")); }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        // Clicks the centre of the row's rectangle, so the row must be on screen; Shift or Ctrl in
        // modifiers extends the selection instead of replacing it.
        const QRect rect = list()->visualRect(list()->model()->index(row, 0));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, modifiers, rect.center());
    }

    // Presses the save button; the dialog answers with fileName in folder (cancels when folder is empty).
    SaveDialogSeen save(const QString &folder, const QString &fileName = QStringLiteral("all.pdf"))
    {
        SaveDialogSeen seen;
        // Runs inside the dialog's modal loop while click() below is still blocked, so seen is
        // filled in before save returns.
        answerWhenShown<QFileDialog>([&seen, folder, fileName](QFileDialog *dialog) {
            seen.shown = true;
            // Read before any answer, since setDirectory and selectFile would change what these
            // report.
            seen.folder = dialog->directory().absolutePath();
            seen.selected = dialog->selectedFiles();
            seen.filters = dialog->nameFilters();
            seen.confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            seen.title = dialog->windowTitle();
            if (folder.isEmpty()) {
                dialog->reject();
            } else {
                dialog->setDirectory(folder);
                dialog->selectFile(folder + QLatin1Char('/') + fileName);
                static_cast<QDialog *>(dialog)->accept(); // the file dialog checks the name first
            }
        });
        // Returns only once the dialog has closed.
        m_window->findChild<QPushButton *>(u("Button5"))->click();
        // The copies are made off the window's thread.
        QDeadlineTimer deadline(10000);
        // Waits at most 10 s; if the run is still going by then, save returns anyway and the
        // caller's checks see whatever was copied so far.
        while (m_window->saveRunning() && !deadline.hasExpired())
            QTest::qWait(5);
        return seen;
    }

private Q_SLOTS:
    void init()
    {
        // Every test starts from an empty folder with fresh out, drive_c and home folders, only F
        // mapped, and a messenger with nothing recorded.
        m_temp.clear();
        for (const char *folder : {"out", "drive_c", "home"})
            QDir().mkpath(path(u(folder)));
        m_drives.unmapAll();
        m_drives.map('F', m_temp / "books");
        m_messenger = {};
    }

    void cleanup()
    {
        m_window.reset();
        m_data.reset();
        // A busy cursor left set by the window, for example after a save, would still be on the
        // override stack here.
        QCOMPARE(QApplication::overrideCursor(), nullptr); // the normal pointer is back
    }

    void oneBookIsCopiedUnderItsTitleAndTheFolderRemembered()
    {
        openCollection({"first", "Vol.2 No.3"});
        clickRow(1);
        // A file already carries the name row 1 is saved under, so the save has to replace it; the
        // dialog offers no overwrite prompt to do that.
        platform::writeFileAtomically((outFolder() + u("/כרך2 מס'3.pdf")).toStdString(), "an older file");

        // At first "C:\" names no drive here: the dialog opens in the home folder.
        const SaveDialogSeen first = save(outFolder(), u("mine.pdf"));
        QVERIFY(first.shown);
        QCOMPARE(first.folder, path(u("home")));
        QCOMPARE(first.selected, QStringList{path(u("home/all.pdf"))});
        QCOMPARE(first.filters, QStringList{u("*.pdf")});
        QVERIFY(!first.confirmsOverwrite);
        QCOMPARE(outFiles(), QStringList{u("כרך2 מס'3.pdf")}); // replaced; "mine.pdf" is not used
        QCOMPARE(outFile("כרך2 מס'3.pdf"), std::string("book 1"));

        // The next dialog opens in that folder with "all.pdf"; cancelling keeps it.
        const SaveDialogSeen second = save(QString());
        QCOMPARE(second.folder, outFolder());
        QCOMPARE(second.selected, QStringList{outFolder() + u("/all.pdf")});
        QCOMPARE(save(QString()).folder, outFolder());
        QCOMPARE(m_messenger.shown, QStringList());
    }

    void dialogOpensOnDriveCWhenItExists()
    {
        m_drives.map('C', m_temp / "drive_c");
        openCollection({"a"});
        QCOMPARE(save(QString()).folder, path(u("drive_c")));
    }

    // Rows 0 and 1 are selected; cancelling the dialog must write nothing at all.
    void cancelCopiesNothing()
    {
        openCollection({"a", "b"});
        clickRow(0);
        clickRow(1, Qt::ShiftModifier);
        QVERIFY(save(QString()).shown);
        QCOMPARE(outFiles(), QStringList());
    }

    void noSelectedRowCopiesNothingButRemembersTheFolder()
    {
        openCollection({"a", "b"});
        QVERIFY(list()->selectionModel()->selectedIndexes().isEmpty());
        // Accepting with nothing selected still sets the folder the next dialog opens in.
        QVERIFY(save(outFolder()).shown);
        QCOMPARE(outFiles(), QStringList());
        QCOMPARE(save(QString()).folder, outFolder());
    }

    // Row 6's PDF is missing: how far the run gets shows the order of the copies.
    void blocksAreSavedFromTheCurrentRow_data()
    {
        QTest::addColumn<int>("clicked");
        QTest::addColumn<int>("shiftClicked");
        QTest::addColumn<QStringList>("saved");
        // The shift-clicked row becomes the current row and the copies walk from it toward the
        // clicked row: 7 is copied, then 6 fails and the run stops, leaving only b7. In the second
        // row 5 is copied before 6 fails.
        QTest::newRow("5 to 7, current 7: 7, 6, 5") << 5 << 7 << QStringList{u("b7.pdf")};
        QTest::newRow("7 to 5, current 5: 5, 6, 7") << 7 << 5 << QStringList{u("b5.pdf")};
        QTest::newRow("2 to 4, no missing PDF") << 2 << 4 << QStringList{u("b2.pdf"), u("b3.pdf"), u("b4.pdf")};
    }

    void blocksAreSavedFromTheCurrentRow()
    {
        QFETCH(int, clicked);
        QFETCH(int, shiftClicked);
        QFETCH(QStringList, saved);
        openCollection({"b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8", "b9"}, {6});
        clickRow(clicked);
        clickRow(shiftClicked, Qt::ShiftModifier);
        save(outFolder());
        QCOMPARE(outFiles(), saved);
        // Only the two ranges that reach row 6 meet the missing PDF; the range 2 to 4 must end
        // without a message.
        const bool runsOverRow6 = clicked > 4;
        QCOMPARE(m_messenger.shown.size(), runsOverRow6 ? 1 : 0);
        if (runsOverRow6) {
            // A stop box captioned with the program's title names the missing file.
            QVERIFY2(m_messenger.shown.front().startsWith(u("Ondarel|")), qPrintable(m_messenger.shown.front()));
            QVERIFY2(m_messenger.shown.front().contains(path(u("books/s0/106.pdf"))),
                     qPrintable(m_messenger.shown.front()));
            QCOMPARE(m_messenger.icons.front(), platform::MessageIcon::Stop);
        }
        for (const QString &name : saved)
            QCOMPARE(outFile(name.toUtf8().constData()), "book " + name.mid(1, 1).toStdString());
    }

    void booksOfOneNameAreSavedUnderNamesOfTheirOwn()
    {
        // "x/y" and "x\y" both become "x,y"; the walk from row 1 upwards saves row 0 second.
        openCollection({"x/y", "x\\y"});
        clickRow(0);
        clickRow(1, Qt::ShiftModifier);
        save(outFolder());
        // The list is sorted by name: " (2)" comes first because a space sorts before the dot of
        // ".pdf".
        QCOMPARE(outFiles(), (QStringList{u("x,y (2).pdf"), u("x,y.pdf")}));
        QCOMPARE(outFile("x,y.pdf"), std::string("book 1"));
        QCOMPARE(outFile("x,y (2).pdf"), std::string("book 0"));
        QCOMPARE(m_messenger.shown, QStringList());
    }

    void scatteredSelectionSavesExactlyTheSelectedRows()
    {
        openCollection({"b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8", "b9"});
        clickRow(2);
        // Ctrl-clicks add single rows, so the gaps between 2, 7 and 9 must stay unsaved.
        clickRow(7, Qt::ControlModifier);
        clickRow(9, Qt::ControlModifier);
        save(outFolder());
        QCOMPARE(outFiles(), (QStringList{u("b2.pdf"), u("b7.pdf"), u("b9.pdf")}));
    }

    void searchResultsSaveTheirOwnBooks()
    {
        openCollection({"alpha", "beta", "alphabet", "gamma"});
        m_window->findChild<QLineEdit *>(u("Edit2"))->setText(u("alpha"));
        m_window->findChild<QPushButton *>(u("Button2"))->click();
        // The search leaves "alpha" and "alphabet"; row 1 of the results is book 2, so results map
        // back to their own entries rather than to the rows of the full list.
        QCOMPARE(list()->model()->rowCount(), 2);
        clickRow(1);
        save(outFolder());
        QCOMPARE(outFiles(), QStringList{u("alphabet.pdf")});
        QCOMPARE(outFile("alphabet.pdf"), std::string("book 2"));
    }

    void aThousandBooksSaveWithoutFloodingAReaderAndSayTheirEnd()
    {
        // A screen reader speaks every event in turn: a run that told each book buried
        // the reader under minutes of stale counts. Events are only sent while a reader
        // listens: the test runs again on a private accessibility bus
        // (browser_save_events_on_bus).
        constexpr int count = 1000;
        std::vector<std::string> titles;
        for (int k = 0; k < count; ++k)
            titles.push_back("t" + std::to_string(k));
        std::vector<const char *> names;
        for (const std::string &title : titles)
            names.push_back(title.c_str());
        openCollection(names);
        // Without an active accessibility layer no update events arrive and the counts below would
        // prove nothing, so the test is skipped.
        if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, 2000))
            QSKIP("no accessibility bus: Qt sends no events");
        // installUpdateHandler takes a plain function pointer, so the lambda cannot capture; it
        // reaches its state through statics, reset here for each run.
        static QObject *progress = nullptr;
        static int progressEvents = 0;
        static QStringList said;
        progress = m_window->findChild<QProgressBar *>(u("SaveProgress"));
        progressEvents = 0;
        said.clear();
        QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            // Counts every event about the progress bar except it being shown and hidden, i.e. the
            // value updates.
            if (event->object() == progress && event->type() != QAccessible::ObjectShow
                && event->type() != QAccessible::ObjectHide)
                ++progressEvents;
            // Each shown notification is recorded by its name, as a reader would speak it.
            if (event->type() == QAccessible::ObjectShow && event->accessibleInterface()
                && event->accessibleInterface()->role() == QAccessible::Notification)
                said << event->accessibleInterface()->text(QAccessible::Name);
        });
        list()->setFocus();
        // Ctrl+A selects all 1000 rows, which the next line checks before saving.
        QTest::keyClick(list(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(int(list()->selectionModel()->selectedRows().size()), count);
        QElapsedTimer timer;
        timer.start();
        save(outFolder());
        const double seconds = double(timer.elapsed()) / 1000;
        QAccessible::installUpdateHandler(nullptr);
        QCOMPARE(outFiles().size(), count);
        // At most 20 for a run of up to 5 s, and never more than 4 a second.
        qInfo("%d progress events in %.1f s", progressEvents, seconds);
        // The limit is max(20, 2 + 4 per second): a run of 3.5 s allows max(20, 16) = 20 events, a
        // run of 10 s allows 42.
        QVERIFY2(progressEvents <= std::max(20, 2 + int(seconds * 4)), qPrintable(QString::number(progressEvents)));
        // Exactly two announcements: the selection count when the run starts and the total when it
        // ends, with no counts between.
        QCOMPARE(said, (QStringList{u("נבחרו 1000 ספרים"), u("השמירה הסתיימה: נשמרו 1000 ספרים")}));
        auto *outcome = m_window->findChild<QLabel *>(u("SaveOutcome"));
        QVERIFY(outcome->isVisible());
        QCOMPARE(outcome->text(), u("השמירה הסתיימה: נשמרו 1000 ספרים"));
    }

    void aLongSaveRunsBesideTheWindowAndCancelsBetweenTwoBooks_data()
    {
        QTest::addColumn<QString>("stop");
        QTest::newRow("the cancel button") << u("cancel");
        QTest::newRow("Esc in the search box") << u("escape");
        QTest::newRow("closing the window") << u("close");
    }

    void aLongSaveRunsBesideTheWindowAndCancelsBetweenTwoBooks()
    {
        QFETCH(QString, stop);
        // Enough books of 256 KB that the run lasts while the window is used.
        std::vector<std::string> titles;
        for (int k = 0; k < 400; ++k)
            titles.push_back("t" + std::to_string(k));
        std::vector<const char *> names;
        for (const std::string &title : titles)
            names.push_back(title.c_str());
        openCollection(names);
        // 400 books of 256 KB each come to about 100 MB, enough to keep the run going while the
        // window is used.
        const std::string filler(size_t{256} * 1024, 'x');
        // Rewrites the small PDFs that openCollection wrote, so every book ends with the filler.
        for (int k = 0; k < 400; ++k)
            platform::writeFileAtomically(native(QStringLiteral("books/s%1/%2.pdf").arg(k % 2).arg(100 + k)),
                                          "book " + std::to_string(k) + filler);
        clickRow(0);
        clickRow(399, Qt::ShiftModifier);

        // Answered here rather than through save(), which would wait for the run to end.
        answerWhenShown<QFileDialog>([this](QFileDialog *dialog) {
            dialog->setDirectory(outFolder());
            dialog->selectFile(outFolder() + QStringLiteral("/all.pdf"));
            static_cast<QDialog *>(dialog)->accept();
        });
        // The click returns once the dialog is accepted, while the copying goes on off the
        // window's thread.
        m_window->findChild<QPushButton *>(u("Button5"))->click();
        auto *cancel = m_window->findChild<QPushButton *>(u("CancelSave"));
        QVERIFY(m_window->saveRunning());
        QVERIFY(cancel->isVisible());
        QCOMPARE(cancel->text(), u("ביטול"));
        // The save button stays disabled for the whole run, so a second run cannot start.
        QVERIFY(!m_window->findChild<QPushButton *>(u("Button5"))->isEnabled());
        // The keys went to the button that stops the run.
        QCOMPARE(m_window->focusWidget(), cancel);
        // The window answers while the books are copied: the search works.
        m_window->findChild<QLineEdit *>(u("Edit2"))->setText(u("t1"));
        m_window->findChild<QPushButton *>(u("Button2"))->click();
        // Waits until a few books are on disk, so the stop comes in the middle of the run.
        QTRY_VERIFY(outFiles().size() >= 5);
        if (stop == u("close")) {
            // The window goes at once; the book in hand is finished before the program ends.
            QVERIFY(m_window->close());
            m_window.reset();
        } else {
            if (stop == u("escape"))
                QTest::keyClick(m_window->findChild<QLineEdit *>(u("Edit2")), Qt::Key_Escape);
            else
                QTest::mouseClick(cancel, Qt::LeftButton);
            // Cancelling waits for the book in hand, so this allows up to 20 s.
            QTRY_VERIFY_WITH_TIMEOUT(!m_window->saveRunning(), 20000);
            QVERIFY(!cancel->isVisible());
            QVERIFY(m_window->findChild<QPushButton *>(u("Button5"))->isEnabled());
            // ... and come back to the save button.
            QCOMPARE(m_window->focusWidget()->objectName(), u("Button5"));
        }

        // Stopped early; every file there is a whole book, nothing half-written.
        const QStringList written = outFiles();
        // Fewer than 400 files show the run stopped early.
        QVERIFY2(written.size() < 400, qPrintable(QString::number(written.size())));
        for (const QString &name : written) {
            QVERIFY2(name.startsWith(QLatin1Char('t')) && name.endsWith(u(".pdf")), qPrintable(name));
            // mid(1, size - 5) drops the leading 't' and the ".pdf": "t12.pdf" has size 7 and
            // gives mid(1, 2), i.e. "12"; the content must then be "book 12" plus the whole
            // filler.
            QCOMPARE(outFile(name.toUtf8().constData()), "book " + name.mid(1, name.size() - 5).toStdString() + filler);
        }
        QCOMPARE(m_messenger.shown, QStringList());
    }

    // Each row is a client size and where the list, panel, headings, tab stop and save button must
    // land for it.
    void layoutFollowsTheClientArea_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QRect>("listBox");
        QTest::addColumn<QPoint>("panel");
        QTest::addColumn<int>("titleHeading");
        QTest::addColumn<int>("authorHeading");
        QTest::addColumn<int>("tabUnits");
        QTest::addColumn<int>("saveButtonTop");
        QTest::newRow("design") << QSize(1238, 562) << QRect(80, 104, 669, 383) << QPoint(829, 36) << 581 << 247 << 167
                                << 492;
        // Against the design row, +362 wide and +338 tall: the list and the panel's x take all
        // 362, the panel's y half of the 338 (36 to 205), the save button all of it; the title
        // heading moves 272, the author heading and the tab stop 90.
        QTest::newRow("wider and taller")
            << QSize(1600, 900) << QRect(80, 104, 1031, 721) << QPoint(1191, 205) << 853 << 337 << 257 << 830;
        // The window's least size (smaller sizes are not taken).
        QTest::newRow("least") << QSize(953, 499) << QRect(80, 104, 384, 320) << QPoint(544, 5) << 368 << 176 << 96
                               << 429;
    }

    void layoutFollowsTheClientArea()
    {
        QFETCH(QSize, client);
        QFETCH(QRect, listBox);
        QFETCH(QPoint, panel);
        QFETCH(int, titleHeading);
        QFETCH(int, authorHeading);
        QFETCH(int, tabUnits);
        QFETCH(int, saveButtonTop);
        openCollection({"a"});
        QWidget *panelAll = m_window->centralWidget();
        // Grows the window by the gap between the central widget and the wanted size, so the frame
        // and menu bar are kept out of the sum.
        m_window->resize(m_window->size() + client - panelAll->size());
        // The platform applies a resize asynchronously, hence the retrying compare.
        QTRY_COMPARE(panelAll->size(), client);
        QCOMPARE(list()->geometry(), listBox);
        QCOMPARE(m_window->findChild<QWidget *>(u("Panel1"))->pos(), panel);
        // The panel keeps its size at every client size; only its place moves.
        QCOMPARE(m_window->findChild<QWidget *>(u("Panel1"))->size(), QSize(329, 489));
        QCOMPARE(m_window->findChild<QLabel *>(u("Label1"))->x(), titleHeading);
        QCOMPARE(m_window->findChild<QLabel *>(u("Label2"))->x(), authorHeading);
        QCOMPARE(m_window->findChild<QLabel *>(u("Label1"))->y(), 64);
        QCOMPARE(qobject_cast<BookRowDelegate *>(list()->itemDelegate())->tabUnits(), tabUnits);
        QCOMPARE(m_window->findChild<QWidget *>(u("Button5"))->pos(), QPoint(48, saveButtonTop));
        // The search controls stay where they are.
        QCOMPARE(m_window->findChild<QWidget *>(u("Edit2"))->geometry(), QRect(248, 24, 161, 23));
    }

    void maximiseAndRestoreGiveBackTheLayout()
    {
        openCollection({"a"});
        // Collects the geometries of the five controls that follow the client area, for a compare
        // before maximising and after restoring.
        const auto places = [this] {
            QList<QRect> rects;
            for (const char *name : {"ListBox1", "Panel1", "Label1", "Label2", "Button5"})
                rects << m_window->findChild<QWidget *>(u(name))->geometry();
            return rects;
        };
        const QList<QRect> before = places();
        const QSize clientBefore = m_window->centralWidget()->size();
        m_window->showMaximized();
        // Waits for maximising to take effect before the layout is compared.
        QTRY_VERIFY(m_window->centralWidget()->size() != clientBefore);
        QVERIFY(places() != before);
        m_window->showNormal();
        QTRY_COMPARE(m_window->centralWidget()->size(), clientBefore);
        QCOMPARE(places(), before);
    }

    void resizingKeepsTheKeyboardFocus()
    {
        openCollection({"a"});
        auto *searchBox = m_window->findChild<QLineEdit *>(u("Edit2"));
        m_window->activateWindow();
        searchBox->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), searchBox);
        m_window->resize(m_window->size() + QSize(100, 50));
        // 1238 + 100 = 1338: waits until the new width is in place before checking the focus.
        QTRY_COMPARE(m_window->centralWidget()->width(), 1338);
        QCOMPARE(QApplication::focusWidget(), searchBox);
    }

    void fontDialogChangesOnlyTheList_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }

    void fontDialogChangesOnlyTheList()
    {
        QFETCH(bool, confirm);
        openCollection({"a", "b"});
        const QFont before = list()->font();
        const QFont others = m_window->findChild<QLineEdit *>(u("Edit2"))->font();
        // Courier may not exist on the machine; only the point size and italic are checked through
        // the font actually used.
        QFont chosen(QStringLiteral("Courier"));
        chosen.setPointSize(22);
        chosen.setItalic(true);
        QFont offered, returned;
        answerWhenShown<QFontDialog>([&](QFontDialog *dialog) {
            offered = dialog->currentFont();
            dialog->setCurrentFont(chosen);
            confirm ? dialog->accept() : dialog->reject();
            // Read after the dialog has closed; when confirmed, the list's font must equal it
            // exactly.
            returned = dialog->selectedFont();
        });
        m_window->findChild<QAction *>(u("N2"))->trigger();
        // The dialog starts from the list's font (as this machine's fonts render it).
        QCOMPARE(QFontInfo(offered).family(), QFontInfo(before).family());
        QCOMPARE(QFontInfo(offered).pointSize(), QFontInfo(before).pointSize());
        if (confirm) {
            QCOMPARE(list()->font(), returned);
            QCOMPARE(QFontInfo(list()->font()).pointSize(), 22);
            QVERIFY(list()->font().italic());
            // The rows take the new font's height.
            QTRY_COMPARE(list()->visualRect(list()->model()->index(0, 0)).height(),
                         QFontMetrics(list()->font()).height() + 1);
        } else {
            QCOMPARE(list()->font(), before);
            // Cancelling sets no font on the list, so it keeps inheriting from the window.
            QVERIFY(!list()->testAttribute(Qt::WA_SetFont));
        }
        QCOMPARE(m_window->findChild<QLineEdit *>(u("Edit2"))->font(), others);
        QCOMPARE(m_window->findChild<QLabel *>(u("Label1"))->font(), others);
    }

    void fontDialogOkWithoutAChangeKeepsTheListsLook()
    {
        // Qt's Hebrew dialog texts, as the programs load them.
        QVERIFY(platform::qt::installQtHebrewTranslation(*qApp));
        // All translators now on the application are removed and deleted by the guard, even when a
        // check below fails.
        const auto translators = qApp->findChildren<QTranslator *>();
        const auto removeTranslation = qScopeGuard([&translators] {
            for (QTranslator *translator : translators) {
                QCoreApplication::removeTranslator(translator);
                delete translator;
            }
        });
        openCollection({"first", "second book", "third"});
        clickRow(1);
        QTRY_COMPARE(QApplication::focusWidget(), list());
        // Grabbed with a row selected and the keyboard focus on the list, the state restored
        // before the second grab.
        const QImage before = list()->viewport()->grab().toImage();
        answerWhenShown<QFontDialog>([](QFontDialog *dialog) { dialog->accept(); });
        m_window->findChild<QAction *>(u("N2"))->trigger();
        QCOMPARE(QFontInfo(list()->font()).bold(), false);
        QCOMPARE(QFontInfo(list()->font()).italic(), false);
        // Drawn with the keyboard focus where it was, the list looks as it did.
        m_window->activateWindow();
        list()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), list());
        // Pixel for pixel: accepting an unchanged font must not alter the list's look.
        QCOMPARE(list()->viewport()->grab().toImage(), before);
    }

    void colourDialogChangesOnlyTheListBackground_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }

    void colourDialogChangesOnlyTheListBackground()
    {
        QFETCH(bool, confirm);
        openCollection({"a"});
        const QColor before = list()->palette().color(QPalette::Base);
        const QPalette others = m_window->findChild<QLineEdit *>(u("Edit2"))->palette();
        QColor offered;
        answerWhenShown<QColorDialog>([&](QColorDialog *dialog) {
            offered = dialog->currentColor();
            dialog->setCurrentColor(QColor(255, 255, 200));
            confirm ? dialog->accept() : dialog->reject();
        });
        m_window->findChild<QAction *>(u("N4"))->trigger();
        // The dialog offers the list's current background colour.
        QCOMPARE(offered, before);
        if (confirm) {
            QCOMPARE(list()->palette().color(QPalette::Base), QColor(255, 255, 200));
            // A pixel near the viewport's bottom left lies below the single row, where only the
            // background shows.
            QCOMPARE(list()->viewport()->grab().toImage().pixelColor(2, list()->viewport()->height() - 2),
                     QColor(255, 255, 200));
        } else {
            // Cancelling sets no palette on the list, so it keeps inheriting from the window.
            QVERIFY(!list()->testAttribute(Qt::WA_SetPalette));
            QCOMPARE(list()->palette().color(QPalette::Base), before);
        }
        QCOMPARE(m_window->findChild<QLineEdit *>(u("Edit2"))->palette(), others);
    }
};

// Creates the application and runs each test slot in turn, with init before and cleanup after
// each.
QTEST_MAIN(BrowserWindowSaveTest)
#include "browserwindow_save_test.moc"
