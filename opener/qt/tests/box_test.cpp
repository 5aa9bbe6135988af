// The opener's message box as its module builds it.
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
        opener::prepareBoxApplication(application);
        const auto box = opener::makeBox(QStringLiteral("שגיאה"), QStringLiteral("הספר לא נמצא!"), opener::BoxIcon::None);
        const auto buttons = box->buttons();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.front()->text().remove(QLatin1Char('&')), QStringLiteral("אישור"));
        QCOMPARE(box->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(box->windowTitle(), QStringLiteral("שגיאה"));
        QCOMPARE(box->textFormat(), Qt::PlainText);
    }
};

QTEST_MAIN(BoxTest)
#include "box_test.moc"
