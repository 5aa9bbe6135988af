// Whole files read into memory: the same on every system, over the file handle's reads.
#include "filehandle.h"
#include "files.h"

#include <limits>

namespace platform {

std::string readWholeFile(const std::string &nativePath)
{
    return readWholeFileUpTo(nativePath, std::numeric_limits<size_t>::max());
}

std::string readWholeFileUpTo(const std::string &nativePath, size_t maxBytes)
{
    std::uint64_t size = 0;
    const FileHandle file = openRegularFile(nativePath, &size);
    if (size > maxBytes)
        throwFileError(kCannotReadFile, nativePath, fileTooLargeError());
    // One byte more than the reported size, so that the end of the file is seen
    // without growing the buffer.
    std::string bytes;
    bytes.resize(static_cast<size_t>(size) + 1);
    size_t filled = 0;
    for (;;) {
        if (filled > maxBytes)
            throwFileError(kCannotReadFile, nativePath, fileTooLargeError());
        if (filled == bytes.size())
            bytes.resize(bytes.size() + 65536); // the file grew, or reports no size
        const size_t n = readSome(file, bytes.data() + filled, bytes.size() - filled, nativePath);
        if (n == 0)
            break;
        filled += n;
    }
    bytes.resize(filled);
    return bytes;
}

} // namespace platform
