// The icon crosses from the opener into its box module as a number of its own, and the
// module's box shows it as every other box of ours does.
#include "opener/core/boxmodule.h"

#include "platform/qt/messages.h"

#include <QTest>

class BoxTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theIconCrossesIntoTheModuleAsItsNumber_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("shown");
        QTest::newRow("none") << int(platform::MessageIcon::None) << 0 << int(QMessageBox::NoIcon);
        QTest::newRow("stop") << int(platform::MessageIcon::Stop) << 1 << int(QMessageBox::Critical);
        QTest::newRow("information") << int(platform::MessageIcon::Information) << 2 << int(QMessageBox::Information);
        QTest::newRow("warning") << int(platform::MessageIcon::Warning) << 3 << int(QMessageBox::Warning);
    }

    void theIconCrossesIntoTheModuleAsItsNumber()
    {
        QFETCH(int, icon);
        QFETCH(int, value);
        QFETCH(int, shown);
        QCOMPARE(opener::boxIconValue(static_cast<platform::MessageIcon>(icon)), value);
        const auto box = platform::qt::makeMessageBox(nullptr, QStringLiteral("שגיאה"), QStringLiteral("x"),
                                                      opener::boxIconOf(value));
        QCOMPARE(int(box->icon()), shown);
    }

    void anUnknownNumberShowsNoIcon() { QCOMPARE(opener::boxIconOf(7), platform::MessageIcon::None); }
};

QTEST_MAIN(BoxTest)
#include "box_test.moc"
