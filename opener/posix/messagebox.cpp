#include "opener/core/messagebox.h"

#include "opener/core/boxmodule.h"

#include "platform/filehandle.h"
#include "platform/files.h"
#include "platform/messagebox.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

// The box module's bytes, linked into the executable (embeddedbox.cpp).
extern "C" const unsigned char kelidorBoxModule[];
extern "C" const unsigned char kelidorBoxModuleEnd[];

namespace opener {
namespace {

size_t moduleSize()
{
    return static_cast<size_t>(kelidorBoxModuleEnd - kelidorBoxModule);
}

bool writeModule(const platform::FileHandle &file)
{
    try {
        platform::writeAll(file, {reinterpret_cast<const char *>(kelidorBoxModule), moduleSize()}, "box module");
        return true;
    } catch (const platform::FileError &) {
        return false;
    }
}

void *openModuleFile(const std::string &path)
{
    return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

// The module from an anonymous memory file; nothing is left on disk.
void *loadFromMemory()
{
    const platform::FileHandle file(::memfd_create("kelidor-box", MFD_CLOEXEC));
    if (!file || !writeModule(file))
        return nullptr;
    return openModuleFile("/proc/self/fd/" + std::to_string(file.get()));
}

// Where memory files may not be mapped executable: a temporary file, removed at once.
void *loadFromTemporaryFile()
{
    const char *folder = std::getenv("TMPDIR");
    std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/kelidor-box-XXXXXX";
    const platform::FileHandle file(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!file)
        return nullptr;
    void *module = writeModule(file) ? openModuleFile(pattern) : nullptr;
    ::unlink(pattern.c_str());
    return module;
}

} // namespace

void showMessageBox(std::string_view captionUtf8, std::string_view textUtf8, platform::MessageIcon icon)
{
    platform::echoToStandardError(captionUtf8, textUtf8);
    if (!platform::displayNamed())
        return;
    const std::string caption(captionUtf8);
    const std::string text(textUtf8);
    // Qt lives in a child: a display that cannot be opened ends the child, not the opener.
    const pid_t child = ::fork();
    if (child < 0)
        return;
    if (child == 0) {
        // A display that cannot be opened falls back to drawing nowhere, which the
        // module sees and shows nothing, instead of ending in an abort.
        const char *asked = std::getenv("QT_QPA_PLATFORM");
        const char *display = std::getenv("DISPLAY");
        if (!asked || !*asked)
            ::setenv("QT_QPA_PLATFORM", display && *display ? "xcb;wayland;offscreen" : "wayland;xcb;offscreen", 1);
        void *module = loadFromMemory();
        if (!module)
            module = loadFromTemporaryFile();
        if (!module)
            ::_exit(2);
        const auto showBox = reinterpret_cast<ShowBoxEntry>(::dlsym(module, showBoxEntryName));
        ::_exit(showBox && showBox(caption.c_str(), text.c_str(), boxIconValue(icon)) ? 0 : 2);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
}

} // namespace opener
