#pragma once
// Hebrew written in a Qt test's source as UTF-8.
#include <QString>

namespace testsupport {

inline QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace testsupport
