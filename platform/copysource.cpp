// The copy of a source to one target, the same on every system: the system's half
// (posix/, windows/) creates the fresh target and moves the bytes.
#include "copysource.h"

#include "files.h"

namespace platform {

void CopySource::copyTo(const std::string &targetNative)
{
    FileHandle target = createTarget(targetNative);
    try {
        copyBytes(target, targetNative);
    } catch (...) {
        target.reset();
        removeFile(targetNative);
        throw;
    }
    if (const int error = target.closeChecked()) {
        removeFile(targetNative);
        throwFileError(kCannotWriteFile, targetNative, error);
    }
}

void CopySource::readBytes()
{
    if (m_bytes.size() == m_size)
        return;
    m_bytes.resize(static_cast<size_t>(m_size));
    size_t filled = 0;
    while (filled < m_bytes.size()) {
        // From the start, whatever the source's position: the bytes are read once.
        const size_t n = readSomeAt(m_file, m_bytes.data() + filled, m_bytes.size() - filled, filled, m_path);
        if (n == 0)
            break; // the source shrank since it was opened
        filled += n;
    }
    m_bytes.resize(filled);
    m_size = filled;
}

} // namespace platform
