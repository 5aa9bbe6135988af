#include "platform/temporaryfile.h"

#include "platform/files.h"
#include "platform/nativepath.h"
#include "platform/temporaryname.h"

#include <atomic>
#include <chrono>

namespace platform {
namespace {

using namespace temporaryfile;

// Removes the temporary files that earlier, killed writes of the same file left beside
// it. One is left alone while the process that made it still runs (its write may be
// between the close and the rename) and while any program holds it open or locked.
void removeLeftovers(const std::string &target, const std::string &prefix)
{
    const unsigned long self = currentProcessId();
    for (const std::string &name : namesBeside(target, prefix)) {
        const auto writer = temporaryFileWriter(name, prefix);
        if (writer && *writer != self && !processRuns(*writer))
            removeUnlessInUse(besideTarget(target, name));
    }
}

// The part of a name unique to the write: a count, started apart in each process so that
// writers of one id (in two PID namespaces) seldom meet.
unsigned nextWriteNumber()
{
    static std::atomic<unsigned> counter{
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
    return counter++;
}

} // namespace

TemporaryFile::TemporaryFile(const std::string &target) : m_target(target)
{
    const std::string prefix = temporaryNamePrefix(nativeFileName(target));
    removeLeftovers(target, prefix);
    int error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A short name of its own: a target name near the length limit still has room.
        std::string path = besideTarget(
            target, prefix + std::to_string(currentProcessId()) + "-" + std::to_string(nextWriteNumber()) + ".tmp");
        Made made = makeLocked(path, target);
        if (made.file) {
            m_path = std::move(path);
            m_file = std::move(made.file);
            m_lock = std::move(made.lock);
            return;
        }
        error = made.error;
        if (!made.nameTaken)
            break;
    }
    throwFileError(kCannotCreateFile, target, error);
}

TemporaryFile::~TemporaryFile()
{
    if (!m_committed) {
        m_file.reset();
        removeFile(m_path);
    }
}

void TemporaryFile::commit()
{
    if (const int flushError = flush(m_file))
        throwFileError(kCannotWriteFile, m_target, flushError);
    if (const int closeError = m_file.closeChecked())
        throwFileError(kCannotWriteFile, m_target, closeError);
    renameOver(m_path, m_target);
    m_committed = true;
    m_lock.reset();
}

} // namespace platform
