#pragma once
// Eight hex digits that stand for a name: its 32-bit FNV-1a hash, the same on every
// machine and in every run, so that a name written once can be recognised later.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class HexCase { Upper, Lower };

std::uint32_t nameHash(std::string_view name);

std::string nameHashDigits(std::string_view name, HexCase letters);

} // namespace platform
