#include "tempfolder.h"

#include <random>
#include <stdexcept>
#include <system_error>

namespace testsupport {
namespace fs = std::filesystem;

namespace {

// A test may take the write permission from a folder to see a failure; the folder
// must still go.
void makeWritable(const fs::path &root)
{
    std::error_code error;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, error);
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
}

void removeContent(const fs::path &root)
{
    makeWritable(root);
    std::error_code error;
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}

// Six random letters and digits, as mkdtemp gives, from a generator seeded afresh: two
// test programs started at once make different names.
std::string randomSuffix()
{
    static constexpr char kCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kCharacters - 2);
    std::string suffix(6, ' ');
    for (char &c : suffix)
        c = kCharacters[pick(generator)];
    return suffix;
}

} // namespace

TempFolder::TempFolder(std::string_view tag)
{
    const fs::path base = fs::temp_directory_path();
    // create_directory is false when the name is taken: the folder is ours only when
    // this call made it.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / (std::string(tag) + "-" + randomSuffix());
        std::error_code error;
        if (fs::create_directory(candidate, error)) {
            m_path = candidate;
            return;
        }
        if (error)
            throw std::runtime_error("cannot create a temporary folder in " + base.string() + ": " + error.message());
    }
    throw std::runtime_error("cannot create a temporary folder in " + base.string() + ": every name was taken");
}

TempFolder::~TempFolder()
{
    removeContent(m_path);
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

std::string TempFolder::at(const std::filesystem::path &relative) const
{
    const std::u8string utf8 = (m_path / relative).make_preferred().u8string();
    return std::string(utf8.begin(), utf8.end());
}

void TempFolder::clear() const
{
    removeContent(m_path);
}

} // namespace testsupport
