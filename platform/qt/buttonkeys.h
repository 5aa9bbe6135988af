#pragma once
// Push buttons that Enter presses as well as Space, as on the system the windows were
// designed for. Qt's own buttons take Enter only in dialogs.
class QAbstractButton;

namespace platform::qt {

// Enter (either key) on the focused button clicks it; Space keeps working.
void pressOnEnter(QAbstractButton &button);

} // namespace platform::qt
