// The opener's message box as its module builds it.
#include "opener/core/boxmodule.h"
#include "opener/qt/boxdialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

class BoxTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theButtonIsHebrewAndTheBoxRightToLeft()
    {
        auto &application = *qobject_cast<QApplication *>(QCoreApplication::instance());
        opener::qt::prepareBoxApplication(application);
        const auto box =
            opener::qt::makeBox(QStringLiteral("שגיאה"), QStringLiteral("הספר לא נמצא!"), platform::MessageIcon::None);
        const auto buttons = box->buttons();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.front()->text().remove(QLatin1Char('&')), QStringLiteral("אישור"));
        QCOMPARE(box->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(box->windowTitle(), QStringLiteral("שגיאה"));
        QCOMPARE(box->textFormat(), Qt::PlainText);
    }

    // The icon crosses from the opener into its module as a number of its own.
    void theIconCrossesIntoTheModuleAsItsNumber_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("shown");
        QTest::newRow("none") << int(platform::MessageIcon::None) << 0 << int(QMessageBox::NoIcon);
        QTest::newRow("stop") << int(platform::MessageIcon::Stop) << 1 << int(QMessageBox::Critical);
        QTest::newRow("warning, which the opener never shows")
            << int(platform::MessageIcon::Warning) << 0 << int(QMessageBox::NoIcon);
    }

    void theIconCrossesIntoTheModuleAsItsNumber()
    {
        QFETCH(int, icon);
        QFETCH(int, value);
        QFETCH(int, shown);
        QCOMPARE(opener::boxIconValue(static_cast<platform::MessageIcon>(icon)), value);
        const auto box = opener::qt::makeBox(QStringLiteral("שגיאה"), QStringLiteral("x"), opener::boxIconOf(value));
        QCOMPARE(int(box->icon()), shown);
    }
};

QTEST_MAIN(BoxTest)
#include "box_test.moc"
