// The copy tool's window on Qt's offscreen platform: its controls as designed, the
// folder tree list, runs started from the copy button, the error report, the about box.
#include "integrator/qt/foldertreelist.h"
#include "integrator/qt/installwindow.h"

#include "about/qt/aboutbox.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/linefile.h"
#include "platform/qt/application.h"
#include "platform/qt/messages.h"
#include "platform/qt/qtext.h"

#include "tests/support/fakedrives.h"
#include "tests/support/tempfolder.h"
#include "tools/collection.h"
#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <filesystem>

#include <sys/stat.h>

using namespace integrator;
using namespace integrator::qt;
namespace fs = std::filesystem;

namespace {

// One message as the messenger received it.
struct Shown {
    QString caption;
    QString text;
    platform::MessageIcon icon;
};

// Records messages instead of showing boxes. m_messages takes the window's messages, and m_errors
// takes the application's error reports.
class RecordingMessenger final : public platform::qt::Messenger {
public:
    void show(const QString &caption, const QString &text, platform::MessageIcon icon) override
    {
        shown.push_back({caption, text, icon});
    }
    std::vector<Shown> shown;
};

void writeFile(const fs::path &path, const std::string &bytes)
{
    // Creates the parent folders first, since the kit and host trees are rebuilt between tests.
    fs::create_directories(path.parent_path());
    platform::writeFileAtomically(path.string(), bytes);
}

// Finds a control by its object name; a missing control ends the whole test run with qFatal.
template <typename T> T *control(QWidget &window, const char *name)
{
    auto *found = window.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// Resolves links in the temporary path, so it compares equal with the presenter's current folder.
std::string canonicalText(const fs::path &path)
{
    return fs::canonical(path).string();
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

    testsupport::TempFolder m_temp{"kelidor-window"};
    // m_kit is the tool's own folder, which holds the opener, the stub source and the book list;
    // m_host is the target folder each new window opens.
    fs::path m_kit;
    fs::path m_host;
    RecordingMessenger m_messages;
    RecordingMessenger m_errors;
    // 3000 bytes that each written stub is compared against.
    std::string m_stub = std::string(3000, 's');

    platform::qt::Application *application()
    {
        return qobject_cast<platform::qt::Application *>(QCoreApplication::instance());
    }

    // Its own executable is placed in m_kit so the run takes its sources from there, messages are
    // recorded, and the window opens m_host.
    std::unique_ptr<InstallWindow> newWindow(std::function<void(const std::string &, double)> showAbout = {})
    {
        InstallWindowServices services;
        services.ownExecutable = (m_kit / "parvolin").string();
        services.messenger = &m_messages;
        services.showAbout = std::move(showAbout);
        auto window = std::make_unique<InstallWindow>(std::move(services));
        window->presenter().openFolder(m_host.string());
        return window;
    }

    // Presses the copy button and lets the window's loop turn until the run has ended.
    static bool copy(InstallWindow &window)
    {
        QTest::mouseClick(control<QPushButton>(window, "Button1"), Qt::LeftButton);
        // qWaitFor keeps the event loop turning so posted calls from the run reach the window; it
        // gives false after 60 seconds.
        return QTest::qWaitFor([&] { return !window.presenter().running(); }, 60000);
    }

    // The list's first line is the books folder and each further line a book; several tests
    // replace it.
    void writeList(const std::string &bytes) { writeFile(m_kit / "K נתונים.txt", bytes); }

private Q_SLOTS:
    void initTestCase()
    {
        const fs::path root = m_temp.path();
        // No host library drive unless a test sets one up.
        qputenv("WINEPREFIX", QByteArray::fromStdString((root / "no-wine").string()));
        m_kit = root / "kit";
        m_host = root / "host";
        fs::create_directories(m_host);
        application()->setErrorMessenger(&m_errors);
    }

    void init()
    {
        // A fresh host and restored kit files for each test, since some tests delete or replace
        // them.
        fs::remove_all(m_host);
        fs::create_directories(m_host);
        writeList("G:\\\r\nA\t1\tx\r\nB\t2\ty\r\n");
        writeFile(m_kit / "K הפעלה.exe", "opener");
        writeFile(m_kit / "tessum.exe", m_stub);
        m_messages.shown.clear();
        m_errors.shown.clear();
    }

    void controlsAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("geometry"); // width 0: sized to its text, right edge kept
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("visible");

        const auto row = [](const char *name, const char *kind, QRect geometry, const QString &text, bool visible) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind) << geometry << text
                                << visible;
        };
        // Rectangles are x, y, width and height inside the window at its design size of 350 by
        // 375.
        row("Button1", "QPushButton", {232, 24, 75, 25}, QStringLiteral("העתק"), true);
        row("CheckBox1", "QCheckBox", {208, 56, 120, 17}, QStringLiteral("הוספת K"), true);
        row("DirectoryListBox1", "integrator::qt::FolderTreeList", {40, 40, 145, 273}, QString(), true);
        row("Label1", "QLabel", {200, 24, 0, 17}, QStringLiteral("מקום הספרים של אוצר החכמה"), true);
        row("CheckBox2", "QCheckBox", {208, 72, 120, 17}, QStringLiteral("העתקה בתיקיה"), true);
        row("Label2", "QLabel", {208, 88, 120, 17}, QStringLiteral("     נפרדת"), true);
        row("Button2", "QPushButton", {0, 344, 49, 25}, QStringLiteral("אודות"), true);
        // Label3 and Label4 stay hidden until a run.
        row("Label3", "QLabel", {110, 320, 219, 41}, QStringLiteral("מחכה..."), false);
        row("Label4", "QLabel", {339, 296, 0, 17}, QStringLiteral("כעת מעתיק:"), false);
        row("Edit1", "QLineEdit", {200, 168, 121, 25}, QStringLiteral("G:\\"), true);
        row("Label5", "QLabel", {335, 8, 4, 17}, QString(), true);
        row("Label6", "QLabel", {331, 144, 0, 17}, QStringLiteral("הכונן של Kelidor"), true);
    }

    void controlsAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(bool, visible);

        // Shown so that isVisible reflects each control's own hidden state.
        auto window = newWindow();
        window->show();
        auto *widget = control<QWidget>(*window, name.toLatin1().constData());
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
        if (geometry.width() == 0) {
            // For a width 0 row, geometry.left() holds the right edge: Label1 must end at x = 200
            // whatever its text's width.
            QCOMPARE(widget->x() + widget->width(), geometry.left());
            QCOMPARE(widget->y(), geometry.top());
            QVERIFY(widget->width() >= widget->sizeHint().width());
        } else {
            QCOMPARE(widget->geometry(), geometry);
        }
        QString shownText;
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            shownText = button->text();
        else if (auto *label = qobject_cast<QLabel *>(widget))
            shownText = label->text();
        else if (auto *edit = qobject_cast<QLineEdit *>(widget))
            shownText = edit->text();
        QCOMPARE(shownText, text);
        QCOMPARE(widget->isVisible(), visible);
        // Every control inherits right to left from the window except the drive field.
        QCOMPARE(widget->layoutDirection(), name == QLatin1String("Edit1") ? Qt::LeftToRight : Qt::RightToLeft);
        if (auto *box = qobject_cast<QCheckBox *>(widget))
            QVERIFY(box->isChecked());
        if (qobject_cast<QLabel *>(widget))
            QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
    }

    void windowAndTabOrder()
    {
        auto window = newWindow();
        QCOMPARE(window->windowTitle(), QStringLiteral("העתקת קבצים"));
        QCOMPARE(window->size(), QSize(350, 375));
        QCOMPARE(window->font().family(), QStringLiteral("Arial"));
        QCOMPARE(window->font().pixelSize(), 15);
        QVERIFY(control<QLabel>(*window, "Label3")->wordWrap());

        QStringList order;
        QWidget *widget = control<QWidget>(*window, "Button1");
        // Collects the first six tab stops from the copy button, skipping widgets that take no
        // focus by Tab, such as the labels.
        for (int i = 0; i < 6; ++i) {
            order << widget->objectName();
            do
                widget = widget->nextInFocusChain();
            while (!(widget->focusPolicy() & Qt::TabFocus));
        }
        QCOMPARE(
            order,
            (QStringList{QStringLiteral("Button1"), QStringLiteral("CheckBox1"), QStringLiteral("DirectoryListBox1"),
                         QStringLiteral("CheckBox2"), QStringLiteral("Button2"), QStringLiteral("Edit1")}));
    }

    void label3KeepsItsDistanceToTheRightEdge()
    {
        auto window = newWindow();
        window->show();
        window->resize(500, 420);
        // Label3 started at x = 110 in a 350 wide window; 150 pixels more width moves it to 260,
        // while the copy button and drive field keep their places.
        QCOMPARE(control<QLabel>(*window, "Label3")->geometry(), QRect(260, 320, 219, 41));
        QCOMPARE(control<QPushButton>(*window, "Button1")->pos(), QPoint(232, 24));
        QCOMPARE(control<QLineEdit>(*window, "Edit1")->pos(), QPoint(200, 168));
    }

    void folderListStartsAtTheHostLibraryWhenItExists()
    {
        // A fake drive C maps to drive_c, and WINEPREFIX points at the fake prefix only for this
        // test's span.
        const testsupport::FakeDrives drives(fs::path(m_temp.path()) / "wine");
        const fs::path library = fs::path(m_temp.path()) / "drive_c/OTZAR/pdf";
        fs::create_directories(library);
        drives.map('C', "../../drive_c");
        const testsupport::ScopedVariable prefix("WINEPREFIX", drives.prefix().string());

        // Made without newWindow, so nothing opens a folder after the presenter starts.
        InstallWindow atLibrary;
        QCOMPARE(atLibrary.presenter().currentFolder(), canonicalText(library));

        fs::remove_all(library);
        InstallWindow atWorkingFolder;
        // With the library folder gone, the list starts at the working folder.
        QCOMPARE(atWorkingFolder.presenter().currentFolder(), canonicalText(fs::current_path()));
    }

    // The list draws the presenter's rows; a click only highlights, a double click or
    // Enter opens, and hidden folders are there to be opened.
    void folderListSingleClickHighlightsDoubleClickOpens()
    {
        // Chosen to show the order: the hidden folder first, letter case ignored, numbers by value
        // (item9 before item10). The file is not listed.
        for (const char *name : {"gamma", "Beta", ".hidden", "item10", "item9"})
            fs::create_directories(m_host / name);
        writeFile(m_host / "a file", "x");

        auto window = newWindow();
        window->show();
        auto *list = control<FolderTreeList>(*window, "DirectoryListBox1");
        // Checks the model's contract on every change during the test.
        QAbstractItemModelTester tester(list->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Tall enough for every row to be visible, so clicks reach them.
        list->resize(145, 600);
        const std::string host = canonicalText(m_host);

        QStringList names;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            names << list->model()->index(row, 0).data(FolderTreeModel::NameRole).toString();
        const QString hostName = QString::fromStdString(fs::path(host).filename().string());
        QCOMPARE(names.first(), QStringLiteral("/"));
        // The rows after the host row are its subfolders, in that order.
        QCOMPARE(names.mid(names.indexOf(hostName) + 1),
                 (QStringList{QStringLiteral(".hidden"), QStringLiteral("Beta"), QStringLiteral("gamma"),
                              QStringLiteral("item9"), QStringLiteral("item10")}));
        const int hostRow = static_cast<int>(names.indexOf(hostName));
        QCOMPARE(list->currentIndex().row(), hostRow);
        QCOMPARE(list->model()->index(hostRow + 1, 0).data(FolderTreeModel::DepthRole).toInt(),
                 list->model()->index(hostRow, 0).data(FolderTreeModel::DepthRole).toInt() + 1);

        const QModelIndex hidden = list->model()->index(hostRow + 1, 0);
        // A click moves the highlight but leaves the presenter's folder where it was.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(hidden).center());
        QCOMPARE(list->currentIndex(), hidden);
        QCOMPARE(window->presenter().currentFolder(), host);

        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(hidden).center());
        QCOMPARE(window->presenter().currentFolder(), host + "/.hidden");
        // Once .hidden is open, the list holds the rows up to the host plus .hidden, which has no
        // subfolders; the opened row is current.
        QCOMPARE(list->model()->rowCount(), hostRow + 2);
        QCOMPARE(list->currentIndex().row(), hostRow + 1);

        // Up to the host folder with the keyboard: arrow to highlight, Enter to open.
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(window->presenter().currentFolder(), host + "/.hidden");
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(window->presenter().currentFolder(), host);
        // Back at the host, its five subfolders are listed again under it: hostRow plus one plus
        // five.
        QCOMPARE(list->model()->rowCount(), hostRow + 6);
    }

    void copyButtonRunsIntoTheOpenedFolderNotTheHighlightedOne()
    {
        fs::create_directories(m_host / "highlighted");
        auto window = newWindow();
        window->show();
        auto *list = control<FolderTreeList>(*window, "DirectoryListBox1");
        const QModelIndex sub = list->model()->index(list->model()->rowCount() - 1, 0);
        QCOMPARE(sub.data(FolderTreeModel::NameRole).toString(), QStringLiteral("highlighted"));
        // The subfolder is only highlighted, not opened.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(sub).center());

        QVERIFY(copy(*window));

        // With the prefix and separate folder options checked, the stub goes into kelidor under
        // its name with the K prefix.
        QCOMPARE(platform::readWholeFile((m_host / "kelidor/K B.exe").string()), m_stub);
        // The copied list has its first line replaced by the drive field's text followed by the
        // data path.
        QCOMPARE(platform::readWholeFile((m_host / "kelidor/K נתונים.txt").string()),
                 std::string("G:\\kdapp\\WebApp\\WebApp\\App_Data\\PDFS\\\r\nA\t1\tx\r\nB\t2\ty\r\n"));
        QVERIFY(!fs::exists(m_host / "highlighted/kelidor"));
        // After the run the list is rebuilt, and the new folder shows as the host's last
        // subfolder.
        QCOMPARE(list->model()->index(list->model()->rowCount() - 1, 0).data(FolderTreeModel::NameRole).toString(),
                 QStringLiteral("kelidor"));
        QCOMPARE(window->presenter().currentFolder(), canonicalText(m_host));
        auto *book = control<QLabel>(*window, "Label3");
        QVERIFY(book->isVisible());
        // The run's end is told where its book was, "now copying" gone.
        QCOMPARE(book->text(), QStringLiteral("\u200Fההעתקה הסתיימה: נכתבו 2 מתוך 2 קבצים"));
        QCOMPARE(book->accessibleName(), QStringLiteral("ההעתקה הסתיימה: נכתבו 2 מתוך 2 קבצים"));
        QVERIFY(!control<QLabel>(*window, "Label4")->isVisible());
        // The progress text shows what was written out of the count.
        QCOMPARE(control<QLabel>(*window, "RunProgressText")->text(), QStringLiteral("2 מתוך 2"));
        QVERIFY(m_messages.shown.empty());
        QVERIFY(m_errors.shown.empty());
    }

    // The book label reads right to left for every name: a Latin name too ends at the
    // label's right edge.
    void bookLabelReadsRightToLeftForLatinNames()
    {
        // A single book with a Latin name.
        writeList("G:\\\r\nGenesis\t1\tx\r\n");
        auto window = newWindow();
        window->show();
        QVERIFY(copy(*window));
        auto *book = control<QLabel>(*window, "Label3");
        const QImage image = book->grab().toImage();
        // The bottom middle pixel is taken as the background, on the assumption that the text does
        // not reach it.
        const QRgb background = image.pixel(image.width() / 2, image.height() - 1);
        int left = image.width(), right = -1;
        // Finds the leftmost and rightmost columns with any pixel other than the background.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != background) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        QVERIFY2(right >= 0, "nothing drawn");
        // The gap to the right of the text must be smaller than the gap to its left, and at most 4
        // pixels.
        QVERIFY2(image.width() - 1 - right < left,
                 qPrintable(QStringLiteral("text at %1..%2 of %3").arg(left).arg(right).arg(image.width())));
        QVERIFY(image.width() - 1 - right <= 4);
    }

    // A long run goes on while the window stays alive: "ביטול" or Esc stops it between
    // two stubs, and every stub is then whole or absent.
    void cancellingABigRunLeavesEveryStubWholeOrAbsent_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("the cancel button") << false;
        QTest::newRow("Esc") << true;
    }

    void cancellingABigRunLeavesEveryStubWholeOrAbsent()
    {
        QFETCH(bool, byEscape);
        // 40000 books, so the run lasts long enough to be cancelled partway.
        const auto lines = tools::bookListLines(tools::generatedBooks(40000, 1), tools::kShippedBookListFolder);
        platform::writeLineFile((m_kit / "K נתונים.txt").string(), platform::LineText{lines, {}});
        // 256 KiB of varied bytes, so each stub takes time to write and a cut-off copy compares
        // unequal.
        std::string stub(size_t{256} * 1024, '\0');
        for (std::size_t i = 0; i < stub.size(); ++i)
            stub[i] = static_cast<char>(i * 131 + i / 7);
        writeFile(m_kit / "tessum.exe", stub);

        auto window = newWindow();
        window->show();
        auto *cancel = control<QPushButton>(*window, "CancelButton");
        QVERIFY(!cancel->isVisible());
        QTest::mouseClick(control<QPushButton>(*window, "Button1"), Qt::LeftButton);
        // The click returns while the run goes on: it is running, with cancel shown and copy
        // disabled.
        QVERIFY(window->presenter().running());
        QVERIFY(cancel->isVisible());
        QCOMPARE(cancel->text(), QStringLiteral("ביטול"));
        QVERIFY(!control<QPushButton>(*window, "Button1")->isEnabled());
        auto *progress = control<QProgressBar>(*window, "RunProgress");
        // Cancels only after at least 200 stubs are written.
        QVERIFY(QTest::qWaitFor([&] { return progress->value() >= 200; }, 60000));
        if (byEscape)
            QTest::keyClick(cancel, Qt::Key_Escape); // the button has the focus while the run goes
        else
            QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !window->presenter().running(); }, 60000));

        // After the run, cancel is hidden and copy is enabled again.
        QVERIFY(!cancel->isVisible());
        QVERIFY(control<QPushButton>(*window, "Button1")->isEnabled());
        QVERIFY(m_errors.shown.empty());
        std::size_t stubs = 0;
        // Every entry apart from the two sources must be a whole stub, none cut short or left
        // under another extension.
        for (const auto &entry : fs::directory_iterator(m_host / "kelidor")) {
            const std::string name = entry.path().filename().string();
            if (name == "K נתונים.txt" || name == "K הפעלה.exe")
                continue;
            ++stubs;
            QVERIFY2(name.ends_with(".exe"), name.c_str()); // no temporary file left
            QVERIFY2(platform::readWholeFile(entry.path().string()) == stub, name.c_str());
        }
        QVERIFY(stubs >= 200);
        QVERIFY2(stubs < 40000, "the run went to its end");
        // The written count equals the stubs on disk, shown with English grouping, such as "1,234
        // מתוך 40,000".
        QCOMPARE(control<QLabel>(*window, "RunProgressText")->text(),
                 QStringLiteral("%1 מתוך 40,000").arg(QLocale().toString(static_cast<qulonglong>(stubs))));
    }

    void optionsAndDriveTextReachTheRun()
    {
        auto window = newWindow();
        // Both options off, with "H:" as the drive text.
        control<QCheckBox>(*window, "CheckBox1")->setChecked(false);
        control<QCheckBox>(*window, "CheckBox2")->setChecked(false);
        auto *drive = control<QLineEdit>(*window, "Edit1");
        drive->clear();
        QTest::keyClicks(drive, QStringLiteral("H:"));
        QVERIFY(copy(*window));
        // Without the prefix or the separate folder, the stub is A.exe directly in the host.
        QCOMPARE(platform::readWholeFile((m_host / "A.exe").string()), m_stub);
        // The list's first line starts with the drive text as typed, with no backslash added.
        QCOMPARE(platform::readWholeFile((m_host / "K נתונים.txt").string()).substr(0, 8), std::string("H:kdapp\\"));
        QVERIFY(!fs::exists(m_host / "kelidor"));
        // A run resets nothing.
        QVERIFY(!control<QCheckBox>(*window, "CheckBox1")->isChecked());
        QCOMPARE(drive->text(), QStringLiteral("H:"));
    }

    void bookLabelEndsWithHowTheRunEnded()
    {
        auto window = newWindow();
        auto *book = control<QLabel>(*window, "Label3");
        // A list with only its folder line: the run ends with 0 of 0.
        writeList("G:\\\r\n");
        QVERIFY(copy(*window));
        QVERIFY(book->isVisibleTo(window.get()));
        QCOMPARE(book->text(), QStringLiteral("\u200Fההעתקה הסתיימה: נכתבו 0 מתוך 0 קבצים"));
        QCOMPARE(control<QLabel>(*window, "RunProgressText")->text(), QStringLiteral("0 מתוך 0"));

        writeList("G:\\\r\nsub\\\xE1\xF8\xE0\xF9\xE9\xFA\t1\r\n"); // sub\בראשית
        // A folder with the stub's subfolder name already exists; the run still writes its one
        // stub.
        fs::create_directories(m_host / "kelidor/K sub");
        QVERIFY(copy(*window));
        QCOMPARE(book->text(), QStringLiteral("\u200Fההעתקה הסתיימה: נכתבו 1 מתוך 1 קבצים"));
        QCOMPARE(control<QLabel>(*window, "RunProgressText")->text(), QStringLiteral("1 מתוך 1"));
    }

    void failuresAreReportedAndTheWindowStaysUsable()
    {
        auto window = newWindow();
        auto *button = control<QPushButton>(*window, "Button1");

        // Without the opener, the run shows one message asking for it to be copied by hand.
        // Without the stub source, it reports one error naming that source. The list is still
        // written, and no stub is.
        fs::remove(m_kit / "K הפעלה.exe");
        fs::remove(m_kit / "tessum.exe");
        QVERIFY(copy(*window));
        QCOMPARE(m_messages.shown.size(), size_t{1});
        QVERIFY(m_messages.shown[0].text.startsWith(QStringLiteral("אין אפשרות להעתיק את ")));
        QVERIFY(m_messages.shown[0].text.endsWith(QStringLiteral("\nהעתק אותו ידנית")));
        QCOMPARE(m_messages.shown[0].caption, QGuiApplication::applicationDisplayName());
        QCOMPARE(m_errors.shown.size(), size_t{1});
        QVERIFY(m_errors.shown[0].text.contains(QString::fromStdString((m_kit / "tessum.exe").string())));
        QVERIFY(fs::exists(m_host / "kelidor/K נתונים.txt"));
        QVERIFY(!fs::exists(m_host / "kelidor/K A.exe"));

        // The next press runs again, in full; a name that climbs out of the folder gets a
        // stub of its own inside it.
        writeFile(m_kit / "tessum.exe", m_stub);
        // The second book's name climbs out of the folder with "..".
        writeList("G:\\\r\nA\t1\r\n..\\out\t2\r\nC\t3\r\n");
        QVERIFY(button->isEnabled());
        QVERIFY(copy(*window));
        // No new error: the run goes through in full.
        QCOMPARE(m_errors.shown.size(), size_t{1});
        QCOMPARE(control<QLabel>(*window, "RunProgressText")->text(), QStringLiteral("3 מתוך 3"));
        QVERIFY(!fs::exists(m_host / "out.exe"));
        QVERIFY(fs::exists(m_host / "kelidor/K A.exe"));
        QVERIFY(fs::exists(m_host / "kelidor/K C.exe"));
        int stubs = 0;
        for (const auto &entry : fs::directory_iterator(m_host / "kelidor"))
            stubs += entry.path().extension() == ".exe" && entry.path().filename() != "K הפעלה.exe";
        // Three stubs, the climbing name's included, all inside kelidor.
        QCOMPARE(stubs, 3);
    }

    // A folder name the code page cannot hold would send the run to a "?" folder.
    void foldersTheCodePageCannotNameAreRefused()
    {
        // Cyrillic letters that the code page cannot hold.
        const fs::path russian = m_host / "книги";
        fs::create_directories(russian);
        auto window = newWindow();
        window->presenter().openFolder(russian.string());
        QVERIFY(copy(*window));
        QCOMPARE(m_errors.shown.size(), size_t{1});
        QVERIFY(m_errors.shown[0].text.contains(QString::fromStdString(canonicalText(russian))));
        // The run is refused with an error naming the folder; the host still holds only that
        // folder, and nothing was written in it.
        QCOMPARE(std::distance(fs::directory_iterator(m_host), fs::directory_iterator()), 1);
        QVERIFY(fs::is_empty(russian));
    }

    // The about button pressed by the mouse, by Enter or by Space while it has the focus.
    void aboutButtonShowsTheBoxWithTheToolsTitle_data()
    {
        QTest::addColumn<int>("key");
        // Key 0 stands for a mouse click.
        QTest::newRow("click") << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void aboutButtonShowsTheBoxWithTheToolsTitle()
    {
        QFETCH(int, key);
        about::qt::AboutBox *box = nullptr;
        auto window = newWindow([&box](const std::string &title, double version) { box->showAbout(title, version); });
        // Made after the window, as main does.
        about::qt::AboutBox aboutBox(window.get());
        box = &aboutBox;
        control<QCheckBox>(*window, "CheckBox2")->setChecked(false);
        control<QLineEdit>(*window, "Edit1")->setText(QStringLiteral("F:\\"));

        QStringList lines;
        // Reads the box's text and closes it once the event loop turns; the checks below expect
        // this to have happened by the time the press returns.
        QTimer::singleShot(0, &aboutBox, [&] {
            lines = aboutBox.findChild<QTextEdit *>(QStringLiteral("Memo1"))->toPlainText().split(QLatin1Char('\n'));
            aboutBox.close();
        });
        auto *aboutButton = control<QPushButton>(*window, "Button2");
        if (key == 0) {
            QTest::mouseClick(aboutButton, Qt::LeftButton);
        } else {
            window->show();
            // Key presses reach the button only when it is shown and has the focus.
            aboutButton->setFocus();
            QTest::keyClick(aboutButton, Qt::Key(key));
        }
        // The title is the first line and the version the third.
        QCOMPARE(lines.value(0), QStringLiteral("העתקת קבצי Kelidor"));
        QCOMPARE(lines.value(2), QStringLiteral("גירסא 1.00"));
        // Showing the about box changes no option, no drive text and no label.
        QVERIFY(!control<QCheckBox>(*window, "CheckBox2")->isChecked());
        QVERIFY(control<QCheckBox>(*window, "CheckBox1")->isChecked());
        QCOMPARE(control<QLineEdit>(*window, "Edit1")->text(), QStringLiteral("F:\\"));
        QVERIFY(!control<QLabel>(*window, "Label3")->isVisibleTo(window.get()));
    }

    // The about box closed with Alt+F4: the keys are back in the field that had them.
    void theKeysComeBackAfterTheAboutBoxClosedWithAltF4()
    {
        about::qt::AboutBox *box = nullptr;
        auto window = newWindow([&box](const std::string &title, double version) { box->showAbout(title, version); });
        about::qt::AboutBox aboutBox(window.get());
        box = &aboutBox;
        window->show();
        QApplication::setActiveWindow(window.get());
        // The window must be active, so that its field has the keys when the box opens.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto *drive = control<QLineEdit>(*window, "Edit1");
        drive->setFocus();
        bool active = false, closed = false;
        QTimer::singleShot(0, &aboutBox, [&] {
            // Waits inside the box's turn of the loop until the box is the active window, then
            // closes it with Alt+F4.
            active = QTest::qWaitFor([&] { return QApplication::activeWindow() == &aboutBox; }, 5000);
            QTest::keyClick(&aboutBox, Qt::Key_F4, Qt::AltModifier);
            closed = !aboutBox.isVisible();
            aboutBox.reject(); // the test goes on whatever the key did
        });
        control<QPushButton>(*window, "Button2")->click(); // as a shortcut would, leaving the focus
        QVERIFY(active);
        QVERIFY(closed);
        // The window system activates the window again (the offscreen platform has none
        // to do it); Qt gives the focus back to the field.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // The focus returns to the drive field that had it before the box opened.
        QTRY_COMPARE(QApplication::focusWidget(), drive);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
        // End then X appends to the default text G:\.
        QCOMPARE(drive->text(), QStringLiteral("G:\\x"));
    }

    void everyFocusableControlIsNamedAndFoldersReadWithoutMarks()
    {
        auto window = newWindow();
        window->show();
        int checked = 0;
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            // Every named control that can take the focus needs a real role and a spoken name.
            if (widget->focusPolicy() == Qt::NoFocus || widget->objectName().isEmpty())
                continue;
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
            QVERIFY2(face->role() != QAccessible::NoRole && face->role() != QAccessible::Client,
                     qPrintable(widget->objectName()));
            QVERIFY2(!face->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(widget->objectName()));
            ++checked;
        }
        // At least seven such controls.
        QVERIFY(checked >= 7);
        const auto nameOf = [&](const char *name) {
            return QAccessible::queryAccessibleInterface(control<QWidget>(*window, name))->text(QAccessible::Name);
        };
        QCOMPARE(nameOf("DirectoryListBox1"), QStringLiteral("מקום הספרים של אוצר החכמה"));
        QCOMPARE(nameOf("Edit1"), QStringLiteral("הכונן של Kelidor"));
        QCOMPARE(nameOf("CheckBox2"), QStringLiteral("העתקה בתיקיה נפרדת"));
        QCOMPARE(nameOf("RunProgress"), QStringLiteral("התקדמות ההעתקה"));

        // Each folder is read by its name alone: the marks that set its direction on
        // screen are not handed to speech.
        auto *list = control<QAbstractItemView>(*window, "DirectoryListBox1");
        QAccessibleInterface *listFace = QAccessible::queryAccessibleInterface(list);
        QVERIFY(listFace->childCount() > 0);
        // Each folder's spoken name equals its bare name, with none of the isolate marks from
        // U+2066 to U+2069.
        for (int row = 0; row < listFace->childCount(); ++row) {
            const QString spoken = listFace->child(row)->text(QAccessible::Name);
            QCOMPARE(spoken, list->model()->index(row, 0).data(FolderTreeModel::NameRole).toString());
            for (const QChar c : spoken)
                QVERIFY2(c.unicode() < 0x2066 || c.unicode() > 0x2069, qPrintable(spoken));
        }
    }
};

int main(int argc, char *argv[])
{
    platform::qt::Application application(argc, argv);
    // The title captions the application's message boxes.
    application.setTitle(QStringLiteral("parvolin"));
    // An English US locale, so numbers are grouped with commas as the progress checks expect.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "installwindow_test.moc"
