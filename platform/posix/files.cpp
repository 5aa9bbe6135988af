#include "platform/files.h"

#include "platform/failurereason.h"
#include "platform/filehandle.h"
#include "platform/nativepath.h"
#include "platform/temporaryfile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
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

std::string fileNameOf(const std::string &path)
{
    return std::string(nativeFileName(path));
}

void copyBytes(const FileHandle &from, const FileHandle &to, const std::string &source, const std::string &target)
{
    for (;;) {
        const ssize_t n = ::copy_file_range(from.get(), nullptr, to.get(), nullptr, size_t{1} << 30, 0);
        if (n > 0)
            continue;
        if (n == 0)
            return;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            throwFileError("לא ניתן להעתיק אל הקובץ", target, errno);
        break; // these file systems need the plain loop
    }
    copyRest(from, to, source, target);
}

} // namespace

namespace temporaryfile {

unsigned long currentProcessId()
{
    return static_cast<unsigned long>(::getpid());
}

std::string besideTarget(const std::string &target, std::string_view name)
{
    const std::string folder = folderOf(target);
    return (folder == "/" ? folder : folder + "/") + std::string(name);
}

std::vector<std::string> namesBeside(const std::string &target, std::string_view prefix)
{
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folderOf(target).c_str()), &::closedir);
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir.get()))
        if (std::string_view(entry->d_name).starts_with(prefix))
            names.emplace_back(entry->d_name);
    return names;
}

bool processRuns(unsigned long id)
{
    return id <= 0x7FFFFFFF && (::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM);
}

void removeUnlessInUse(const std::string &path)
{
    // Every write holds the lock until its rename (a writer in another PID namespace, a
    // rename under way). Removing the name of a file another program has open takes
    // nothing from that program.
    const FileHandle leftover = openFile(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    struct stat info {};
    if (leftover && ::fstat(leftover.get(), &info) == 0 && S_ISREG(info.st_mode)
        && ::flock(leftover.get(), LOCK_EX | LOCK_NB) == 0)
        ::unlink(path.c_str());
}

Made makeLocked(const std::string &path, const std::string &target)
{
    Made made;
    FileHandle file = openFile(path, O_RDWR | O_CREAT | O_EXCL, 0600);
    if (!file) {
        made.error = errno;
        made.nameTaken = errno == EEXIST;
        return made;
    }
    // A write in another PID namespace may have taken the new file for a leftover before
    // the lock: then its name is gone, and another is made.
    struct stat info {};
    if (::flock(file.get(), LOCK_EX) == 0 && ::fstat(file.get(), &info) == 0 && info.st_nlink == 0) {
        made.error = EEXIST;
        made.nameTaken = true;
        return made;
    }
    // The lock lives as long as one descriptor of the file is open: it outlasts the
    // checked close before the rename.
    made.lock = FileHandle(::fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
    // Keep the permissions of the file being replaced.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0)
        ::fchmod(file.get(), old.st_mode & 07777);
    else
        ::fchmod(file.get(), 0666 & ~currentUmask());
    made.file = std::move(file);
    return made;
}

int flush(const FileHandle &file)
{
    return ::fsync(file.get()) != 0 ? errno : 0;
}

void renameOver(const std::string &from, const std::string &target)
{
    if (::rename(from.c_str(), target.c_str()) != 0)
        throwFileError(kCannotWriteFile, target, errno);
    syncFolder(folderOf(target));
}

} // namespace temporaryfile

std::string systemFailureText(int errorNumber)
{
    return failureReasonText(failureReasonOfErrno(errorNumber), std::strerror(errorNumber));
}

int accessDeniedError()
{
    return EACCES;
}

int noSuchDriveError()
{
    return ENODEV;
}

int removeFile(const std::string &nativePath)
{
    return ::unlink(nativePath.c_str()) != 0 && errno != ENOENT ? errno : 0;
}

std::optional<std::string> storedFileName(const std::string &nativePath)
{
    // A Linux path reaches a file by its own name only.
    struct stat info {};
    if (nativePath.empty() || ::lstat(nativePath.c_str(), &info) != 0)
        return std::nullopt;
    return fileNameOf(nativePath);
}

void refuseAnotherFilesName(const std::string &nativePath, std::string_view what)
{
    if (const auto stored = storedFileName(nativePath); stored && *stored != fileNameOf(nativePath))
        throw FileError(std::string(what) + ": " + pathForMessage(nativePath));
}

void refuseTooLongName(const std::string &nativePath, std::string_view what)
{
    const long nameMax = ::pathconf(folderOf(nativePath).c_str(), _PC_NAME_MAX);
    const std::size_t maxName = nameMax > 0 ? static_cast<std::size_t>(nameMax) : NAME_MAX;
    if (fileNameOf(nativePath).size() > maxName || nativePath.size() >= PATH_MAX)
        throwFileError(what, nativePath, ENAMETOOLONG);
}

bool folderExists(const std::string &nativePath)
{
    struct stat info {};
    return !nativePath.empty() && ::stat(nativePath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool fileExists(const std::string &nativePath)
{
    struct stat info {};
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
    refuseTooLongName(target, kCannotWriteFile);
    TemporaryFile temporary(target);
    writeAll(temporary.file(), bytes, target);
    temporary.commit();
}

void copyFile(const std::string &sourceNative, const std::string &targetNative, CopyMode mode)
{
    const FileHandle source = openRegularFile(sourceNative);
    struct stat info {};
    if (::fstat(source.get(), &info) != 0)
        throwFileError(kCannotReadFile, sourceNative, errno);

    // Like cp: the source's permission bits (a stub stays executable), writable by
    // its owner so that the next run can replace it, less the umask.
    const mode_t copyMode = ((info.st_mode & 0777) | 0200) & ~currentUmask();
    refuseTooLongName(targetNative, kCannotCreateFile);
    if (mode == CopyMode::Atomically) {
        TemporaryFile temporary(targetNative);
        ::fchmod(temporary.file().get(), copyMode);
        copyBytes(source, temporary.file(), sourceNative, targetNative);
        temporary.commit();
        return;
    }
    FileHandle target = openFile(targetNative, O_WRONLY | O_CREAT | O_TRUNC, copyMode);
    if (!target)
        throwFileError(kCannotCreateFile, targetNative, errno);
    ::fchmod(target.get(), copyMode);
    copyBytes(source, target, sourceNative, targetNative);
    if (const int closeError = target.closeChecked())
        throwFileError(kCannotWriteFile, targetNative, closeError);
}

void forceDirectories(const std::string &nativePath)
{
    std::error_code error;
    std::filesystem::create_directories(nativePath, error);
    if (error && !folderExists(nativePath))
        throwFileError(kCannotCreateFolder, nativePath, error.value());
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
