#include "tempfolder.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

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

} // namespace

TempFolder::TempFolder(std::string_view tag)
{
    std::string pattern = (fs::temp_directory_path() / (std::string(tag) + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    m_path = buffer.data();
}

TempFolder::~TempFolder()
{
    removeContent(m_path);
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

void TempFolder::clear() const
{
    removeContent(m_path);
}

} // namespace testsupport
