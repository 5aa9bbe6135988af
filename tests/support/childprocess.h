#pragma once
// Another program run by a test, as a process of its own: started with its arguments,
// an environment and a working folder of the test's choosing, its output and errors
// caught, and killed when it runs past its time.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace testsupport {

struct ChildOptions {
    // The child's whole environment ("NAME=value" each); nothing: this process's. The
    // sanitizers' options of this process are added to a given one, so that the children
    // of a sanitized build run as its tests do.
    std::optional<std::vector<std::string>> environment;
    // Where the child starts; empty: this process's working folder.
    std::filesystem::path workFolder;
    // After this long the child is killed (runChild: and counted as hung).
    std::chrono::milliseconds timeLimit = std::chrono::minutes(2);
};

struct ChildOutcome {
    int exitCode = -1; // -1 when a signal ended the child
    int signal = 0;    // the signal that ended it, 0 when it exited
    bool timedOut = false;
    std::string standardOutput;
    std::string standardError;

    bool exitedWith(int code) const { return signal == 0 && exitCode == code; }
};

// Runs program (a native path) with the arguments and waits for its end, its output and
// errors caught. A program it starts in turn and leaves running may hold them open: what
// that one writes after the child's end is not waited for.
ChildOutcome runChild(const std::filesystem::path &program, const std::vector<std::string> &arguments,
                      const ChildOptions &options = {});

// A child left running, its output and errors thrown away, for a test that stops it at a
// moment of its own. One still running when the object goes is killed and waited for.
class RunningChild {
public:
    RunningChild(const std::filesystem::path &program, const std::vector<std::string> &arguments,
                 const ChildOptions &options = {});
    ~RunningChild();
    RunningChild(const RunningChild &) = delete;
    RunningChild &operator=(const RunningChild &) = delete;

    pid_t pid() const { return m_pid; }
    // Whether it still runs; once it has ended its outcome is kept for wait().
    bool running();
    void kill();
    // Waits for its end (however long it takes).
    ChildOutcome wait();

private:
    pid_t m_pid = -1;
    std::optional<ChildOutcome> m_end;
};

} // namespace testsupport
