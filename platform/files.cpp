// What the file operations have in common on every system, over the file handle's reads
// and writes.
#include "filehandle.h"

#include <vector>

namespace platform {

void copyRest(const FileHandle &from, const FileHandle &to, const std::string &sourceForErrors,
              const std::string &targetForErrors)
{
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const std::size_t n = readSome(from, buffer.data(), buffer.size(), sourceForErrors);
        if (n == 0)
            return;
        writeAll(to, std::string_view(buffer.data(), n), targetForErrors);
    }
}

} // namespace platform
