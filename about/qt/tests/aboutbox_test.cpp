/*
 * Qt tests of the drawn about box. showAbout blocks in a modal loop, so each check runs from a
 * zero-delay timer that is queued before the call and fires inside that loop. Child widgets are
 * found by their design object names, Memo1 and Label1. init puts the locale back to US English
 * before each test, so version lines are predictable. Two tests pass a recording opener in place
 * of the shell's.
 */
#include "about/qt/aboutbox.h"
#include "tests/support/fakedrives.h"
#include "tests/support/tempfolder.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

using about::qt::AboutBox;

namespace {

// Each block that setMemoLines inserts becomes one entry, empty lines included, so eight lines
// give eight entries.
QStringList memoLines(const AboutBox &box)
{
    return box.findChild<QTextEdit *>(QStringLiteral("Memo1"))->toPlainText().split(QLatin1Char('\n'));
}

// Shows the box and runs `whileShown` inside its modal loop, then closes it.
void showAndInspect(AboutBox &box, std::string_view title, double version, const std::function<void()> &whileShown)
{
    // The callback runs only once exec() has started the modal loop; close() ends that loop and
    // lets showAbout return.
    QTimer::singleShot(0, &box, [&box, whileShown] {
        whileShown();
        box.close();
    });
    box.showAbout(title, version);
}

} // namespace

class AboutBoxTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // versionFollowsTheUserLocale changes the default locale, and this puts each later test back
    // on "." and ",".
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void linesAreReplacedOnEveryShow()
    {
        AboutBox box;
        QCOMPARE(box.windowTitle(), QStringLiteral("אודות"));
        QCOMPARE(box.size(), QSize(233, 236));
        QCOMPARE(box.layoutDirection(), Qt::RightToLeft);
        QVERIFY(!box.isVisible());

        bool wasModal = false;
        // Checked inside the loop because the box is modal only while showAbout is running.
        showAndInspect(box, "העתקת קבצי Kelidor", 1.0, [&] { wasModal = QApplication::activeModalWidget() == &box; });
        QVERIFY(wasModal);
        QVERIFY(!box.isVisible());
        const QStringList first = memoLines(box);
        QCOMPARE(first.size(), 8);
        QCOMPARE(first[0], QStringLiteral("העתקת קבצי Kelidor"));
        QCOMPARE(first[1], QString());
        QCOMPARE(first[2], QStringLiteral("גירסא 1.00"));
        QCOMPARE(first[3], QString());
        QVERIFY(first[4].startsWith(QStringLiteral("תוכנת ע\"י ")));
        QVERIFY(first[6].startsWith(QStringLiteral("טל'")));

        showAndInspect(box, "Ondarel", 1234.5, [] {});
        const QStringList second = memoLines(box);
        QCOMPARE(second.size(), 8);
        QCOMPARE(second[0], QStringLiteral("Ondarel"));
        QCOMPARE(second[2], QStringLiteral("גירסא 1,234.50"));
        // Everything from the second blank line on stays the same; only the title and version
        // lines change between shows.
        QCOMPARE(second.mid(3), first.mid(3));

        // A repeat show with the same arguments gives the same eight lines, because the presenter
        // replaces lines and never appends them.
        showAndInspect(box, "Ondarel", 1234.5, [] {});
        QCOMPARE(memoLines(box), second);
    }

    void versionFollowsTheUserLocale()
    {
        // German puts "," for decimals and "." between thousands, so 1234.5 becomes 1.234,50.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(AboutBox::versionLine(1234.5), QStringLiteral("גירסא 1.234,50"));
        // The test expects "1.00" here, so the Israeli locale uses "." as its decimal point.
        QLocale::setDefault(QLocale(QLocale::Hebrew, QLocale::Israel));
        QCOMPARE(AboutBox::versionLine(1.0), QStringLiteral("גירסא 1.00"));
    }

    // The default opener hands "http://" + the link's caption to xdg-open; the box stays open.
    void linkOpensThroughXdgOpen()
    {
        // Puts the recorder's folder first on PATH, so the xdg-open that the default opener runs
        // is looked up there first.
        const testsupport::TempFolder bin("kelidor-about");
        const testsupport::RecordingOpener opener(bin.path());
        const testsupport::ScopedVariable path("PATH", opener.folder().string() + ':' + qgetenv("PATH").toStdString());

        AboutBox box;
        auto *link = box.findChild<QLabel *>(QStringLiteral("Label1"));
        QVERIFY(link);
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(link->font().underline());
        bool stayedOpen = false;
        showAndInspect(box, "Ondarel", 1.0, [&] {
            QTest::mouseClick(link, Qt::LeftButton);
            stayedOpen = box.isVisible();
        });
        QVERIFY(stayedOpen);
        // The expected address is built from the link's own caption, and the next line only pins
        // how it starts.
        QCOMPARE(opener.waitForOpened(1), std::vector<std::string>{"http://" + link->text().toStdString()});
        QVERIFY(link->text().startsWith(QStringLiteral("www.")));
    }

    void escapeAndAltF4CloseTheBox_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Escape reaches QDialog's own handling, and Alt+F4 reaches the box's QShortcut, which
        // calls reject.
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Alt+F4") << int(Qt::Key_F4) << int(Qt::AltModifier);
    }

    void escapeAndAltF4CloseTheBox()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        AboutBox box;
        bool active = false, closed = false;
        QTimer::singleShot(0, &box, [&] {
            // The key is sent only after the window is active, so the dialog holds the focus when
            // the key arrives.
            active = QTest::qWaitForWindowActive(&box);
            QTest::keyClick(&box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            closed = !box.isVisible();
            box.accept(); // the test goes on whatever the key did
        });
        box.showAbout("Ondarel", 1.0);
        QVERIFY(active);
        QVERIFY(closed);
    }

    void linkTakesOnlyTheLeftButton()
    {
        std::vector<std::string> opened;
        // The recording opener replaces the shell, so a right click that wrongly followed the link
        // would show up as a second entry.
        AboutBox box(nullptr, [&](const std::string &address) { opened.push_back(address); });
        auto *link = box.findChild<QLabel *>(QStringLiteral("Label1"));
        showAndInspect(box, "Ondarel", 1.0, [&] {
            QTest::mouseClick(link, Qt::RightButton);
            QTest::mouseClick(link, Qt::LeftButton);
        });
        QCOMPARE(opened.size(), size_t{1});
        QCOMPARE(QString::fromStdString(opened[0]), QStringLiteral("http://www.kelidor.example/"));
    }

    void tabReachesTheTextAndTheLinkAndEnterFollowsIt()
    {
        std::vector<std::string> opened;
        AboutBox box(nullptr, [&](const std::string &address) { opened.push_back(address); });
        auto *memo = box.findChild<QTextEdit *>(QStringLiteral("Memo1"));
        auto *link = box.findChild<QLabel *>(QStringLiteral("Label1"));
        QStringList stops;
        QString memoName, memoText, linkName;
        QAccessible::Role linkRole = QAccessible::NoRole;
        int caretAt = -1;
        showAndInspect(box, "Ondarel", 1.0, [&] {
            QVERIFY(QTest::qWaitForWindowActive(&box));
            // Records the focus before each of three Tab presses; memo, link, memo again shows
            // that Tab cycles through just the two stops.
            for (int i = 0; i < 3; ++i) {
                QWidget *focused = QApplication::focusWidget();
                stops << (focused ? focused->objectName() : QString());
                // Falls back to the box when nothing has focus, so the loop records an empty name
                // and does not dereference null.
                QTest::keyClick(focused ? focused : &box, Qt::Key_Tab);
            }
            QAccessibleInterface *memoFace = QAccessible::queryAccessibleInterface(memo);
            memoName = memoFace->text(QAccessible::Name);
            // Reads the whole accessible text, from 0 to characterCount, the way a screen reader
            // would.
            memoText = memoFace->textInterface()->text(0, memoFace->textInterface()->characterCount());
            // The lines are read from the first, and no caret is drawn in them.
            caretAt = memoFace->textInterface()->cursorPosition();
            QAccessibleInterface *linkFace = QAccessible::queryAccessibleInterface(link);
            linkRole = linkFace->role();
            linkName = linkFace->text(QAccessible::Name);
            // Return on the focused link follows it the same way a left click does.
            QTest::keyClick(link, Qt::Key_Return);
        });
        QCOMPARE(stops, (QStringList{QStringLiteral("Memo1"), QStringLiteral("Label1"), QStringLiteral("Memo1")}));
        QCOMPARE(memoName, QStringLiteral("פרטי התוכנה"));
        QVERIFY2(memoText.contains(QStringLiteral("Ondarel")) && memoText.contains(QStringLiteral("גירסא")),
                 qPrintable(memoText));
        // Position 0 shows that setMemoLines moved the cursor to the start after filling the
        // lines.
        QCOMPARE(caretAt, 0);
        QCOMPARE(memo->cursorWidth(), 0);
        QCOMPARE(linkRole, QAccessible::Link);
        QCOMPARE(linkName, QStringLiteral("www.kelidor.example/"));
        QCOMPARE(opened, std::vector<std::string>{"http://www.kelidor.example/"});
    }
};

// QTEST_MAIN creates the QApplication that the widgets and the modal loop need.
QTEST_MAIN(AboutBoxTest)
#include "aboutbox_test.moc"
