#pragma once
// A fresh folder of its own under the system's temporary folder for one test or suite,
// removed with everything in it when the object goes (also folders a test left
// without write permission).
#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

class TempFolder {
public:
    // tag names the folder, so that a leftover one tells whose it was.
    explicit TempFolder(std::string_view tag = "kelidor");
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::filesystem::path &path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path &relative) const { return m_path / relative; }
    // The native path of a name inside the folder, as the platform layer takes it: UTF-8
    // on both systems, with the system's own separators ("a/b" is "a\b" on Windows). (A name with letters beyond ASCII
    // is given as a char8_t string: a plain one would be read in the Windows code page there.)
    std::string at(const std::filesystem::path &relative) const;

    // Empties the folder, keeping it.
    void clear() const;

private:
    std::filesystem::path m_path;
};

} // namespace testsupport
