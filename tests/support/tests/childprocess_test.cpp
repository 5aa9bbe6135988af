// The child-process runner the end-to-end tests rest on: a fault here would pass a hang,
// a crash or lost output off as the program's own answer.
#include "tests/support/childprocess.h"
#include "tests/support/fakedrives.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <signal.h>

using testsupport::ChildOptions;
using testsupport::runChild;

namespace {

testsupport::ChildOutcome shell(const std::string &script, const ChildOptions &options = {})
{
    return runChild("/bin/sh", {"-c", script}, options);
}

} // namespace

// Output and errors larger than a pipe holds, read while the child writes; how it ended.
TEST(ChildProcess, CatchesOutputErrorsAndHowTheChildEnded)
{
    const auto both = shell("head -c 300000 /dev/zero | tr '\\0' o; head -c 200000 /dev/zero | tr '\\0' e >&2; exit 3");
    EXPECT_TRUE(both.exitedWith(3));
    EXPECT_FALSE(both.timedOut);
    EXPECT_EQ(both.standardOutput, std::string(300000, 'o'));
    EXPECT_EQ(both.standardError, std::string(200000, 'e'));

    const auto killed = shell("echo before; kill -9 $$");
    EXPECT_EQ(killed.signal, SIGKILL);
    EXPECT_EQ(killed.exitCode, -1);
    EXPECT_EQ(killed.standardOutput, "before\n");

    EXPECT_TRUE(runChild("/nonexistent/program", {}).exitedWith(127));
}

// A child past its time is killed and said to hang; a program it leaves running with
// the same output does not hold the run up.
TEST(ChildProcess, AHangIsStoppedAndADetachedProgramIsNotWaitedFor)
{
    ChildOptions brief;
    brief.timeLimit = std::chrono::milliseconds(200);
    const auto hang = shell("echo started; exec sleep 60", brief);
    EXPECT_TRUE(hang.timedOut);
    EXPECT_EQ(hang.signal, SIGKILL);
    EXPECT_EQ(hang.standardOutput, "started\n");

    ChildOptions patient;
    patient.timeLimit = std::chrono::seconds(20);
    const auto detached = shell("sleep 60 & echo $!", patient);
    ::kill(std::stoi(detached.standardOutput), SIGKILL);
    EXPECT_FALSE(detached.timedOut);
    EXPECT_TRUE(detached.exitedWith(0));
}

// A given environment is the child's whole one (with the sanitizers' options of this
// process); the working folder is the one given.
TEST(ChildProcess, EnvironmentAndWorkingFolderAreTheGivenOnes)
{
    const testsupport::TempFolder folder("kelidor-child");
    const testsupport::ScopedVariable sanitizer("UBSAN_OPTIONS", "print_stacktrace=1");
    const testsupport::ScopedVariable home("HOME", "/somewhere");
    ChildOptions options;
    options.environment = std::vector<std::string>{"ONLY=this"};
    options.workFolder = folder.path();
    const auto seen = shell("echo \"$ONLY|$HOME|$UBSAN_OPTIONS\"; pwd -P", options);
    EXPECT_EQ(seen.standardOutput,
              "this||print_stacktrace=1\n" + std::filesystem::canonical(folder.path()).string() + "\n");

    EXPECT_EQ(shell("echo \"$HOME\"").standardOutput, "/somewhere\n") << "without one, this process's";
}

TEST(ChildProcess, ARunningChildIsKilledAtTheTestsWordOrWhenItGoes)
{
    testsupport::RunningChild child("/bin/sleep", {"60"});
    EXPECT_TRUE(child.running());
    child.kill();
    EXPECT_EQ(child.wait().signal, SIGKILL);
    EXPECT_FALSE(child.running());

    pid_t left = 0;
    {
        const testsupport::RunningChild forgotten("/bin/sleep", {"60"});
        left = forgotten.pid();
    }
    EXPECT_NE(::kill(left, 0), 0) << "killed and waited for: no process, not even a zombie";
}
