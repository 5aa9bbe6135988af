#pragma once
// Message boxes through Qt: modal, right to left, with the caption the program gives
// them, the text cut as every box of ours cuts it and echoed to standard error
// (platform/messagebox.h). Without a display (none named, or Qt's offscreen platform)
// the text goes to standard error only and the program goes on as if the user had
// closed the box.
#include "platform/messageicon.h"

#include <QMessageBox>
#include <QString>

#include <memory>

class QWidget;

namespace platform::qt {

// Where a window's messages go; tests pass their own to see them.
class Messenger {
public:
    virtual ~Messenger() = default;
    virtual void show(const QString &caption, const QString &text, MessageIcon icon) = 0;
};

// The real thing: a message box over parent (may be null) and standard error.
class DesktopMessenger final : public Messenger {
public:
    explicit DesktopMessenger(QWidget *parent = nullptr) : m_parent(parent) {}
    void show(const QString &caption, const QString &text, MessageIcon icon) override;

private:
    QWidget *m_parent;
};

bool displayAvailable();

// The box as every program shows it, not yet shown: right to left, plain text, one OK
// button, the text cut; Stop shows Qt's critical sign, Information and Warning theirs.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget *parent, const QString &caption, const QString &text,
                                            MessageIcon icon);

// For a program without a running application object (the integration tool before its
// window, the opener's box module): the box through a short-lived application object of
// its own, named programName, in Hebrew. False when no display could be opened.
bool showBoxInOwnApplication(const char *programName, const QString &caption, const QString &text, MessageIcon icon);

// Standard error, then a box when a display can be opened: over the running application
// object where there is one, else through showBoxInOwnApplication.
void showStandaloneMessage(const QString &caption, const QString &text, MessageIcon icon);

} // namespace platform::qt
