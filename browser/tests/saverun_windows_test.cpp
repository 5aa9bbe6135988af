// The save run on Windows' own files (under Wine in the tests): a title that is the 8.3
// short name of another file in the chosen folder, and a title too long for a name.
#include "browser/core/desktopsystem.h"
#include "browser/core/savename.h"
#include "browser/core/saverun.h"
#include "platform/codec.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <windows.h>

using namespace browser;

namespace {

std::wstring wide(const std::string &utf8)
{
    const std::u16string text = platform::utf8ToUtf16(utf8);
    return std::wstring(text.begin(), text.end());
}

class SaveRunOnWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH + 1];
        ASSERT_GT(GetTempPathW(MAX_PATH + 1, temp), 0u);
        m_folder = platform::utf16ToUtf8(std::u16string(temp, temp + wcslen(temp))) + "kelidor-save-"
            + std::to_string(GetCurrentProcessId()) + "\\";
        platform::forceDirectories(m_folder);
        platform::writeFileAtomically(m_folder + "book.pdf", "%PDF the book");
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(wide(m_folder)), ignored);
    }
    // Saves the book under the title into the folder; what the run tells.
    SaveResult save(const std::string &title) const
    {
        const std::string folder = platform::utf8ToWin1255(m_folder);
        DesktopSystem system(platform::DriveTable::fromEnvironment());
        return SaveRun({{folder + "book.pdf", savePath(folder, title)}}, system).run();
    }

    std::string m_folder;
};

} // namespace

// Windows reaches a file by its short name too: saving the title "MYOWNN~1" (say) would
// replace the reader's "My own notes.pdf". The save fails and names that file instead.
TEST_F(SaveRunOnWindowsTest, ATitleThatIsAnotherFilesShortNameLeavesThatFileAlone)
{
    const std::string notes = m_folder + "My own notes.pdf";
    platform::writeFileAtomically(notes, "the reader's notes");
    std::wstring shortPath(1024, L'\0');
    shortPath.resize(GetShortPathNameW(wide(notes).c_str(), shortPath.data(), 1024));
    const std::wstring shortName = shortPath.substr(shortPath.rfind(L'\\') + 1);
    if (shortPath.empty() || shortName == L"My own notes.pdf")
        GTEST_SKIP() << "this volume makes no 8.3 names";
    const std::string title = platform::utf16ToUtf8(std::u16string(shortName.begin(), shortName.end() - 4));

    const SaveResult result = save(title);
    EXPECT_EQ(result.saved, 0);
    EXPECT_NE(result.error.find("My own notes.pdf"), std::string::npos) << result.error;
    EXPECT_EQ(platform::readWholeFile(notes), "the reader's notes");
}

TEST_F(SaveRunOnWindowsTest, ATitleTooLongForANameIsToldSo)
{
    const SaveResult result = save(std::string(300, 'a'));
    EXPECT_EQ(result.saved, 0);
    EXPECT_NE(result.error.find("שם הקובץ ארוך מדי"), std::string::npos) << result.error;
}
