// The reader's settings file: its INI text, read and written through the real files, and
// where it lies.
#include "platform/files.h"
#include "platform/settings.h"

#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace platform;

namespace {

#ifdef _WIN32
const std::string kNewline = "\r\n";
#else
const std::string kNewline = "\n";
#endif

std::string fileText(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// Each case pairs INI text with what iniValue should find for key flexible in section search. The
// cases show four rules. Section and key names match in any letter case and with surrounding
// blanks. A key line before any section header belongs to no section. A line starting with a
// semicolon is skipped. A key line without '=' gives no value, while 'flexible=' gives an empty
// string.
TEST(IniText, ValuesAreFoundInTheirSection)
{
    struct Case {
        const char *name;
        std::string text;
        // std::nullopt means the key must not be found at all, which the test keeps apart from an
        // empty string found.
        std::optional<std::string> value; // of search/flexible
    };
    // The last case is built with an explicit length of 11 because it starts with a zero byte,
    // which would otherwise end the C string at once and leave the text empty.
    const Case cases[] = {
        {"the file as written", "[search]\nflexible=true\n", "true"},
        {"CR LF, blanks, case, a byte order mark", "\xEF\xBB\xBF [Search] \r\n  Flexible = false \r\n", "false"},
        {"among other sections and keys", "[a]\nflexible=1\n[search]\nx=2\n; flexible=3\nflexible=4\n[b]\n", "4"},
        {"a key outside its section", "flexible=true\n[other]\nflexible=true\n", std::nullopt},
        {"no key", "[search]\nflexible\n", std::nullopt},
        {"an empty value", "[search]\nflexible=\n", ""},
        {"no line end at the end", "[search]\nflexible=true", "true"},
        {"empty", "", std::nullopt},
        {"not text at all", std::string("\0\xFF[search\n=\n\xFE", 11), std::nullopt},
    };
    // Each case's name goes into the failure message so a mismatch tells which text failed.
    for (const Case &c : cases)
        EXPECT_EQ(iniValue(c.text, "search", "flexible"), c.value) << c.name;
}

// iniWithValue returns the whole text with one key set, and every other line is kept.
TEST(IniText, SettingAValueKeepsEveryOtherLine)
{
    struct Case {
        const char *name;
        std::string text, written;
    };
    // Trace of the third case: the comment, [view] and font lines are copied, and [Search] matches
    // search despite its case. The line ' FLEXIBLE = 0 ' is replaced whole by 'flexible=true' in
    // the spelling given. Every line is then ended with the given newline, so CR LF input comes
    // out with LF. A missing key goes after the section's last setting, before the blank line, and
    // a missing section is appended after a blank line.
    const Case cases[] = {
        {"a new file", "", "[search]\nflexible=true\n"},
        {"the key replaced", "[search]\nflexible=false\n", "[search]\nflexible=true\n"},
        {"its line replaced whole, the rest kept",
         "; mine\r\n[view]\r\nfont=Arial\r\n[Search]\r\n FLEXIBLE = 0 \r\nother=x\r\n",
         "; mine\n[view]\nfont=Arial\n[Search]\nflexible=true\nother=x\n"},
        {"added after the section's last setting", "[search]\nother=x\n\n[view]\nfont=Arial\n",
         "[search]\nother=x\nflexible=true\n\n[view]\nfont=Arial\n"},
        {"a section added at the end", "[view]\nfont=Arial", "[view]\nfont=Arial\n\n[search]\nflexible=true\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(iniWithValue(c.text, "search", "flexible", "true", "\n"), c.written) << c.name;
    // The last argument sets the line end of every output line, here CR LF although the input used
    // LF.
    EXPECT_EQ(iniWithValue("[search]\n", "search", "flexible", "true", "\r\n"), "[search]\r\nflexible=true\r\n");
}

// flag reads true or 1 as true, and false in any letter case as false. Any other value, a missing
// or unreadable file, or a folder at the path gives no value instead of throwing.
TEST(SettingsFile, MissingOrMalformedIsNoValue)
{
    const testsupport::TempFolder temp("kelidor-settings");
    struct Case {
        const char *name = nullptr;
        std::optional<std::string> content; // nothing: no file
        std::optional<bool> flag;
    };
    // In the oversized case the flag line itself is valid, so its no value shows that size alone
    // makes the file go unread.
    const Case cases[] = {
        {"no file", std::nullopt, std::nullopt},
        {"true", "[search]\nflexible=true\n", true},
        {"1", "[search]\r\nflexible=1\r\n", true},
        {"false", "[search]\nflexible=FALSE\n", false},
        {"neither", "[search]\nflexible=yes please\n", std::nullopt},
        {"garbage", "\x01\x02\xFF\xFE", std::nullopt},
        {"far too large for a settings file", "[search]\nflexible=true\n" + std::string(100000, ';'), std::nullopt},
    };
    for (const Case &c : cases) {
        // The folder is emptied before each case so a file from the previous case cannot answer
        // for this one. With no content the path stays empty, which is the 'no file' case.
        temp.clear();
        if (c.content)
            writeFileAtomically(temp.at("kelidor.ini"), *c.content);
        EXPECT_EQ(SettingsFile(temp.at("kelidor.ini")).flag("search", "flexible"), c.flag) << c.name;
    }
    // A folder in the file's place.
    temp.clear();
    // A folder standing at the file's name must read as no value, not throw.
    std::filesystem::create_directories(temp / "kelidor.ini");
    EXPECT_EQ(SettingsFile(temp.at("kelidor.ini")).flag("search", "flexible"), std::nullopt);
}

// setFlag creates every missing folder on the way, including one with a non-ASCII name, and writes
// with the platform's line end.
TEST(SettingsFile, WritingMakesItsFoldersAndKeepsOtherLines)
{
    const testsupport::TempFolder temp("kelidor-settings");
    // A folder name beyond ASCII, as a reader's profile may have.
    const std::filesystem::path file = temp / u8"פרופיל" / "kelidor" / "kelidor.ini";
    SettingsFile settings(temp.at(std::filesystem::path(u8"פרופיל") / "kelidor" / "kelidor.ini"));
    settings.setFlag("search", "flexible", true);
    EXPECT_EQ(fileText(file), "[search]" + kNewline + "flexible=true" + kNewline);
    EXPECT_EQ(settings.flag("search", "flexible"), true);

    // The file is replaced behind the SettingsFile with LF text. The expected result keeps the
    // view lines, so setFlag works from the bytes now on disk and rewrites them all in kNewline.
    writeFileAtomically(settings.path(), "[view]\nfont=Arial\n[search]\nflexible=true\n");
    settings.setFlag("search", "flexible", false);
    EXPECT_EQ(fileText(file),
              "[view]" + kNewline + "font=Arial" + kNewline + "[search]" + kNewline + "flexible=false" + kNewline);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
}

TEST(SettingsFile, AnUnwritablePlaceIsAFileErrorNamingIt)
{
    const testsupport::TempFolder temp("kelidor-settings");
    // A file where its folder should be: no folder can be made there, not even by root.
    writeFileAtomically(temp.at("kelidor"), "a file");
    // A plain file named kelidor blocks the folder the path needs, so setFlag must throw a
    // FileError whose text names the path.
    SettingsFile settings(temp.at("kelidor/kelidor.ini"));
    try {
        settings.setFlag("search", "flexible", true);
        FAIL() << "written";
    } catch (const FileError &error) {
        EXPECT_NE(std::string(error.what()).find("kelidor"), std::string::npos) << error.what();
    }
    // The blocking file keeps its bytes: the failed write did not replace or remove it.
    EXPECT_EQ(fileText(temp / "kelidor"), "a file");
}

// The write keeps every line or refuses: whatever stands at the file's name and could
// not be kept whole stays exactly as it was, and the FileError says why.
TEST(SettingsFile, WhatCannotBeKeptWholeIsNeverReplaced)
{
    const testsupport::TempFolder temp("kelidor-settings");
    namespace fs = std::filesystem;
    const fs::path file = temp / "kelidor.ini";
    const std::string other = "[view]\nfont=Arial\n[search]\nflexible=false\n";
    // The length is explicit because the bytes hold zeros. The literal is split before '1' so the
    // preceding '\0' is not read with it as a single octal escape.
    const std::string utf16("\xFF\xFE[\0s\0]\0\r\0\n\0f\0=\0"
                            "1\0\r\0\n\0",
                            22);
    // make builds what stands at the file's name for the case. rootOnly cases run only as the
    // superuser, and notRoot cases only without it.
    struct Case {
        const char *name;
        std::function<void()> make;
        const char *why; // words of the reason given
        bool rootOnly = false, notRoot = false;
    };
    // The link case points here. It is read before and after every case, and where absent it reads
    // as empty, so any write that went through a link would show.
    const fs::path elsewhere = temp / "elsewhere.txt";
    const Case cases[] = {
        {"a folder in its place", [&] { fs::create_directory(file); }, "תיקיה"},
        {"read-only",
         [&] {
             writeFileAtomically(temp.at("kelidor.ini"), other);
             // Read bits only, for owner, group and others. The loop's end gives owner_all back
             // before the next case clears the folder.
             fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         "לקריאה בלבד"},
        {"larger than any settings file",
         [&] { writeFileAtomically(temp.at("kelidor.ini"), other + std::string(70000, ';')); }, "לא נקרא"},
        {"UTF-16", [&] { writeFileAtomically(temp.at("kelidor.ini"), utf16); }, "UTF-8"},
        {"binary", [&] { writeFileAtomically(temp.at("kelidor.ini"), std::string("[search]\n\0\0\x01", 12)); },
         "UTF-8"},
#ifndef _WIN32
        {"a link to another file",
         [&] {
             writeFileAtomically(temp.at("elsewhere.txt"), "not a settings file\n");
             fs::create_symlink(elsewhere, file);
         },
         "קישור"},
        {"a link to nothing", [&] { fs::create_symlink(temp / "missing.txt", file); }, "קישור"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "קובץ מיוחד"},
        {"another user's",
         [&] {
             writeFileAtomically(temp.at("kelidor.ini"), other);
             // Only the superuser may change a file's owner, hence rootOnly for this case.
             ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
         },
         "משתמש אחר", true},
        {"unreadable",
         [&] {
             writeFileAtomically(temp.at("kelidor.ini"), other);
             // Only the owner's write bit is left, so the current lines cannot be read and
             // therefore cannot be kept.
             fs::permissions(file, fs::perms::owner_write);
         },
         "לא נקרא", false, true},
#endif
    };
#ifdef _WIN32
    const bool root = false;
#else
    const bool root = ::geteuid() == 0;
#endif
    for (const Case &c : cases) {
        if ((c.rootOnly && !root) || (c.notRoot && root))
            continue; // only the superuser gives a file away; it reads every file
        temp.clear();
        c.make();
        // symlink_status looks at the name itself and not at a link's target, so a link or a FIFO
        // is recorded as such and must still be one afterwards.
        const auto before = fs::symlink_status(file).type();
        // Bytes are kept only for a regular file. Opening a FIFO for reading with no writer would
        // block, and a folder or link has no bytes of its own to compare.
        const std::string bytes = before == fs::file_type::regular ? fileText(file) : "";
        const std::string elsewhereBytes = fileText(elsewhere);
        SettingsFile settings(temp.at("kelidor.ini"));
        try {
            settings.setFlag("search", "flexible", true);
            ADD_FAILURE() << c.name << ": written";
        } catch (const FileError &error) {
            const std::string text = error.what();
            // The message must name the file and carry the case's reason words.
            EXPECT_NE(text.find("kelidor.ini"), std::string::npos) << c.name << ": " << text;
            EXPECT_NE(text.find(c.why), std::string::npos) << c.name << ": " << text;
        }
        EXPECT_EQ(fs::symlink_status(file).type(), before) << c.name;
        if (before == fs::file_type::regular) {
            EXPECT_EQ(fileText(file), bytes) << c.name;
        }
        EXPECT_EQ(fileText(elsewhere), elsewhereBytes) << c.name;
        // Nothing else is left in the folder.
        for (const auto &entry : fs::directory_iterator(temp.path()))
            EXPECT_TRUE(entry.path() == file || entry.path() == elsewhere) << c.name << ": " << entry.path();
        // Write permission is given back to the regular file so the read-only and unreadable cases
        // leave nothing restrictive for the next clear.
        if (before == fs::file_type::regular)
            fs::permissions(file, fs::perms::owner_all);
    }
}

TEST(UserSettingsPath, IsTheSuitesFileInTheUsersSettingsFolder)
{
#ifdef _WIN32
    // %APPDATA% (Wine sets it to the prefix's user profile).
    const auto path = userSettingsPath();
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(path->ends_with("\\AppData\\Roaming\\Kelidor\\kelidor.ini")) << *path;
#else
    struct Saved {
        const char *name = nullptr;
        std::optional<std::string> value;
    };
    // Both variables are saved before the cases, because setenv changes the whole test process's
    // environment and later tests would see what these cases set.
    Saved saved[] = {{"XDG_CONFIG_HOME", {}}, {"HOME", {}}};
    for (Saved &s : saved)
        if (const char *value = std::getenv(s.name))
            s.value = value;
    struct Case {
        const char *config = nullptr, *home = nullptr;
        std::optional<std::string> path;
    };
    // XDG_CONFIG_HOME is used only when it is an absolute path. Unset, empty and relative values
    // all fall back to HOME/.config.
    const Case cases[] = {
        {"/c/onfig", "/h", "/c/onfig/kelidor/kelidor.ini"},
        {nullptr, "/h", "/h/.config/kelidor/kelidor.ini"},
        {"", "/h", "/h/.config/kelidor/kelidor.ini"},
        {"relative", "/h", "/h/.config/kelidor/kelidor.ini"},
    };
    for (const Case &c : cases) {
        // A null config unsets the variable, so the unset case stays distinct from the
        // empty-string case.
        c.config ? ::setenv("XDG_CONFIG_HOME", c.config, 1) : ::unsetenv("XDG_CONFIG_HOME");
        ::setenv("HOME", c.home, 1);
        EXPECT_EQ(userSettingsPath(), c.path) << (c.config ? c.config : "(unset)");
    }
    // Each saved value is put back, and a variable that was unset before is unset again.
    for (const Saved &s : saved)
        s.value ? ::setenv(s.name, s.value->c_str(), 1) : ::unsetenv(s.name);
#endif
}
