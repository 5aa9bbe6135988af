// The shell's "open" and what the reader is told when a book cannot be opened: on Linux
// from xdg-open's exit code (a stand-in first on PATH), on Windows through the seam that
// shows the request made to the shell (run under Wine).
#include "platform/files.h"
#include "platform/process.h"

#include "platform/codec.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include "platform/windows/shellopen.h"
#else
#include "tests/support/tempfolder.h"

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#endif

using namespace platform;

TEST(BookOpenFailureText, MissingBookAndMissingProgramAreToldApartAndTheShellsAnswerIsNotRepeated)
{
    const std::string path = "F:\\PDFS\\3\\12.pdf";
    EXPECT_EQ(bookOpenFailureText(ShellOpen::FileMissing, path), "הספר לא נמצא:\n" + pathForMessage(path));
    EXPECT_EQ(bookOpenFailureText(ShellOpen::NoProgram, path),
              "לא נמצאה תוכנה לפתיחת הספר (xdg-open):\n" + pathForMessage(path));
    EXPECT_EQ(bookOpenFailureText(ShellOpen::Started, path), "");
    EXPECT_EQ(bookOpenFailureText(ShellOpen::ToldByShell, path), "");
}

TEST(PathForMessage, SetApartWithMarksTheSystemDrawsInvisibly)
{
    // A folder in Hebrew: a left-to-right mark after each separator keeps "103.pdf" after
    // it; a path without Hebrew gets none. What is spoken has no mark at all.
    const std::string hebrew = "C:\\PDFS\\ספרי יסוד\\103.pdf";
    const std::string marked = "C:\\\u200EPDFS\\\u200Eספרי יסוד\\\u200E103.pdf";
    const std::string latin = "/home/a b/all.pdf";
#ifdef _WIN32
    // Left-to-right embedding and pop directional formatting, which Windows 7 knows; never
    // the isolates U+2066-U+2069, which it does not (and Wine draws as boxes).
    EXPECT_EQ(pathForMessage(hebrew), "\u202A" + marked + "\u202C");
    EXPECT_EQ(pathForMessage(latin), "\u202A" + latin + "\u202C");
#else
    EXPECT_EQ(pathForMessage(hebrew), "\u2066" + marked + "\u2069");
    EXPECT_EQ(pathForMessage(latin), "\u2066" + latin + "\u2069");
#endif
    EXPECT_EQ(withoutDirectionMarks(pathForMessage(hebrew)), hebrew);
}

#ifdef _WIN32

namespace {

// What the shell was asked, and its answer.
struct ShellStandIn {
    static inline SHELLEXECUTEINFOW request{};
    static inline std::wstring file;
    static inline std::wstring verb;
    static inline BOOL answer = TRUE;
    static BOOL WINAPI execute(SHELLEXECUTEINFOW *info)
    {
        request = *info;
        file = info->lpFile ? info->lpFile : L"";
        verb = info->lpVerb ? info->lpVerb : L"";
        return answer;
    }
};

} // namespace

TEST(ShellOpenOnWindows, TheShellShowsItsOwnAnswerAndNothingOfOursFollows)
{
    // Both what the shell did and what it could not do: in neither case a word of ours.
    for (const BOOL answer : {TRUE, FALSE}) {
        SCOPED_TRACE(answer);
        ShellStandIn::answer = answer;
        const ShellOpen result = openWithShell("F:\\PDFS\\ספרים\\12.pdf", &ShellStandIn::execute);
        EXPECT_EQ(result, answer ? ShellOpen::Started : ShellOpen::ToldByShell);
        EXPECT_EQ(bookOpenFailureText(result, "F:\\PDFS\\ספרים\\12.pdf"), "");

        const SHELLEXECUTEINFOW &request = ShellStandIn::request;
        EXPECT_EQ(request.cbSize, sizeof(SHELLEXECUTEINFOW));
        // The shell may speak: its "Open with" choice, its box for a missing file.
        EXPECT_EQ(request.fMask & SEE_MASK_FLAG_NO_UI, 0u);
        EXPECT_NE(request.fMask & SEE_MASK_NOASYNC, 0u);
        EXPECT_EQ(ShellStandIn::verb, L"open");
        EXPECT_EQ(ShellStandIn::file, L"F:\\PDFS\\\u05E1\u05E4\u05E8\u05D9\u05DD\\12.pdf");
        EXPECT_EQ(request.lpParameters, nullptr);
        EXPECT_EQ(request.nShow, SW_SHOWNORMAL);
    }
}

#else

class ShellOpenOnLinux : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        std::filesystem::create_directories(m_temp.path() / "bin");
        ::setenv("PATH", (m_temp.path() / "bin").c_str(), 1);
        writeFileAtomically(book(), "%PDF-1.4\n");
    }
    void TearDown() override { ::setenv("PATH", m_savedPath.c_str(), 1); }

    std::string book() const { return (m_temp.path() / "ספר 12.pdf").string(); }
    std::string record() const { return (m_temp.path() / "ran").string(); }
    // An xdg-open that notes its argument and ends with the given shell commands.
    void standIn(const std::string &ending) const
    {
        const std::string script = (m_temp.path() / "bin" / "xdg-open").string();
        writeFileAtomically(script, "#!/bin/sh\nprintf '%s' \"$1\" > '" + record() + "'\n" + ending + "\n");
        ::chmod(script.c_str(), 0755);
    }

    testsupport::TempFolder m_temp{"kelidor-shellopen"};
    std::string m_savedPath;
};

TEST_F(ShellOpenOnLinux, XdgOpensExitCodeTellsAMissingFileFromAMissingProgram)
{
    const struct {
        const char *ending;
        ShellOpen expected;
    } cases[] = {
        {"exit 0", ShellOpen::Started},
        {"exit 2", ShellOpen::FileMissing}, // one of the files does not exist
        {"exit 3", ShellOpen::NoProgram},   // a required tool could not be found
        {"exit 4", ShellOpen::NoProgram},   // the action failed
        {"exit 1", ShellOpen::NoProgram},   // its arguments were refused
        // Running the viewer itself and not ending before the reader closes the book:
        // the viewer is up.
        {"exec /bin/sleep 3", ShellOpen::Started},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ending);
        std::filesystem::remove(record());
        standIn(c.ending);
        EXPECT_EQ(openWithShell(book()), c.expected);
        EXPECT_EQ(readWholeFile(record()), book()); // the one argument, whole
    }
}

TEST_F(ShellOpenOnLinux, AMissingFileOrNoXdgOpenIsToldWithoutAsking)
{
    // Some desktops' xdg-open only says that opening failed: a missing file is looked at first.
    standIn("exit 4");
    EXPECT_EQ(openWithShell((m_temp.path() / "none.pdf").string()), ShellOpen::FileMissing);
    EXPECT_FALSE(std::filesystem::exists(record()));
    // A web address is xdg-open's to judge.
    EXPECT_EQ(openWithShell("https://example.org/"), ShellOpen::NoProgram);

    std::filesystem::remove(m_temp.path() / "bin" / "xdg-open");
    EXPECT_EQ(openWithShell(book()), ShellOpen::NoProgram);
    // Found but not startable.
    writeFileAtomically((m_temp.path() / "bin" / "xdg-open").string(), "#!/nonexistent/interpreter\n");
    ::chmod((m_temp.path() / "bin" / "xdg-open").c_str(), 0755);
    EXPECT_EQ(openWithShell(book()), ShellOpen::NoProgram);
}

#endif
