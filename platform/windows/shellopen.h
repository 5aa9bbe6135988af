#pragma once
// The shell's "open" on Windows with the call to the shell passed in, so that a test can
// see the request it makes (openWithShell in platform/process.h passes ShellExecuteExW).
#include "platform/process.h"

#include <windows.h>
#include <shellapi.h>

namespace platform {

using ShellExecuteFunction = BOOL(WINAPI *)(SHELLEXECUTEINFOW *);

ShellOpen openWithShell(const std::string &nativePathOrAddress, ShellExecuteFunction shellExecute);

} // namespace platform
