#include "platform/files.h"

#include "platform/failurereason.h"
#include "platform/filehandle.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

FileHandle openFile(const std::string &path, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return FileHandle(fd);
}

std::string folderOf(const std::string &path)
{
    const auto cut = path.find_last_of('/');
    if (cut == std::string::npos)
        return ".";
    return cut == 0 ? "/" : path.substr(0, cut);
}

void syncFolder(const std::string &folder)
{
    // Makes the rename itself durable; a folder that cannot be opened only loses that.
    if (FileHandle dir = openFile(folder, O_RDONLY | O_DIRECTORY))
        ::fsync(dir.get());
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// A temporary file beside target, removed again unless it is committed by a rename.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string &target) : m_target(target)
    {
        // A short name of its own: a target name near the length limit still has room.
        std::string pattern = folderOf(target) + "/.kelidor-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        m_fd = FileHandle(::mkostemp(buffer.data(), O_CLOEXEC));
        if (!m_fd)
            throwFileError("לא ניתן ליצור את הקובץ", target, errno);
        m_path.assign(buffer.data());
        // Keep the permissions of the file being replaced.
        struct stat old{};
        if (::stat(target.c_str(), &old) == 0)
            ::fchmod(m_fd.get(), old.st_mode & 07777);
        else
            ::fchmod(m_fd.get(), 0666 & ~currentUmask());
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    ~TemporaryFile()
    {
        if (!m_committed) {
            m_fd.reset();
            ::unlink(m_path.c_str());
        }
    }
    const FileHandle &file() const { return m_fd; }
    void setMode(mode_t mode) { ::fchmod(m_fd.get(), mode); }

    void commit()
    {
        if (::fsync(m_fd.get()) != 0)
            throwFileError("לא ניתן לכתוב את הקובץ", m_target, errno);
        if (const int closeError = m_fd.closeChecked())
            throwFileError("לא ניתן לכתוב את הקובץ", m_target, closeError);
        if (::rename(m_path.c_str(), m_target.c_str()) != 0)
            throwFileError("לא ניתן לכתוב את הקובץ", m_target, errno);
        m_committed = true;
        syncFolder(folderOf(m_target));
    }

private:
    std::string m_target;
    std::string m_path;
    FileHandle m_fd;
    bool m_committed = false;
};

void copyBytes(int from, const FileHandle &to, const std::string &source, const std::string &target)
{
    bool kernelCopy = true;
    for (;;) {
        if (kernelCopy) {
            const ssize_t n = ::copy_file_range(from, nullptr, to.get(), nullptr, size_t{1} << 30, 0);
            if (n > 0)
                continue;
            if (n == 0)
                return;
            if (errno == EINTR)
                continue;
            if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
                throwFileError("לא ניתן להעתיק אל הקובץ", target, errno);
            kernelCopy = false; // these file systems need the plain loop
        }
        std::vector<char> buffer(1 << 20);
        for (;;) {
            const ssize_t n = ::read(from, buffer.data(), buffer.size());
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throwFileError("לא ניתן לקרוא את הקובץ", source, errno);
            }
            if (n == 0)
                return;
            writeAll(to, std::string_view(buffer.data(), static_cast<size_t>(n)), target);
        }
    }
}

} // namespace

std::string systemFailureText(int errorNumber)
{
    return failureReasonText(failureReasonOfErrno(errorNumber), std::strerror(errorNumber));
}

bool folderExists(const std::string &nativePath)
{
    struct stat info{};
    return !nativePath.empty() && ::stat(nativePath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool fileExists(const std::string &nativePath)
{
    struct stat info{};
    return !nativePath.empty() && ::stat(nativePath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void writeFileAtomically(const std::string &nativePath, std::string_view bytes)
{
    // A data file reached through a link is replaced where it really lies, and the
    // link stays.
    std::error_code error;
    std::string target = nativePath;
    if (std::filesystem::is_symlink(target, error)) {
        const auto resolved = std::filesystem::weakly_canonical(target, error);
        if (!error)
            target = resolved.string();
    }
    TemporaryFile temporary(target);
    writeAll(temporary.file(), bytes, target);
    temporary.commit();
}

void copyFile(const std::string &sourceNative, const std::string &targetNative, CopyMode mode)
{
    const FileHandle source = openRegularFile(sourceNative);
    struct stat info{};
    if (::fstat(source.get(), &info) != 0)
        throwFileError("לא ניתן לקרוא את הקובץ", sourceNative, errno);

    // Like cp: the source's permission bits (a stub stays executable), writable by
    // its owner so that the next run can replace it, less the umask.
    const mode_t copyMode = ((info.st_mode & 0777) | 0200) & ~currentUmask();
    if (mode == CopyMode::Atomically) {
        TemporaryFile temporary(targetNative);
        temporary.setMode(copyMode);
        copyBytes(source.get(), temporary.file(), sourceNative, targetNative);
        temporary.commit();
        return;
    }
    FileHandle target = openFile(targetNative, O_WRONLY | O_CREAT | O_TRUNC, copyMode);
    if (!target)
        throwFileError("לא ניתן ליצור את הקובץ", targetNative, errno);
    ::fchmod(target.get(), copyMode);
    copyBytes(source.get(), target, sourceNative, targetNative);
    if (const int closeError = target.closeChecked())
        throwFileError("לא ניתן לכתוב את הקובץ", targetNative, closeError);
}

void forceDirectories(const std::string &nativePath)
{
    std::error_code error;
    std::filesystem::create_directories(nativePath, error);
    if (error && !folderExists(nativePath))
        throwFileError("לא ניתן ליצור את התיקיה", nativePath, error.value());
}

std::string ownExecutablePath()
{
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        throwFileError("לא נמצא קובץ התוכנית עצמה", "/proc/self/exe", error.value());
    return path.string();
}

std::string currentFolder()
{
    std::error_code error;
    auto path = std::filesystem::current_path(error);
    return error ? std::string(".") : path.string();
}

} // namespace platform
