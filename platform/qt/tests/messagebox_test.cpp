// The box every Linux program of ours shows, the opener's module too: its icon, its text
// cut, its Hebrew button, right to left.
#include "platform/messagebox.h"
#include "platform/qt/messages.h"
#include "platform/qt/translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

using platform::MessageIcon;

class MessageBoxTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Hebrew is installed on the running QApplication before the box is made, so its single
    // standard button comes out translated; the "&" mnemonic marker is stripped before comparing.
    void theButtonIsHebrewAndTheBoxRightToLeft()
    {
        platform::qt::installQtHebrewTranslation(*qobject_cast<QApplication *>(QCoreApplication::instance()));
        const auto box = platform::qt::makeMessageBox(nullptr, QStringLiteral("שגיאה"), QStringLiteral("הספר לא נמצא!"),
                                                      MessageIcon::None);
        const auto buttons = box->buttons();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.front()->text().remove(QLatin1Char('&')), QStringLiteral("אישור"));
        QCOMPARE(box->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(box->windowTitle(), QStringLiteral("שגיאה"));
        // Plain text keeps any markup-like characters of a message from being read as rich text.
        QCOMPARE(box->textFormat(), Qt::PlainText);
    }

    // Icons are carried as int columns and cast back in the test. With the bound at B, B
    // characters stay whole and B+1 become B plus U+2026. In the last row, B-1 "a" characters are
    // followed by a two-unit pair that would end past B, so both units are dropped and the
    // ellipsis follows the "a" characters.
    void eachIconAndTheCutText_data()
    {
        const int bound = int(platform::MaxBoxTextLength);
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("shownIcon");
        QTest::addColumn<QString>("shownText");
        QTest::newRow("none") << int(MessageIcon::None) << QStringLiteral("הספר לא נמצא!") << int(QMessageBox::NoIcon)
                              << QStringLiteral("הספר לא נמצא!");
        QTest::newRow("information") << int(MessageIcon::Information) << QString(bound, QLatin1Char('a'))
                                     << int(QMessageBox::Information) << QString(bound, QLatin1Char('a'));
        QTest::newRow("warning, cut") << int(MessageIcon::Warning) << QString(bound + 1, QLatin1Char('a'))
                                      << int(QMessageBox::Warning) << QString(bound, QLatin1Char('a')) + QChar(0x2026);
        QTest::newRow("stop, cut before a pair")
            << int(MessageIcon::Stop) << QString(bound - 1, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F4D6")
            << int(QMessageBox::Critical) << QString(bound - 1, QLatin1Char('a')) + QChar(0x2026);
    }

    void eachIconAndTheCutText()
    {
        QFETCH(int, icon);
        QFETCH(QString, text);
        QFETCH(int, shownIcon);
        QFETCH(QString, shownText);
        const auto box =
            platform::qt::makeMessageBox(nullptr, QStringLiteral("שגיאה"), text, static_cast<MessageIcon>(icon));
        // QMessageBox::Icon is compared as int against the int column.
        QCOMPARE(int(box->icon()), shownIcon);
        QCOMPARE(box->text(), shownText);
    }
};

// Builds the application object and runs each slot, each _data function feeding its rows to the
// slot of the same name.
QTEST_MAIN(MessageBoxTest)
#include "messagebox_test.moc"
