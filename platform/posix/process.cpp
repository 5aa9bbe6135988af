#include "platform/process.h"

#include "platform/filehandle.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace platform {

std::optional<std::string> findOnPath(const std::string &name)
{
    if (name.empty())
        return std::nullopt;
    if (name.find('/') != std::string::npos)
        return access(name.c_str(), X_OK) == 0 ? std::optional(name) : std::nullopt;
    const char *path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const auto colon = folders.find(':');
        std::string candidate(folders.substr(0, colon));
        if (candidate.empty())
            candidate = ".";
        candidate.append(1, '/').append(name);
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string_view::npos)
            return std::nullopt;
        folders.remove_prefix(colon + 1);
    }
}

namespace {

// A program's argv: its path, the arguments and the closing null pointer, made before a
// fork, since the child may only make async-signal-safe calls.
std::vector<char *> argumentVector(const std::string &programNative, const std::vector<std::string> &arguments)
{
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(programNative.c_str()));
    for (const auto &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// A pipe whose ends are closed on exec and by their owners.
struct Pipe {
    FileHandle readEnd;
    FileHandle writeEnd;
};

std::optional<Pipe> makePipe()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    return Pipe{FileHandle(ends[0]), FileHandle(ends[1])};
}

// The status of a child's end, waited for through interruptions (async-signal-safe).
int waitForEnd(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    return status;
}

} // namespace

bool startDetached(const std::string &programNative, const std::vector<std::string> &arguments)
{
    // Everything the children need is prepared before fork: between fork and exec
    // only async-signal-safe calls are made.
    std::vector<char *> argv = argumentVector(programNative, arguments);

    std::optional<Pipe> status = makePipe();
    if (!status)
        return false;
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // The middle child starts the program and ends at once, so the program is
        // adopted by init and never becomes our zombie.
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::execve(argv[0], argv.data(), environ);
            const int error = errno;
            [[maybe_unused]] auto ignored = ::write(status->writeEnd.get(), &error, sizeof error);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    status->writeEnd.reset();
    const int childStatus = waitForEnd(child);
    // The exec succeeded when the pipe closes without a word.
    int execError = 0;
    ssize_t n;
    do
        n = ::read(status->readEnd.get(), &execError, sizeof execError);
    while (n < 0 && errno == EINTR);
    return WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0 && n == 0;
}

namespace {

// How long the shell's opener is waited for. A failing xdg-open ends within a few tenths
// of a second (it looks at the file and the desktop's handlers, then gives up); one that
// runs longer has started the viewer and, on desktops where it runs the viewer itself,
// would not end before the reader closes the book. The opener waits this long only
// after the viewer's start, so a host that started a stub is never held up by it.
constexpr int kShellPatienceMs = 1000;

// The end of a watched program as its watcher reports it through the pipe.
struct WatchReport {
    int kind;  // kExecFailed, kExited, kKilled
    int value; // errno, exit code, signal
};
constexpr int kExecFailed = 1;
constexpr int kExited = 2;
constexpr int kKilled = 3;

void writeReport(int fd, WatchReport report)
{
    [[maybe_unused]] auto ignored = ::write(fd, &report, sizeof report);
}

// Starts the program like startDetached and waits at most patienceMs for its end. The
// program's own parent is a watcher adopted by init (no zombie of ours, whenever the
// program ends), which hands its end back through a pipe. Returns nullopt when it could
// not be started; otherwise its exit code, or -1 when it runs on (or was killed).
std::optional<int> startWatched(const std::string &programNative, const std::vector<std::string> &arguments,
                                int patienceMs)
{
    std::vector<char *> argv = argumentVector(programNative, arguments);

    std::optional<Pipe> report = makePipe();
    if (!report)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        // Only async-signal-safe calls from here on. The child ends at once; its child,
        // the watcher, is adopted by init and waits for the program.
        report->readEnd.reset();
        ::setsid();
        const pid_t watcher = ::fork();
        if (watcher != 0)
            ::_exit(watcher < 0 ? 1 : 0);
        const pid_t program = ::fork();
        if (program == 0) {
            ::execve(argv[0], argv.data(), environ);
            writeReport(report->writeEnd.get(), {kExecFailed, errno});
            ::_exit(127);
        }
        if (program < 0)
            ::_exit(1);
        // A reader that stopped listening must not kill the watcher with SIGPIPE (set
        // after the program's fork: the program keeps the usual signal handling).
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ignore, nullptr);
        const int status = waitForEnd(program);
        if (WIFEXITED(status))
            writeReport(report->writeEnd.get(), {kExited, WEXITSTATUS(status)});
        else
            writeReport(report->writeEnd.get(), {kKilled, WIFSIGNALED(status) ? WTERMSIG(status) : 0});
        ::_exit(0);
    }
    report->writeEnd.reset();
    const int childStatus = waitForEnd(child);
    if (!WIFEXITED(childStatus) || WEXITSTATUS(childStatus) != 0)
        return std::nullopt;
    // The first report: the exec's failure comes before any end of the program.
    WatchReport end{};
    size_t got = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
    while (got < sizeof end) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd readable{report->readEnd.get(), POLLIN, 0};
        const int ready = ::poll(&readable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        const ssize_t n = ::read(report->readEnd.get(), reinterpret_cast<char *>(&end) + got, sizeof end - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // the watcher went without a word: nothing known
        got += static_cast<size_t>(n);
    }
    if (got < sizeof end)
        return -1; // still running
    if (end.kind == kExecFailed)
        return std::nullopt;
    return end.kind == kExited ? end.value : -1;
}

} // namespace

ShellOpen openWithShell(const std::string &nativePathOrAddress)
{
    // A file that is not there is told as such whatever the desktop's opener would say
    // (some only say that opening failed).
    if (nativePathOrAddress.starts_with('/') && ::access(nativePathOrAddress.c_str(), F_OK) != 0)
        return ShellOpen::FileMissing;
    const auto opener = findOnPath("xdg-open");
    if (!opener)
        return ShellOpen::NoProgram;
    const auto exitCode = startWatched(*opener, {nativePathOrAddress}, kShellPatienceMs);
    if (!exitCode)
        return ShellOpen::NoProgram;
    // xdg-open: 0 done, 1 bad arguments, 2 no such file, 3 no tool or handler found,
    // 4 the opening failed; -1: still running (the viewer is up) or ended by a signal.
    switch (*exitCode) {
    case 0:
    case -1:
        return ShellOpen::Started;
    case 2:
        return ShellOpen::FileMissing;
    default:
        return ShellOpen::NoProgram;
    }
}

} // namespace platform
