// Qt's standard dialogs in Hebrew, through the application object the window programs use.
#include "platform/qt/application.h"
#include "platform/qt/translations.h"

#include "tests/support/tempfolder.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

// The box holds all six standard buttons, so button(which) finds any of them; a button not added
// would give null. The "&" mnemonic marker is removed so the text compares as shown.
QString buttonText(QDialogButtonBox::StandardButton which)
{
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save
                         | QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Close);
    return box.button(which)->text().remove(QLatin1Char('&'));
}

// Every text of a dialog's labels and buttons, joined, to look for a word in.
QString dialogTexts(const QWidget &dialog)
{
    // The window title comes first, then every label and every button found among the dialog's
    // descendants.
    QStringList texts{dialog.windowTitle()};
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        texts << label->text();
    for (const QAbstractButton *button : dialog.findChildren<QAbstractButton *>())
        texts << button->text();
    // The "&" markers are removed after joining, so a marked word still matches a plain search.
    return texts.join(QLatin1Char('\n')).remove(QLatin1Char('&'));
}

} // namespace

class TranslationsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs a QDialogButtonBox standard button with the Hebrew text it should show.
    void standardButtonsAreHebrew_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("ok") << int(QDialogButtonBox::Ok) << QStringLiteral("אישור");
        QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("ביטול");
        QTest::newRow("yes") << int(QDialogButtonBox::Yes) << QStringLiteral("כן");
        QTest::newRow("no") << int(QDialogButtonBox::No) << QStringLiteral("לא");
    }
    void standardButtonsAreHebrew()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        QCOMPARE(buttonText(QDialogButtonBox::StandardButton(button)), text);
    }

    // QMessageBox makes its own standard buttons, checked apart from QDialogButtonBox's.
    void messageBoxButtonIsHebrew()
    {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Ondarel"), QStringLiteral("טקסט"), QMessageBox::Ok);
        QCOMPARE(box.button(QMessageBox::Ok)->text().remove(QLatin1Char('&')), QStringLiteral("אישור"));
    }

    // Each row names a dialog and one English text of it that must no longer appear once Qt's
    // Hebrew is in place.
    void standardDialogsAreHebrew_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("english");
        QTest::newRow("save") << QStringLiteral("file") << QStringLiteral("File name:");
        QTest::newRow("font") << QStringLiteral("font") << QStringLiteral("Font style");
        QTest::newRow("colour") << QStringLiteral("colour") << QStringLiteral("Basic colors");
    }
    // The dialogs use Qt's own widgets here, so their English texts must be gone.
    void standardDialogsAreHebrew()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, english);
        // Holds whichever dialog the row names. The dialog is never shown: its texts are read from
        // the widgets as built.
        std::unique_ptr<QDialog> shown;
        if (dialog == QLatin1String("file")) {
            auto file = std::make_unique<QFileDialog>();
            file->setOption(QFileDialog::DontUseNativeDialog);
            file->setAcceptMode(QFileDialog::AcceptSave);
            shown = std::move(file);
        } else if (dialog == QLatin1String("font")) {
            shown = std::make_unique<QFontDialog>();
        } else {
            shown = std::make_unique<QColorDialog>();
        }
        const QString texts = dialogTexts(*shown);
        // On failure, the collected texts are printed, so the English text left behind can be
        // seen.
        QVERIFY2(!texts.contains(english), qPrintable(texts));
        // The Hebrew "Cancel" must be present too, so that a dialog with no texts at all cannot
        // pass.
        QVERIFY2(texts.contains(QStringLiteral("ביטול")), qPrintable(texts));
    }

    void aFolderWithoutHebrewInstallsNothing()
    {
        const testsupport::TempFolder empty("kelidor-translations");
        const QList<QObject *> before = qApp->children();
        // A new empty folder holds no Hebrew catalogue, so load fails and the call returns false.
        QVERIFY(!platform::qt::installQtHebrewTranslation(*qApp, QString::fromStdString(empty.path().string())));
        // The translator made as the application's child is deleted when loading fails, leaving
        // the child list unchanged.
        QCOMPARE(qApp->children(), before);
        // The translation already in place stays in effect after the failed install.
        QCOMPARE(buttonText(QDialogButtonBox::Ok), QStringLiteral("אישור"));
    }
};

// qExec is used instead of QTEST_MAIN so that the tests run under platform::qt::Application, from
// which the Hebrew texts they check are expected to come.
int main(int argc, char **argv)
{
    platform::qt::Application application(argc, argv);
    TranslationsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "translations_test.moc"
