#include "opener/qt/boxdialog.h"

#include "platform/qt/translations.h"

#include <QApplication>

namespace opener {

void prepareBoxApplication(QApplication &application)
{
    platform::installQtHebrewTranslation(application);
    QApplication::setLayoutDirection(Qt::RightToLeft);
}

std::unique_ptr<QMessageBox> makeBox(const QString &caption, const QString &text, BoxIcon icon)
{
    const auto qtIcon = icon == BoxIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon;
    auto box = std::make_unique<QMessageBox>(qtIcon, caption, text, QMessageBox::Ok);
    box->setTextFormat(Qt::PlainText);
    return box;
}

} // namespace opener
