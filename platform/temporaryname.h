#pragma once
// The names of the temporary files that replace a data file (files.h): beside the file,
//
//   ".kelidor-" + 8 hex digits of a hash of the file's name + "-" + the writing
//   process's id + "-" + a part unique to the write + ".tmp"
//
// so that a later write of the same file knows, by name alone, which leftovers of a
// killed write are its own and which process made each. Names are UTF-8 (native).
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// ".kelidor-" + 8 hex digits + "-": the start of every temporary name of that file.
std::string temporaryNamePrefix(std::string_view fileName);

// The id of the process that made a temporary file, when name is prefix + digits + "-"
// + anything + ".tmp"; nothing for any other name.
std::optional<unsigned long> temporaryFileWriter(std::string_view name, std::string_view prefix);

} // namespace platform
