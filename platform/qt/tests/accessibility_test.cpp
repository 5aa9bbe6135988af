// What a screen reader is told of a line edit and of a spoken status, in process.
#include "platform/qt/accessibility.h"
#include "platform/qt/lineeditaccessibility.h"

#include "platform/files.h"
#include "platform/qt/messages.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

#include <functional>

namespace {

// Fourteen units: the tests below take its first word with the blanks as units 0 to 5, its last
// word as 11 to 14 and its first sentence as 0 to 11.
const QString kHebrew = QString::fromUtf8("ספר  יסוד. שני"); // two blanks, a full stop

QAccessibleTextInterface *textOf(QLineEdit &edit)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&edit);
    return face ? face->textInterface() : nullptr;
}

// File-wide because installUpdateHandler takes a plain function, so the handler below can capture
// nothing.
QStringList events;

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The factory must be in before any line edit is queried, or Qt's own interface answers.
    void initTestCase() { platform::qt::installAccessibility(); }

    void boundariesSplitTheTextAsAReaderMovesOverIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("part");
        // Boundary types travel in int columns and are cast back when fetched.
        const auto word = static_cast<int>(QAccessible::WordBoundary);
        const auto sentence = static_cast<int>(QAccessible::SentenceBoundary);
        const auto character = static_cast<int>(QAccessible::CharBoundary);
        const auto line = static_cast<int>(QAccessible::LineBoundary);
        // A word runs with its blanks to the next word; at the end the last word is given.
        QTest::newRow("word at start") << kHebrew << word << 0 << QString::fromUtf8("ספר  ");
        QTest::newRow("word in a blank") << kHebrew << word << 4 << QString::fromUtf8("ספר  ");
        // Offset 14, the length, is taken as 13, inside the last word.
        QTest::newRow("word at the end") << kHebrew << word << int(kHebrew.size()) << QString::fromUtf8("שני");
        // 999 is clamped to 14 first, then treated as the end.
        QTest::newRow("word past the end") << kHebrew << word << 999 << QString::fromUtf8("שני");
        QTest::newRow("one word, at its end") << QString::fromUtf8("ספר") << word << 3 << QString::fromUtf8("ספר");
        // The backslash after "G:" is a word part of its own, and the last one.
        QTest::newRow("a path's last part") << QStringLiteral("G:\\") << word << 3 << QStringLiteral("\\");
        QTest::newRow("sentence at the end") << kHebrew << sentence << int(kHebrew.size()) << QString::fromUtf8("שני");
        QTest::newRow("first sentence") << kHebrew << sentence << 2 << QString::fromUtf8("ספר  יסוד. ");
        QTest::newRow("character in the middle") << kHebrew << character << 1 << QString::fromUtf8("פ");
        // The empty range at 14: nothing follows the last character.
        QTest::newRow("character at the end") << kHebrew << character << int(kHebrew.size()) << QString();
        // The letter and its points form one grapheme, so the character at 0 spans them all.
        QTest::newRow("a point stays with its letter")
            << QString::fromUtf8("שָׁלוֹם") << character << 0 << QString::fromUtf8("שָׁ");
        QTest::newRow("line at the end") << kHebrew << line << int(kHebrew.size()) << kHebrew;
        // An empty text gives 0 to 0 for every boundary type.
        QTest::newRow("empty text") << QString() << word << 0 << QString();
    }

    void boundariesSplitTheTextAsAReaderMovesOverIt()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(int, offset);
        QFETCH(QString, part);
        int start = -1;
        int end = -1;
        platform::qt::textBoundaryAt(text, offset, static_cast<QAccessible::TextBoundaryType>(type), &start, &end);
        QCOMPARE(text.mid(start, end - start), part);
        // Every row must also give a range inside the text, its start not after its end.
        QVERIFY(0 <= start && start <= end && end <= text.size());
    }

    void everyQuestionOnAFieldIsAnsweredAtOnce()
    {
        // Qt's own answer loops for ever at the end of the text: any question, at any
        // offset, for any boundary, must come back, and quickly.
        QLineEdit edit(kHebrew + QStringLiteral(" C:\\books\\all.pdf"));
        QAccessibleTextInterface *text = textOf(edit);
        QVERIFY(text);
        const int length = text->characterCount();
        QCOMPARE(length, edit.text().size());
        QElapsedTimer timer;
        timer.start();
        for (const auto type : {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
                                QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary})
            for (int offset = -2; offset <= length + 1; ++offset) {
                int start = -1;
                int end = -1;
                const QString at = text->textAtOffset(offset, type, &start, &end);
                QCOMPARE(at, edit.text().mid(start, end - start));
                const QString before = text->textBeforeOffset(offset, type, &start, &end);
                // Before-questions must never reach past the text, after-questions never go below
                // 0, and each answer must match its own offsets.
                QVERIFY(end <= length && before == edit.text().mid(start, end - start));
                const QString after = text->textAfterOffset(offset, type, &start, &end);
                QVERIFY(start >= 0 && after == edit.text().mid(start, end - start));
            }
        // Six types times the offsets times three questions, all within a second; a question that
        // looped would never reach this check.
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        // Ctrl+Right from a word's start goes to the next word.
        int start = 0;
        int end = 0;
        // The unit at 0 is "ספר  " (0 to 5); the one after begins at 5 and ends at the full stop,
        // a part of its own.
        QCOMPARE(text->textAfterOffset(0, QAccessible::WordBoundary, &start, &end), QString::fromUtf8("יסוד"));
        // At the length the last unit is asked: "pdf" after the full stop of "all.pdf".
        QCOMPARE(text->textAtOffset(length, QAccessible::WordBoundary, &start, &end), QStringLiteral("pdf"));
        // Before that last unit comes the full stop alone.
        QCOMPARE(text->textBeforeOffset(length, QAccessible::WordBoundary, &start, &end), QStringLiteral("."));
    }

    void oneAttributeRunCoversTheWholeField()
    {
        // A run of no length makes a reader cut the line before its last character.
        QLineEdit edit(QStringLiteral("all.pdf"));
        QAccessibleTextInterface *text = textOf(edit);
        // Offset 7 is the length, and still gets the run 0 to 7.
        for (const int offset : {0, 3, 6, 7}) {
            int start = -1;
            int end = -1;
            text->attributes(offset, &start, &end);
            QCOMPARE(start, 0);
            QCOMPARE(end, 7);
        }
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("all.pdf"));
    }

    void aFieldIsHeardAsQtHearsIt()
    {
        QLineEdit edit(QStringLiteral("G:\\"));
        edit.setAccessibleName(QString::fromUtf8("הכונן"));
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&edit);
        QCOMPARE(face->role(), QAccessible::EditableText);
        QCOMPARE(face->text(QAccessible::Name), QString::fromUtf8("הכונן"));
        QCOMPARE(face->text(QAccessible::Value), QStringLiteral("G:\\"));
        QVERIFY(face->state().editable);
        QVERIFY(face->editableTextInterface());
        // Start 1 and length 2 select units 1 to 3 of "G:\".
        edit.setSelection(1, 2);
        int start = 0;
        int end = 0;
        QCOMPARE(face->textInterface()->selectionCount(), 1);
        face->textInterface()->selection(0, &start, &end);
        QCOMPARE(start, 1);
        QCOMPARE(end, 3);
        // A password is never handed out.
        edit.setEchoMode(QLineEdit::Password);
        // An empty word with start -1, and the value as one star per unit.
        QCOMPARE(face->textInterface()->textAtOffset(1, QAccessible::WordBoundary, &start, &end), QString());
        QCOMPARE(start, -1);
        QCOMPARE(face->text(QAccessible::Value), QStringLiteral("***"));
    }

    void aBoxIsHeardWithoutTheMarksItIsDrawnWith()
    {
        // Boxes are shown on a real display only: the test runs again on a private bus
        // with a display (platform_qt_status_on_bus).
        if (!platform::qt::displayAvailable())
            QSKIP("no display: no box is shown");
        // pathForMessage draws the path with marks (a U+200E is checked below) that the heard name
        // must not hold.
        const std::string path = "/כרך/103.pdf";
        const QString text = QString::fromUtf8("הספר לא נמצא:\n" + platform::pathForMessage(path));
        QString drawn;
        QString heard;
        // show blocks in the box's exec, so this polls every 20 ms from the event loop until the
        // box is up, reads it, then accepts it so show returns; it reaches itself through the
        // reference capture.
        std::function<void()> answer = [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                QTimer::singleShot(20, answer);
                return;
            }
            const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            drawn = label->text();
            // queryAccessibleInterface takes a non-const object, hence the cast.
            heard = QAccessible::queryAccessibleInterface(const_cast<QLabel *>(label))->text(QAccessible::Name);
            box->accept();
        };
        QTimer::singleShot(20, answer);
        platform::qt::DesktopMessenger(nullptr).show(QStringLiteral("Ondarel"), text, platform::MessageIcon::Stop);
        QCOMPARE(drawn, text);
        QVERIFY(drawn.contains(QChar(0x200E)));
        // What is heard is the plain message with the path as given, without the marks.
        QCOMPARE(heard, QString::fromUtf8("הספר לא נמצא:\n" + path));
    }

    void aPathWithAHebrewFolderIsDrawnInOrder()
    {
        // Laid out as a right-to-left box lays out its text: the path's parts must run
        // left to right, the drive first and the file's name last, whatever their letters.
        const std::string path = "I:\\ספרי יסוד\\PDFS\\כרך\\103.pdf";
        const QString text = QString::fromUtf8("הספר לא נמצא: " + platform::pathForMessage(path));
        QTextLayout layout(text, QFont());
        QTextOption option;
        option.setTextDirection(Qt::RightToLeft);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // Wide enough that the whole message is laid out in one line.
        line.setLineWidth(2000);
        layout.endLayout();
        // The left edge of the part's first character: left to right its caret stands at its left,
        // right to left the caret after it does.
        const auto xOf = [&](const QString &part) {
            const auto at = static_cast<int>(text.indexOf(part));
            return line.cursorToX(at + 1) - line.cursorToX(at) > 0 ? line.cursorToX(at) : line.cursorToX(at + 1);
        };
        const QList<QString> parts{QStringLiteral("I:"),     QString::fromUtf8("יסוד"), QStringLiteral("PDFS"),
                                   QString::fromUtf8("כרך"), QStringLiteral("103"),     QStringLiteral("pdf")};
        // Each part in path order must lie left of the next; the message names the pair that
        // fails.
        for (qsizetype i = 1; i < parts.size(); ++i)
            QVERIFY2(xOf(parts[i - 1]) < xOf(parts[i]), qPrintable(parts[i - 1] + QStringLiteral(" | ") + parts[i]));
    }

    void aStatusIsShownAgainForEachTextItSays()
    {
        QWidget window;
        platform::qt::SpokenStatus status(window);
        window.show();
        // Qt tells a screen reader nothing until one listens: the test runs again on a
        // private accessibility bus (platform_qt_status_on_bus).
        if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, 2000))
            QSKIP("no accessibility bus: Qt sends no events");
        // Records the name of each object shown; the update handler is global, so it is taken off
        // right after the two says.
        QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            if (event->type() == QAccessible::ObjectShow)
                events << event->accessibleInterface()->text(QAccessible::Name);
        });
        status.say(QString::fromUtf8("נמצאו 3 ספרים"));
        // The same text twice must be heard twice: each say shows the label again, so no reader
        // skips it as unchanged.
        status.say(QString::fromUtf8("נמצאו 3 ספרים"));
        QAccessible::installUpdateHandler(nullptr);
        QCOMPARE(events, QStringList(2, QString::fromUtf8("נמצאו 3 ספרים")));
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(const_cast<QLabel *>(&status.label()));
        // The notification role is what a reader speaks when the label is shown.
        QCOMPARE(face->role(), QAccessible::Notification);
        // Nothing to see.
        QVERIFY(status.label().size().isEmpty());
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
