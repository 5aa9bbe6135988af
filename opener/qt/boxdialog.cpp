/*
 * Prepares the box's application and builds the box itself, with Qt's Hebrew texts, a
 * right-to-left layout, plain text and one OK button.
 */
#include "opener/qt/boxdialog.h"

#include "platform/qt/translations.h"

#include <QApplication>

namespace opener::qt {

void prepareBoxApplication(QApplication &application)
{
    platform::qt::installQtHebrewTranslation(application);
    QApplication::setLayoutDirection(Qt::RightToLeft);
}

std::unique_ptr<QMessageBox> makeBox(const QString &caption, const QString &text, platform::MessageIcon icon)
{
    // Only Stop gets an icon here; Information and Warning show none.
    const auto qtIcon = icon == platform::MessageIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon;
    auto box = std::make_unique<QMessageBox>(qtIcon, caption, text, QMessageBox::Ok);
    box->setTextFormat(Qt::PlainText);
    return box;
}

} // namespace opener::qt
