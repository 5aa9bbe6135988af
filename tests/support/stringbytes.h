#pragma once
// A fake of the opener's file bytes: the bytes held in a string, for the tests and the
// fuzzer that hand the opener a book list without a file.
#include "opener/core/opener.h"

#include <string>
#include <string_view>
#include <utility>

namespace testsupport {

class StringBytes final : public opener::FileBytes {
public:
    explicit StringBytes(std::string bytes) : m_bytes(std::move(bytes)) {}
    std::string_view bytes() const override { return m_bytes; }

private:
    std::string m_bytes;
};

} // namespace testsupport
