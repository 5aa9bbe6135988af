/*
 * Starts other programs as child processes and collects how they end. spawn builds argv and envp
 * before fork and hands two descriptors to the child as its output and error. runChild gives those
 * descriptors as close-on-exec pipes, drains them every 10 ms while polling for the child's end,
 * and kills it with SIGKILL at the deadline. RunningChild sends both streams to /dev/null and
 * keeps the outcome once the child is reaped, so running, kill, wait and the destructor never act
 * on a pid already collected.
 */
#include "childprocess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// A descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// Both ends closed on exec: the child gets its end as 1 or 2 through dup2, which clears
// the flag on the copy only.
void makePipe(Descriptor &readEnd, Descriptor &writeEnd)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe for a child process");
    readEnd.reset(ends[0]);
    writeEnd.reset(ends[1]);
}

// With no environment given, this process's environ is copied as it is. Otherwise each sanitizer
// variable of this process is added only when the given list has no entry with that name, so a
// test's own setting wins.
std::vector<std::string> childEnvironment(const ChildOptions &options)
{
    std::vector<std::string> entries;
    if (!options.environment) {
        for (char **entry = environ; *entry; ++entry)
            entries.emplace_back(*entry);
        return entries;
    }
    entries = *options.environment;
    for (const char *name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const std::string prefix = std::string(name) + "=";
        const char *value = std::getenv(name);
        if (value && std::none_of(entries.begin(), entries.end(), [&](const std::string &entry) {
                return entry.starts_with(prefix);
            }))
            entries.push_back(prefix + value);
    }
    return entries;
}

// Starts the program with outFd and errFd as its standard output and error.
pid_t spawn(const std::filesystem::path &program, const std::vector<std::string> &arguments,
            const ChildOptions &options, int outFd, int errFd)
{
    // Everything is made before the fork: the child only calls what is safe there.
    const std::string programText = program.string();
    const std::string workFolder = options.workFolder.string();
    std::vector<std::string> environment = childEnvironment(options);
    // argv[0] is the program path itself, as execve expects. The c_str pointers stay valid because
    // the strings outlive the child's execve.
    std::vector<char *> argv{const_cast<char *>(programText.c_str())};
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (std::string &entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("cannot start " + programText);
    // In the child, only prepared data and the calls setrlimit, chdir, dup2, execve and _exit are
    // used.
    if (child == 0) {
        // A crash a test causes on purpose leaves no core file behind.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        // A working folder that cannot be entered ends the child with 126, and a failed execve
        // ends it with 127. The caller sees both as ordinary exit codes.
        if (!workFolder.empty() && ::chdir(workFolder.c_str()) != 0)
            ::_exit(126);
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return child;
}

// An exit leaves signal at 0; a signal leaves exitCode at -1. Any other status keeps both
// defaults.
ChildOutcome outcomeOf(int status)
{
    ChildOutcome outcome;
    if (WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
    return outcome;
}

int waitForEnd(pid_t child)
{
    int status = 0;
    // Only EINTR is retried. Any other error returns status 0, which outcomeOf reads as exit code
    // 0.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    return status;
}

// Appends what the pipe holds now; false once it is closed at the other end.
bool readAvailable(int fd, std::string &into)
{
    // Reads until the pipe is empty. n == 0 means every writer has closed, so it returns false.
    // EAGAIN means the pipe is empty but still open, so it returns true. Any other error returns
    // false and that pipe is no longer read.
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            into.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0)
            return false;
        else if (errno != EINTR)
            return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

} // namespace

ChildOutcome runChild(const std::filesystem::path &program, const std::vector<std::string> &arguments,
                      const ChildOptions &options)
{
    Descriptor outRead, outWrite, errRead, errWrite;
    makePipe(outRead, outWrite);
    makePipe(errRead, errWrite);
    const auto deadline = Clock::now() + options.timeLimit;
    const pid_t child = spawn(program, arguments, options, outWrite.get(), errWrite.get());
    // The parent must drop its own write ends: while it holds one, read never sees end of file.
    outWrite.reset();
    errWrite.reset();
    // Non-blocking ends make readAvailable return at once on an empty pipe instead of stalling the
    // loop.
    for (const Descriptor *end : {&outRead, &errRead})
        ::fcntl(end->get(), F_SETFL, ::fcntl(end->get(), F_GETFL) | O_NONBLOCK);

    // Read while it runs (a full pipe would stop it), until it ends or its time is up.
    std::string out, err;
    bool outOpen = true, errOpen = true, timedOut = false;
    int status = 0;
    while (true) {
        // poll ignores an fd of -1, so a closed pipe is left out. The 10 ms timeout sets the pace
        // of the loop.
        pollfd ends[2] = {{outOpen ? outRead.get() : -1, POLLIN, 0}, {errOpen ? errRead.get() : -1, POLLIN, 0}};
        ::poll(ends, 2, 10);
        if (outOpen)
            outOpen = readAvailable(outRead.get(), out);
        if (errOpen)
            errOpen = readAvailable(errRead.get(), err);
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child)
            break;
        // Any waitpid error other than EINTR ends the loop with whatever status holds.
        if (ended < 0 && errno != EINTR)
            break;
        // The deadline was taken before spawn, so the time to start counts toward the limit.
        if (Clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            status = waitForEnd(child);
            timedOut = true;
            break;
        }
    }
    // All the child wrote is in the pipes now.
    if (outOpen)
        readAvailable(outRead.get(), out);
    if (errOpen)
        readAvailable(errRead.get(), err);

    ChildOutcome outcome = outcomeOf(status);
    outcome.timedOut = timedOut;
    outcome.standardOutput = std::move(out);
    outcome.standardError = std::move(err);
    return outcome;
}

RunningChild::RunningChild(const std::filesystem::path &program, const std::vector<std::string> &arguments,
                           const ChildOptions &options)
{
    // Standard output and error both go to this one descriptor. The parent's copy is closed when
    // the constructor returns.
    const Descriptor quiet(::open("/dev/null", O_RDWR | O_CLOEXEC));
    m_pid = spawn(program, arguments, options, quiet.get(), quiet.get());
}

RunningChild::~RunningChild()
{
    // Kill and wait only when no outcome is kept yet, so a pid already reaped and possibly reused
    // is never signalled.
    if (!m_end) {
        kill();
        wait();
    }
}

bool RunningChild::running()
{
    if (m_end)
        return false;
    int status = 0;
    // WNOHANG gives 0 while the child runs. Any result other than m_pid, including an error, is
    // taken as still running.
    if (::waitpid(m_pid, &status, WNOHANG) != m_pid)
        return true;
    m_end = outcomeOf(status);
    return false;
}

void RunningChild::kill()
{
    if (!m_end)
        ::kill(m_pid, SIGKILL);
}

ChildOutcome RunningChild::wait()
{
    // Blocks until the child ends. The outcome is kept, so a second wait returns the same one.
    if (!m_end)
        m_end = outcomeOf(waitForEnd(m_pid));
    return *m_end;
}

} // namespace testsupport
