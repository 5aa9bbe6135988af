// Crash-safety of the data files: the real programs are killed (SIGKILL) at random
// moments while they correct the drive letter of their data file and write it back, many
// times over, and after every kill the file must be either wholly the old one or wholly
// the new one. The same for two openers correcting the same book list at once.
//
// The number of runs can be raised for a long session: KELIDOR_KILL_RUNS=1000.
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/linefile.h"

#include "tests/support/childprocess.h"
#include "tests/support/fakedrives.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const std::string listName = "K נתונים.txt";
const std::string openerName = "K הפעלה.exe";

int runsFor(int usual)
{
    const char *wanted = std::getenv("KELIDOR_KILL_RUNS");
    return wanted && std::atoi(wanted) > 0 ? std::atoi(wanted) : usual;
}

// The data file before (line 0 on a drive that does not exist, LF line ends) and after
// the correction (line 0 on drive F, CR LF after every line): two files that differ in
// nearly every byte, so a mix of them is seen at once.
struct Versions {
    std::string oldBytes, newBytes;
};

Versions makeVersions(int lines, const char *format)
{
    Versions versions;
    std::string body;
    char line[128];
    for (int i = 0; i < lines; ++i) {
        std::snprintf(line, sizeof line, format, i, i + 1, i);
        body += line;
        body += '\n';
    }
    versions.oldBytes = "X:\\books\\\n" + body;
    platform::LineText text = platform::splitLines(versions.oldBytes);
    text.lines[0] = "F:\\books\\";
    versions.newBytes = platform::joinLines(text);
    return versions;
}

struct Tally {
    int runs = 0, oldFiles = 0, newFiles = 0, torn = 0, killedWhileWriting = 0;
    std::string report(const char *what) const
    {
        return std::string(what) + ": " + std::to_string(runs) + " runs, " + std::to_string(oldFiles) + " old, "
            + std::to_string(newFiles) + " new, " + std::to_string(torn) + " torn; killed while writing (a temporary"
            + " file left beside the data file) " + std::to_string(killedWhileWriting);
    }
};

class KillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *folder : {"fdrive/books/s", "kit", "app", "home"})
            fs::create_directories(m_root / folder);
        m_drives.map('F', m_root / "fdrive");
        fs::copy_file(BOOK_PROGRAM, m_root / "kit" / openerName);
        fs::copy_file(KELIDOR_PROGRAM, m_root / "app/kelidor");
        m_desktop.environment = testsupport::desktopEnvironment(m_drives, m_opener, m_root / "home");
        m_desktop.environment->push_back("QT_QPA_PLATFORM=offscreen");
        m_desktop.environment->push_back("XDG_RUNTIME_DIR=" + (m_root / "home").string());
    }

    // The program started on the fake desktop, its output thrown away.
    std::unique_ptr<testsupport::RunningChild> start(const fs::path &program,
                                                     const std::vector<std::string> &arguments) const
    {
        return std::make_unique<testsupport::RunningChild>(program, arguments, m_desktop);
    }

    // Puts the old file in place (nobody else is running now).
    static void reset(const fs::path &file, const std::string &bytes)
    {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    // Sorts what a killed run left: the data file, and any temporary file beside it.
    static void tally(Tally &counts, const fs::path &file, const Versions &versions)
    {
        ++counts.runs;
        const std::string now = platform::readWholeFile(file.string());
        if (now == versions.oldBytes)
            ++counts.oldFiles;
        else if (now == versions.newBytes)
            ++counts.newFiles;
        else
            ++counts.torn;
        bool leftover = false;
        for (const auto &entry : fs::directory_iterator(file.parent_path()))
            if (entry.path().filename().string().starts_with(".")) {
                leftover = true;
                fs::remove(entry.path());
            }
        counts.killedWhileWriting += leftover ? 1 : 0;
    }

    // When, after its start, a program begins to write the file (its temporary file
    // appears beside it) and when it has replaced it (the file's inode changes with the
    // rename), measured on one undisturbed run; the program is then stopped.
    struct WriteWindow {
        std::chrono::microseconds begins{0}, replaced{0};
    };
    WriteWindow writeWindow(const fs::path &program, const std::vector<std::string> &arguments,
                            const fs::path &file) const
    {
        struct stat before {};
        ::stat(file.c_str(), &before);
        const auto started = Clock::now();
        const auto child = start(program, arguments);
        WriteWindow window;
        struct stat now {};
        while (Clock::now() - started < std::chrono::seconds(30)) {
            const auto at = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
            if (window.begins.count() == 0)
                for (const auto &entry : fs::directory_iterator(file.parent_path()))
                    if (entry.path().filename().string().starts_with("."))
                        window.begins = at;
            if (::stat(file.c_str(), &now) == 0 && now.st_ino != before.st_ino) {
                window.replaced = at;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        if (window.begins.count() == 0)
            window.begins = window.replaced;
        child->kill();
        child->wait();
        return window;
    }

    // A kill moment: half of them anywhere from the start to a little after the rename,
    // half while the file is being written.
    std::chrono::microseconds killMoment(const WriteWindow &window)
    {
        const long until = window.replaced.count() * 11 / 10;
        std::uniform_int_distribution<long> anywhere(0, until), writing(window.begins.count() * 9 / 10, until);
        return std::chrono::microseconds(m_random() % 2 ? anywhere(m_random) : writing(m_random));
    }

    // The program started over the old file, runs times, each run killed at a random
    // moment: the file is never torn, and both the old and the new one are seen.
    void killWhileWriting(const char *what, const fs::path &program, const std::vector<std::string> &arguments,
                          const fs::path &file, const Versions &versions, int runs)
    {
        reset(file, versions.oldBytes);
        const WriteWindow window = writeWindow(program, arguments, file);
        ASSERT_EQ(platform::readWholeFile(file.string()), versions.newBytes) << "an undisturbed run corrects the file";

        Tally counts;
        for (int run = 0; run < runs; ++run) {
            reset(file, versions.oldBytes);
            const auto child = start(program, arguments);
            std::this_thread::sleep_for(killMoment(window));
            child->kill();
            child->wait();
            tally(counts, file, versions);
        }
        std::printf("%s (writing from %.1f ms to %.1f ms after the start)\n", counts.report(what).c_str(),
                    static_cast<double>(window.begins.count()) / 1000,
                    static_cast<double>(window.replaced.count()) / 1000);
        EXPECT_EQ(counts.torn, 0);
        EXPECT_GT(counts.oldFiles, 0);
        EXPECT_GT(counts.newFiles, 0);
    }

    testsupport::TempFolder m_temp{"kelidor-kill"};
    const fs::path m_root = m_temp.path();
    testsupport::FakeDrives m_drives{m_root / "wine"};
    testsupport::RecordingOpener m_opener{m_root / "bin"};
    testsupport::ChildOptions m_desktop;
    std::mt19937 m_random{20261211};
};

} // namespace

TEST_F(KillTest, OpenerKilledWhileWritingTheBookListLeavesItOldOrNew)
{
    killWhileWriting("opener", m_root / "kit" / openerName, {(m_root / "kit/K b000001.exe").string()},
                     m_root / "kit" / listName, makeVersions(200000, "b%06d\t%d\ts%d"), runsFor(200));
}

TEST_F(KillTest, BrowserKilledWhileWritingDataTxtLeavesItOldOrNew)
{
    killWhileWriting("browser", m_root / "app/kelidor", {}, m_root / "app/data.txt",
                     makeVersions(150000, "%d\ttitle %06d\ts\tauthor %d"), runsFor(60));
}

TEST_F(KillTest, TwoOpenersCorrectingOneListAtOnceLeaveItOldOrNew)
{
    const Versions versions = makeVersions(200000, "b%06d\t%d\ts%d");
    const fs::path list = m_root / "kit" / listName;
    const fs::path opener = m_root / "kit" / openerName;
    const std::vector<std::string> first{(m_root / "kit/K b000001.exe").string()};
    const std::vector<std::string> second{(m_root / "kit/K b150000.exe").string()};

    reset(list, versions.oldBytes);
    const WriteWindow window = writeWindow(opener, first, list);

    // Each run: both started together; none, one or both killed at random moments.
    std::uniform_int_distribution<int> victims(0, 3); // bit 0: the first, bit 1: the second
    Tally counts;
    int completedRuns = 0;
    for (int run = 0; run < runsFor(100); ++run) {
        reset(list, versions.oldBytes);
        const int kill = victims(m_random);
        const auto one = start(opener, first);
        const auto two = start(opener, second);
        if (kill != 0) {
            std::this_thread::sleep_for(killMoment(window));
            if (kill & 1)
                one->kill();
            if (kill & 2)
                two->kill();
        }
        const testsupport::ChildOutcome endOne = one->wait(), endTwo = two->wait();
        const bool oneCompleted = endOne.signal == 0, twoCompleted = endTwo.signal == 0;
        if (kill == 0) {
            EXPECT_TRUE(endOne.exitedWith(0) && endTwo.exitedWith(0));
            ++completedRuns;
        }
        // An opener that ran to its end has corrected the list, whatever the other did.
        if (oneCompleted || twoCompleted) {
            EXPECT_EQ(platform::readWholeFile(list.string()), versions.newBytes) << "run " << run;
        }
        tally(counts, list, versions);
    }
    std::printf("%s; %d runs with neither killed\n", counts.report("two openers").c_str(), completedRuns);
    EXPECT_EQ(counts.torn, 0);
}

// A write killed between its temporary file and the rename leaves that file behind; the
// next write of the same file removes it, and a temporary file of another data file in
// the same folder stays (its own next write takes care of it).
TEST_F(KillTest, TheNextWriteRemovesWhatAKilledWriteLeft)
{
    const Versions versions = makeVersions(200000, "b%06d\t%d\ts%d");
    const fs::path list = m_root / "kit" / listName;
    const fs::path opener = m_root / "kit" / openerName;
    const std::vector<std::string> tail{(m_root / "kit/K b000001.exe").string()};
    const auto temporaries = [&] {
        std::vector<fs::path> found;
        for (const auto &entry : fs::directory_iterator(list.parent_path()))
            if (entry.path().filename().string().starts_with(".kelidor-"))
                found.push_back(entry.path());
        return found;
    };

    // Each try kills the opener as soon as its temporary file shows, before the rename: a
    // kill at a moment measured in advance misses that window on a slow or loaded machine.
    int kills = 0;
    for (; kills < runsFor(200) && temporaries().empty(); ++kills) {
        reset(list, versions.oldBytes);
        const auto child = start(opener, tail);
        while (temporaries().empty() && child->running()) {}
        child->kill();
        child->wait();
    }
    ASSERT_EQ(temporaries().size(), 1u) << "no kill of " << kills << " left a temporary file";
    const fs::path leftover = temporaries().front();
    // Another data file's leftover, of a process that has ended too.
    const auto gone = start("/bin/true", {});
    gone->wait();
    const fs::path foreign = m_root / "kit" / (".kelidor-00000000-" + std::to_string(gone->pid()) + "-abcdef.tmp");
    std::ofstream(foreign) << "another file's";

    reset(list, versions.oldBytes);
    ASSERT_TRUE(start(opener, tail)->wait().exitedWith(0));
    EXPECT_EQ(platform::readWholeFile(list.string()), versions.newBytes);
    EXPECT_EQ(temporaries(), std::vector<fs::path>{foreign}) << "after " << kills << " kills";
    std::printf("kill %d left %s; the next write removed it\n", kills, leftover.filename().c_str());
}
