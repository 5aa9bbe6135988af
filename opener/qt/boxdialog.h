#pragma once
// The box that the message box module shows, built apart from the module's entry so that
// a test can look at it without showing it.
#include "platform/messageicon.h"

#include <QMessageBox>

#include <memory>

class QApplication;

namespace opener::qt {

// Qt's Hebrew texts (the button reads "אישור", not "OK") and right to left.
void prepareBoxApplication(QApplication &application);

// Stop shows the stop sign; any other icon none.
std::unique_ptr<QMessageBox> makeBox(const QString &caption, const QString &text, platform::MessageIcon icon);

} // namespace opener::qt
