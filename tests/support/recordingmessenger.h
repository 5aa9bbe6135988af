#pragma once
// A messenger that keeps every message as "caption|text", with its icon, for window tests.
#include "platform/qt/messages.h"

#include <QStringList>

#include <vector>

namespace testsupport {

class RecordingMessenger final : public platform::qt::Messenger {
public:
    void show(const QString &caption, const QString &text, platform::MessageIcon icon) override
    {
        shown << caption + QLatin1Char('|') + text;
        icons.push_back(icon);
    }
    QStringList shown;
    std::vector<platform::MessageIcon> icons;
};

} // namespace testsupport
